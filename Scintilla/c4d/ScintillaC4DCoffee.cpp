// The editor's uses of the host's COFFEE engine: running the selected function, the colour of
// a selected host colour id, and the table of host symbols from the resource folder's
// "coffeesymbols.h".
#include "ScintillaC4D.h"

#include <new>

#include "CoffeeFunctionFinder.h"
#include "RegExpC4D.h"
#include "ScintillaImpl.h"
#include "StopWatch.h"
#include "String4DHelper.h"

namespace {

String Utf8String(const std::string& utf8) {
	return String(utf8.data(), static_cast<Int32>(utf8.size()), STRINGENCODING_UTF8);
}

// One symbol line: name = number, (the class at the end holds a real CR and LF).
const char* const SYMBOL_PATTERN = "(\\w++)\\s*+=\\s*+([0-9-]++)\\s*+,[\r\n]*+";
const char* const SYMBOL_FILE = "coffeesymbols.h";
constexpr Int32 SYMBOL_TABLE_RESERVE = 6500;

// The symbol file is read in chunks of this size into a line of at most LINE_MAX bytes.
constexpr Int32 SYMBOL_CHUNK = 96;
constexpr Int32 SYMBOL_LINE_MAX = 1024;

constexpr Int32 SWATCH_STYLE = INDIC_DIAGONAL;

// Lines of a byte file, read in small chunks. A line ends at CR, LF, CR LF or the end of
// the file; a longer line is cut after SYMBOL_LINE_MAX bytes and goes on as the next line.
class ChunkedLineReader {
public:
	explicit ChunkedLineReader(BaseFile& file) : m_file(file) {}

	// The next line's bytes without its end into `line` (room for SYMBOL_LINE_MAX bytes);
	// false when the file has no more lines.
	Bool Next(Char* line, Int32& length) {
		length = 0;
		Bool any = false;
		for (;;) {
			if (m_position == m_filled && !Fill())
				return any;
			const Char c = m_chunk[m_position];
			// A CR at the end of one chunk and the LF at the start of the next are one line end.
			if (m_afterCarriageReturn) {
				m_afterCarriageReturn = false;
				if (c == '\n') {
					++m_position;
					continue;
				}
			}
			if (c == '\r' || c == '\n') {
				++m_position;
				m_afterCarriageReturn = c == '\r';
				return true;
			}
			if (length == SYMBOL_LINE_MAX)
				return true;
			line[length++] = c;
			++m_position;
			any = true;
		}
	}

private:
	Bool Fill() {
		const Int64 read = m_file.ReadBytes(m_chunk, SYMBOL_CHUNK, true);
		m_filled = read > 0 ? static_cast<Int32>(read) : 0;
		m_position = 0;
		return m_filled > 0;
	}

	BaseFile& m_file;
	Char m_chunk[SYMBOL_CHUNK];
	Int32 m_filled = 0;
	Int32 m_position = 0;
	Bool m_afterCarriageReturn = false;
};

}  // namespace

Int32 CoffeeErrorCallback(void* lines, BaseContainer& error) {
	const Int32 firstLine = lines ? static_cast<const Int32*>(lines)[0] : 0;
	// The line of the error itself, not only the selection's first line: the position is
	// counted in the error's line, so the two must name the same line.
	const Int32 errorLine = error.GetInt32(COFFEE_ERROR_LINE);
	const Int32 line = errorLine > 0 ? firstLine + errorLine - 1 : firstLine;
	PrintString(" COFFEE ERROR! \n", " (", error.GetInt32(COFFEE_ERROR_NUMBER), ")",
		error.GetString(COFFEE_ERROR_TEXT), "\n", " Line:", line, " Row: ~",
		error.GetInt32(COFFEE_ERROR_POSITION));
	return 0;
}

Int32 SilentCoffeeErrorCallback(void*, BaseContainer&) {
	return 0;
}

sptr_t ScintillaC4D::SendThroughWrapper(unsigned int message, uptr_t wParam, sptr_t lParam) {
	return m_wrapper ? m_wrapper->SendEditorMessage(message, wParam, lParam) : WndProc(message, wParam, lParam);
}

Bool ScintillaC4D::ExecuteCoffee() {
	String text;
	Int32 lines[2] = {0, 0};
	if (GetSelectionToRun(text, lines[0], lines[1]) == 0)
		return false;
	AutoAlloc<Coffee> engine;
	if (!engine)
		return false;
	engine->SetErrorHandler(CoffeeErrorCallback, lines);

	CoffeeFunctionHeader header;
	Bool found = false;
	try {
		found = FindCoffeeFunction(text.ToUtf8(), header);
	} catch (const std::bad_alloc&) {
		found = false;
	}
	if (!found) {
		GePrint(String("no function found ! "));
		return false;
	}
	const String name = Utf8String(header.name);
	const String parameter1 = Utf8String(header.parameters[0]);
	const String parameter2 = Utf8String(header.parameters[1]);
	const String parameter3 = Utf8String(header.parameters[2]);
	PrintString("calling function: ", name, "(", parameter1, parameter2, parameter3, ")");
	if (!engine->CompileCode(text))
		return false;

	GeData result;
	VALUE* function = engine->FindFunction(name);
	if (!function) {
		GePrint(String("! func"));
	} else {
		GeData first(1);
		if (parameter1 == String("doc"))
			first.SetBaseList2D(GetActiveDocument());
		const GeData second(2);
		const GeData third(3);
		// As many arguments as leading parameter names.
		const Int32 count = !parameter1.Content() ? 0 : !parameter2.Content() ? 1 : !parameter3.Content() ? 2 : 3;
		engine->ExecuteFunction(function, &result, count >= 1 ? &first : nullptr, count >= 2 ? &second : nullptr,
			count >= 3 ? &third : nullptr);
	}
	PrintString("result = <", result, ">");
	return true;
}

Bool ScintillaC4D::ReportSelectionColor() {
	String text;
	Int32 firstLine = 0;
	Int32 lastLine = 0;
	GetSelectionToRun(text, firstLine, lastLine);
	Int32 id = -1;
	{
		AutoAlloc<Coffee> engine;
		if (!engine) {
			GePrint(String(" ! cof "));
		} else {
			engine->SetErrorHandler(SilentCoffeeErrorCallback, nullptr);
			if (engine->CompileCode(String("get_id(){  return ") + text + String("; }"))) {
				VALUE* function = engine->FindFunction(String("get_id"));
				if (!function) {
					GePrint(String("! func"));
					id = 0;
				} else {
					GeData result;
					engine->ExecuteFunction(function, &result);
					id = result.GetInt32();
				}
			} else {
				String error;
				Int32 line = 0;
				Int32 position = 0;
				engine->GetLastError(&error, &line, &position);
			}
		}
	}

	Int32 red = 0;
	Int32 green = 0;
	Int32 blue = 0;
	if (!(id > 0 && m_parentDialog && m_parentDialog->GetColorRGB(id, red, green, blue))) {
		red = green = blue = 0;
		if (text == String("error"))
			red = 255;
		else if (text == String("warning"))
			green = blue = 255;
		else
			return true;
	}
	PrintString(" ", text, " = ", id, "; RGB(", red, green, blue, ");");

	// A new range moves on to the next swatch; the same range again keeps re-marking with the
	// swatch it got last.
	const Int32 indicator = m_nextSwatchIndicator;
	const Int32 start = SelectionStart().Position();
	const Int32 end = SelectionEnd().Position();
	if (start != m_swatchStart[indicator - 1] || end != m_swatchEnd[indicator - 1])
		m_nextSwatchIndicator = indicator == SWATCH_LAST_INDICATOR ? SWATCH_FIRST_INDICATOR : indicator + 1;
	if (!m_wrapper)
		return true;
	CScintillaImpl& editor = *m_wrapper;
	editor.SetIndicatorCurrent(indicator);
	editor.SetIndicatorValue(1);
	editor.IndicSetFore(indicator, red | (green << 8) | (blue << 16));
	editor.SendEditorMessage(SCI_INDICSETUNDER, indicator, 1);
	editor.IndicSetStyle(indicator, SWATCH_STYLE);
	if (m_swatchStart[indicator] >= 0) {
		editor.IndicatorClearRange(m_swatchStart[indicator], m_swatchEnd[indicator] - m_swatchStart[indicator]);
		m_swatchStart[indicator] = m_swatchEnd[indicator] = -1;
	}
	if (start != end) {
		m_swatchStart[indicator] = start;
		m_swatchEnd[indicator] = end;
		editor.IndicatorFillRange(start, end - start);
	}
	return true;
}

Bool ScintillaC4D::LoadCoffeeSymbols() {
	if (!m_coffeeSymbols.empty())
		return true;
	StopWatch watch(true);
	AutoAlloc<BaseFile> file;
	if (!file || !file->Open(GeGetC4DPath(C4D_PATH_RESOURCE) + Filename(SYMBOL_FILE), FILEOPEN_READ, FILEDIALOG_NONE))
		return true;

	RegExpC4D symbol;
	if (symbol.Compile(String(SYMBOL_PATTERN), false, false)) {
		if (m_coffeeSymbols.capacity() < static_cast<size_t>(SYMBOL_TABLE_RESERVE))
			m_coffeeSymbols.reserve(SYMBOL_TABLE_RESERVE);
		ChunkedLineReader reader(*file);
		Char line[SYMBOL_LINE_MAX + 1];
		Int32 length = 0;
		while (reader.Next(line, length)) {
			if (length == 0)
				continue;
			String name;
			String number;
			Int32 position = 0;
			// Only the first match of a line counts.
			if (symbol.FindNext(String(line, length, STRINGENCODING_8BIT), position, name, number))
				m_coffeeSymbols.push_back({name, number.ToInt32()});
		}
		symbol.ReleaseBuffer();
	}
	watch.Print(String(" find "));
	PrintString(" Found ", static_cast<Int64>(m_coffeeSymbols.size()));
	file->Close();
	return true;
}

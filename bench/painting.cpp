// One full repaint of the editor's visible lines, the way the host's event loop paints it.
//
// BM_RepaintLargeVsSmall repaints the same view over a 100,000-line and a 100-line document
// in turn; its counter "large_vs_small" is the first time over the second (painting should
// cost what is visible, not what exists).
// BM_RepaintVsGlyphs repaints the view and draws the same visible text straight into a
// framebuffer with the stand-in's font engine (the lines' text and their numbers); "vs_glyphs"
// is the repaint over the glyphs; also with a custom font (then the glyphs are that font's).
// BM_KeystrokeLargeVsSmall types a character and erases it again (each painted) in the same
// two documents; "large_vs_small" as above.
// BM_IndentedKeystrokeLargeVsSmall types Enter at the end of an indented line that opens a
// block (the new line takes its indentation) and then "}" (highlighted with its partner), each
// painted, in an indented 100,000-line and 100-line document; "large_vs_small" as above.
#include "../tests/editor/WidgetFixture.h"
#include "host/font.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Int32 VIEW_WIDTH = 800;
constexpr Int32 VIEW_HEIGHT = 480;
constexpr Int32 SMALL_DOCUMENT = 100;
constexpr Int32 LARGE_DOCUMENT = 100000;
constexpr const char* CUSTOM_FONT = "DejaVu Serif";

// The thread's processor time, so that other work on a shared machine does not tilt the ratios.
struct ThreadClock {
	using duration = std::chrono::nanoseconds;
	using time_point = std::chrono::time_point<ThreadClock>;
	static time_point now() {
		timespec t{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
		return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
	}
};
using Clock = ThreadClock;

// Line `i` of a C++-like document; every line balances its braces.
std::string DocumentLine(Int32 i) {
	static const char* const samples[] = {
		"for (int i = 0; i < count; ++i) { total += values[i] * weight; }  // sum",
		"if (value > limit) { value = limit; } else { value += step; }",
		"static const char* name = \"quenzil\"; /* the name */",
		"result = Compute(alpha, beta, gamma) + offset * 2;",
		"while (node) { node = node->next; ++length; }",
	};
	return samples[i % 5];
}

// Line `i` of an indented C++-like document: three-line blocks whose braces balance.
std::string IndentedLine(Int32 i) {
	static const char* const samples[] = {
		"    if (value > limit) {",
		"        value = Clamp(value, limit) * weight[index];",
		"    }",
	};
	return samples[i % 3];
}

// The widget in a dialog of the view's size, holding `lines` lines, scrolled to the middle.
class PaintScene {
public:
	PaintScene(Int32 lines, bool buffered, const char* customFont = nullptr,
		std::string (*lineText)(Int32) = DocumentLine) {
		BaseContainer settings;
		settings.SetBool(SETTING_LINE_NUMBER, true);
		settings.SetInt32(SETTING_LANGUAGE, 1);
		if (customFont)
			settings.SetString(SETTING_FONT_NAME, String(customFont));
		m_dialog = std::make_unique<WidgetDialog>(settings);
		m_dialog->Open(DLG_TYPE_ASYNC, 0, -1, -1, VIEW_WIDTH, VIEW_HEIGHT);
		host::ResizeWindow(*m_dialog, VIEW_WIDTH, VIEW_HEIGHT);
		host::Pump();
		std::string text;
		for (Int32 i = 0; i < lines; ++i)
			text += lineText(i) + "\n";
		m_dialog->edit.SetText(String(text.c_str()), false, true);
		CScintillaImpl& editor = m_dialog->edit.m_scintilla;
		editor.SetBufferedDraw(buffered);
		editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(lines / 2), 0);
		host::Pump();
	}

	~PaintScene() { m_dialog->Close(); }

	void Repaint() {
		m_dialog->edit.m_area.Redraw(false);
		host::Pump();
	}

	// The text of the lines the view shows.
	std::vector<std::string> VisibleLines() {
		CScintillaImpl& editor = m_dialog->edit.m_scintilla;
		std::vector<std::string> lines;
		const Int32 first = editor.GetFirstVisibleLine();
		for (Int32 line = first; line < first + editor.LinesOnScreen() + 1; ++line)
			lines.push_back(DocumentLine(line));
		return lines;
	}

	// Clicks into the middle of the view: the window becomes active and the editor takes the
	// keyboard focus, with the caret on a visible line.
	void Focus() {
		host::ActivateWindow(m_dialog.get());
		host::AdvanceClock(1000.0);  // never a double click
		const host::Box box = host::AreaBox(m_dialog->edit.m_area);
		host::SendMouse(BFM_INPUT_MOUSELEFT, box.x + box.w / 2, box.y + box.h / 2);
		host::Pump();
	}

	// One typed character and its removal, each delivered and painted as the host does.
	void TypeAndErase() {
		host::AdvanceClock(1000.0);
		host::SendKey('X', String("x"));
		host::Pump();
		host::AdvanceClock(1000.0);
		host::SendKey(KEY_BACKSPACE, String());
		host::Pump();
	}

	// Puts the caret at the end of a visible line that opens a block, and paints.
	void CaretAfterOpeningBrace() {
		CScintillaImpl& editor = m_dialog->edit.m_scintilla;
		const Int32 first = editor.GetFirstVisibleLine();
		const Int32 line = first + (3 - first % 3) % 3 + 3;
		editor.GotoPos(editor.GetLineEndPosition(line));
		m_dialog->edit.m_area.Redraw(false);
		host::Pump();
	}

	// Enter (auto-indent) and a closing brace (its highlight), each delivered and painted.
	void TypeBlockEnd() {
		host::AdvanceClock(1000.0);
		host::SendKey(KEY_ENTER, String("\r"));
		host::Pump();
		host::AdvanceClock(1000.0);
		host::SendKey('}', String("}"));
		host::Pump();
	}

	// The caret line's indentation and whether the brace before the caret has its partner.
	bool TypedAsExpected() {
		CScintillaImpl& editor = m_dialog->edit.m_scintilla;
		const Int32 caret = editor.GetCurrentPos();
		return editor.GetLineIndentation(editor.LineFromPosition(caret)) == 4 &&
			editor.BraceMatch(caret - 1) >= 0;
	}

	// Takes back everything typed since the text was set.
	void UndoAll() {
		CScintillaImpl& editor = m_dialog->edit.m_scintilla;
		while (editor.CanUndo())
			editor.Undo();
		host::Pump();
	}

	Int32 FirstVisibleLine() { return m_dialog->edit.m_scintilla.GetFirstVisibleLine(); }
	Int32 FontSize() const { return static_cast<Int32>(m_dialog->edit.m_windowData.font_size); }

private:
	std::unique_ptr<WidgetDialog> m_dialog;
};

void ResetHost() {
	host::ResetWorld();
	host::ResetGui();
	host::SetConsoleEcho(false);
}

Clock::duration TimeOf(const std::function<void()>& work) {
	const auto start = Clock::now();
	work();
	return Clock::now() - start;
}

void BM_RepaintLargeVsSmall(benchmark::State& state) {
	ResetHost();
	const bool buffered = state.range(0) != 0;
	PaintScene large(LARGE_DOCUMENT, buffered);
	PaintScene small(SMALL_DOCUMENT, buffered);
	large.Repaint();
	small.Repaint();
	Clock::duration largeTime{}, smallTime{};
	for (auto _ : state) {
		largeTime += TimeOf([&] { large.Repaint(); });
		smallTime += TimeOf([&] { small.Repaint(); });
	}
	if (smallTime.count() > 0)
		state.counters["large_vs_small"] = static_cast<double>(largeTime.count()) / smallTime.count();
	state.counters["large_us"] = std::chrono::duration<double, std::micro>(largeTime).count() / state.iterations();
	state.counters["small_us"] = std::chrono::duration<double, std::micro>(smallTime).count() / state.iterations();
}

void BM_RepaintVsGlyphs(benchmark::State& state) {
	ResetHost();
	const bool buffered = state.range(0) != 0;
	const bool custom = state.range(1) != 0;
	PaintScene scene(LARGE_DOCUMENT, buffered, custom ? CUSTOM_FONT : nullptr);
	scene.Repaint();
	host::FontInfo fontInfo = host::DefaultFont(host::DefaultFontKind::Sans);
	if (custom && !host::FindFont(CUSTOM_FONT, &fontInfo)) {
		state.SkipWithError("no custom font");
		return;
	}
	auto font = host::FontFace::Open(fontInfo, scene.FontSize());
	if (!font) {
		state.SkipWithError("no font");
		return;
	}
	// The text of each visible line and its line number, as the editor shows them.
	std::vector<std::u32string> lines, numbers;
	const Int32 firstLine = scene.FirstVisibleLine();
	for (const std::string& line : scene.VisibleLines()) {
		numbers.push_back(host::DecodeUtf8(std::to_string(firstLine + 1 + static_cast<Int32>(lines.size()))));
		lines.push_back(host::DecodeUtf8(line));
	}
	const host::Rgba background{30, 30, 30, 255}, ink{220, 220, 220, 255};
	host::Canvas canvas(VIEW_WIDTH, VIEW_HEIGHT, background);
	auto drawGlyphs = [&] {
		canvas.Clear(background);
		for (size_t row = 0; row < lines.size(); ++row) {
			const int y = static_cast<int>(row) * font->Height();
			canvas.Text(*font, 0, y, numbers[row], ink);
			canvas.Text(*font, 60, y, lines[row], ink);
		}
		benchmark::DoNotOptimize(canvas.Pixels().data());
	};
	drawGlyphs();  // fills the glyph cache
	Clock::duration repaintTime{}, glyphTime{};
	for (auto _ : state) {
		repaintTime += TimeOf([&] { scene.Repaint(); });
		glyphTime += TimeOf(drawGlyphs);
	}
	if (glyphTime.count() > 0)
		state.counters["vs_glyphs"] = static_cast<double>(repaintTime.count()) / glyphTime.count();
	state.counters["repaint_us"] = std::chrono::duration<double, std::micro>(repaintTime).count() / state.iterations();
	state.counters["glyphs_us"] = std::chrono::duration<double, std::micro>(glyphTime).count() / state.iterations();
}

void BM_KeystrokeLargeVsSmall(benchmark::State& state) {
	ResetHost();
	PaintScene large(LARGE_DOCUMENT, true);
	PaintScene small(SMALL_DOCUMENT, true);
	Clock::duration largeTime{}, smallTime{};
	for (auto _ : state) {
		state.PauseTiming();
		large.Focus();
		state.ResumeTiming();
		largeTime += TimeOf([&] { large.TypeAndErase(); });
		state.PauseTiming();
		small.Focus();
		state.ResumeTiming();
		smallTime += TimeOf([&] { small.TypeAndErase(); });
	}
	if (smallTime.count() > 0)
		state.counters["large_vs_small"] = static_cast<double>(largeTime.count()) / smallTime.count();
	state.counters["large_us"] = std::chrono::duration<double, std::micro>(largeTime).count() / state.iterations();
	state.counters["small_us"] = std::chrono::duration<double, std::micro>(smallTime).count() / state.iterations();
}

void BM_IndentedKeystrokeLargeVsSmall(benchmark::State& state) {
	ResetHost();
	PaintScene large(LARGE_DOCUMENT, true, nullptr, IndentedLine);
	PaintScene small(SMALL_DOCUMENT, true, nullptr, IndentedLine);
	Clock::duration largeTime{}, smallTime{};
	for (auto _ : state) {
		for (PaintScene* scene : {&large, &small}) {
			state.PauseTiming();
			scene->Focus();
			scene->CaretAfterOpeningBrace();
			state.ResumeTiming();
			(scene == &large ? largeTime : smallTime) += TimeOf([&] { scene->TypeBlockEnd(); });
			state.PauseTiming();
			const bool typed = scene->TypedAsExpected();
			scene->UndoAll();
			state.ResumeTiming();
			if (!typed) {
				state.SkipWithError("Enter did not indent, or the brace has no partner");
				return;
			}
		}
	}
	if (smallTime.count() > 0)
		state.counters["large_vs_small"] = static_cast<double>(largeTime.count()) / smallTime.count();
	state.counters["large_us"] = std::chrono::duration<double, std::micro>(largeTime).count() / state.iterations();
	state.counters["small_us"] = std::chrono::duration<double, std::micro>(smallTime).count() / state.iterations();
}

BENCHMARK(BM_RepaintLargeVsSmall)->ArgName("buffered")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintVsGlyphs)->ArgNames({"buffered", "custom_font"})->ArgsProduct({{1, 0}, {0, 1}})
	->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeLargeVsSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndentedKeystrokeLargeVsSmall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

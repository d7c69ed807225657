// The painted editor checked by its pixels: glyphs in their character cells, the line pitch,
// the line-number and fold margins, the caret's column and the indentation guides; with
// buffered drawing on and off, in the monospaced, the proportional and a custom font, and
// zoomed.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../editor/WidgetFixture.h"
#include "host/font.h"
#include "SurfaceC4D.h"

using host::testing::HostTest;

namespace {

enum class FontChoice { Monospaced, Proportional, Custom };

struct PaintCase {
	const char* name;
	bool buffered;
	FontChoice font;
	Int32 zoom;
};

// Lines without indentation, so that no indentation guide draws into their cells; the last
// one has characters of two and three bytes.
const char* const LINES[] = {"int main()", "{", "return 0;", "}", "WWWiii mmm", "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC" "5"};
constexpr Int32 LINE_COUNT = 6;
constexpr const char* CUSTOM_FONT = "DejaVu Serif";

bool operator==(const host::Rgba& a, Int32 colour) {
	return a.r == (colour & 0xFF) && a.g == ((colour >> 8) & 0xFF) && a.b == ((colour >> 16) & 0xFF);
}

class PaintedEditor : public HostTest, public ::testing::WithParamInterface<PaintCase> {
protected:
	void SetUp() override {
		HostTest::SetUp();
		BaseContainer settings;
		settings.SetBool(SETTING_LINE_NUMBER, true);
		settings.SetInt32(SETTING_LANGUAGE, 1);  // C++: the fold margin has blocks to show
		settings.SetBool(SETTING_MONOSPACE_FONT, GetParam().font == FontChoice::Monospaced);
		settings.SetInt32(SETTING_ZOOM_LEVEL, GetParam().zoom);
		if (GetParam().font == FontChoice::Custom)
			settings.SetString(SETTING_FONT_NAME, String(CUSTOM_FONT));
		dialog = std::make_unique<WidgetDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 400, 200));
		editor().SetBufferedDraw(GetParam().buffered);
		std::string text;
		for (const char* line : LINES)
			text += std::string(line) + "\n";
		dialog->edit.SetText(String(text.c_str()), false, false);
		box = host::AreaBox(dialog->edit.m_area);
		Click(box.x + box.w - 10, box.y + box.h - 10);  // focus; the caret goes to the empty last line
		ASSERT_EQ(editor().GetCurrentPos(), editor().GetLength());
		// Every question to the editor measures through a new surface: ask once.
		lineHeight = editor().TextHeight(0);
		firstTop = box.y + editor().PointYFromPosition(0);
		textStart = XOf(0);
	}

	CScintillaImpl& editor() { return dialog->edit.m_scintilla; }
	Int32 LineHeight() const { return lineHeight; }
	// Bands of lines, also of those below the last line.
	Int32 LineTop(Int32 line) const { return firstTop + line * lineHeight; }
	Int32 XOf(Int32 position) { return box.x + editor().PointXFromPosition(position); }
	Int32 TextStart() const { return textStart; }
	Int32 AreaRight() const { return box.x + box.w - 1; }
	// A line's background: the far right of its band, where no text reaches.
	host::Rgba Background(Int32 line) { return PixelAt(AreaRight() - 2, LineTop(line) + LineHeight() / 2); }

	// Whether any pixel of column x within the line's band differs from the line's background.
	bool InkAt(Int32 line, Int32 x) {
		const host::Canvas& canvas = Pixels();
		const host::Rgba background = Background(line);
		for (Int32 y = LineTop(line); y < LineTop(line) + LineHeight(); ++y)
			if (canvas.PixelAt(x, y) != background)
				return true;
		return false;
	}
	bool InkBetween(Int32 line, Int32 x0, Int32 x1) {
		for (Int32 x = x0; x < x1; ++x)
			if (InkAt(line, x))
				return true;
		return false;
	}
	// Rows of the band (relative to its top) that hold ink between x0 and x1; -1 when none.
	std::pair<Int32, Int32> InkRows(Int32 line, Int32 x0, Int32 x1) {
		const host::Rgba background = Background(line);
		Int32 first = -1, last = -1;
		for (Int32 y = 0; y < LineHeight(); ++y)
			for (Int32 x = x0; x < x1; ++x)
				if (PixelAt(x, LineTop(line) + y) != background) {
					if (first < 0)
						first = y;
					last = y;
					break;
				}
		return {first, last};
	}

	// Left edges of the runs of text-area columns whose caret-coloured pixels fill a whole line's
	// band, as (line, x).
	std::vector<std::pair<Int32, Int32>> CaretBars() {
		const host::Canvas& canvas = Pixels();
		const Int32 caretColour = editor().GetCaretFore();
		std::vector<std::pair<Int32, Int32>> bars;
		for (Int32 line = 0; line <= LINE_COUNT; ++line) {
			bool inBar = false;
			for (Int32 x = TextStart(); x < AreaRight(); ++x) {
				Int32 filled = 0;
				for (Int32 y = LineTop(line); y < LineTop(line) + LineHeight(); ++y)
					filled += canvas.PixelAt(x, y) == caretColour ? 1 : 0;
				const bool full = filled == LineHeight();
				if (full && !inBar)
					bars.emplace_back(line, x);
				inBar = full;
			}
		}
		return bars;
	}

	// The caret bar sits one pixel left of its position's x (overlapping both cells), except at
	// the start of a line.
	void ExpectCaretAtCurrentPosition() {
		const Int32 position = editor().GetCurrentPos();
		const Int32 line = editor().LineFromPosition(position);
		const Int32 expectedX = XOf(position) - (position > editor().PositionFromLine(line) ? 1 : 0);
		const auto bars = CaretBars();
		ASSERT_EQ(bars.size(), 1u) << "one caret, none left behind: " << ::testing::PrintToString(bars);
		EXPECT_EQ(bars[0].first, line);
		EXPECT_EQ(bars[0].second, expectedX);
	}

	void SavePicture(const std::string& what) {
		Png(std::string(QUENZIL_BINARY_DIR) + "/painting_" + GetParam().name + "_" + what + ".png");
	}

	std::unique_ptr<WidgetDialog> dialog;
	host::Box box;
	Int32 lineHeight = 0;
	Int32 firstTop = 0;
	Int32 textStart = 0;
};

TEST_P(PaintedEditor, LinePitchIsTheSurfaceLineHeight) {
	SavePicture("text");
	SurfaceC4D* surface = dialog->edit.m_area.m_surface;
	ASSERT_NE(surface, nullptr);
	Scintilla::Font unused;
	// The component keeps whole pixels of the surface's ascent and descent (at least one below).
	const Int32 ascent = static_cast<Int32>(surface->Ascent(unused));
	const Int32 descent = std::max(1, static_cast<Int32>(surface->Descent(unused)));
	EXPECT_EQ(LineHeight(), ascent + descent);
	EXPECT_EQ(static_cast<Int32>(dialog->edit.m_windowData.text_height), ascent);
	for (Int32 line = 1; line <= LINE_COUNT; ++line) {
		EXPECT_EQ(editor().PointYFromPosition(editor().PositionFromLine(line)) -
			editor().PointYFromPosition(editor().PositionFromLine(line - 1)), LineHeight());
	}

	// The line numbers' baselines (digits have none below) step by exactly the line height.
	const Int32 marginRight = box.x + editor().GetMarginWidthN(0);
	const Int32 baseline = InkRows(0, box.x, marginRight).second;
	ASSERT_GE(baseline, 0);
	for (Int32 line = 1; line < LINE_COUNT; ++line)
		EXPECT_EQ(InkRows(line, box.x, marginRight).second, baseline) << "line " << line;
}

TEST_P(PaintedEditor, TextIsMeasuredInTheChosenFontAndSize) {
	host::FontInfo expected;
	switch (GetParam().font) {
	case FontChoice::Monospaced: expected = host::DefaultFont(host::DefaultFontKind::Mono); break;
	case FontChoice::Proportional: expected = host::DefaultFont(host::DefaultFontKind::Sans); break;
	case FontChoice::Custom: ASSERT_TRUE(host::FindFont(CUSTOM_FONT, &expected)); break;
	}
	const auto face = host::FontFace::Open(expected, static_cast<int>(dialog->edit.m_windowData.font_size));
	ASSERT_TRUE(face);
	const Int32 line = 4;  // wide and narrow letters: every font measures it differently
	EXPECT_EQ(XOf(editor().GetLineEndPosition(line)) - XOf(editor().PositionFromLine(line)), face->Width(LINES[line]));
	EXPECT_EQ(static_cast<Int32>(dialog->edit.m_windowData.text_height), face->Height());
}

TEST_P(PaintedEditor, GlyphsFillTheirCellsAndNothingElse) {
	for (Int32 line = 0; line < LINE_COUNT; ++line) {
		const std::string text = LINES[line];
		const Int32 start = editor().PositionFromLine(line);
		const Int32 lineEnd = editor().GetLineEndPosition(line);
		ASSERT_EQ(lineEnd - start, static_cast<Int32>(text.size()));
		// One cell per character, however many bytes it has.
		for (Int32 position = start; position < lineEnd; position = editor().PositionAfter(position)) {
			const Int32 left = XOf(position);
			const Int32 right = XOf(editor().PositionAfter(position));
			ASSERT_GT(right, left) << "byte " << position - start << " of line " << line;
			// Anti-aliased edges may touch the neighbouring cells' outer columns.
			if (text[static_cast<size_t>(position - start)] == ' ')
				EXPECT_FALSE(InkBetween(line, left + 1, right - 1)) << "blank at byte " << position - start << " of line " << line;
			else
				EXPECT_TRUE(InkBetween(line, left, right)) << "byte " << position - start << " of line " << line;
		}
		const Int32 end = XOf(lineEnd);
		EXPECT_FALSE(InkBetween(line, end + 1, AreaRight() - 1)) << "after the end of line " << line;
		EXPECT_FALSE(InkBetween(line, TextStart(), XOf(start) - 1)) << "before line " << line;
	}
	// The band below the last line holds nothing but its background.
	EXPECT_FALSE(InkBetween(LINE_COUNT + 1, TextStart(), AreaRight() - 1));
}

TEST_P(PaintedEditor, MarginsShowLineNumbersAndFoldBlocks) {
	const Int32 numbersWidth = editor().GetMarginWidthN(0);
	const Int32 foldWidth = editor().GetMarginWidthN(2);
	ASSERT_GT(numbersWidth, 0);
	ASSERT_GT(foldWidth, 0);
	EXPECT_EQ(TextStart(), box.x + numbersWidth + editor().GetMarginWidthN(1) + foldWidth +
		editor().GetMarginLeft());
	for (Int32 line = 0; line <= LINE_COUNT; ++line)
		EXPECT_TRUE(InkBetween(line, box.x, box.x + numbersWidth)) << "number of line " << line;

	// The fold margin marks the block's head, body and tail, but not the lines outside it.
	const Int32 foldLeft = box.x + numbersWidth + editor().GetMarginWidthN(1);
	auto foldColours = [&](Int32 line) {
		std::vector<uint32_t> colours;
		for (Int32 y = LineTop(line); y < LineTop(line) + LineHeight(); ++y)
			for (Int32 x = foldLeft; x < foldLeft + foldWidth; ++x) {
				const host::Rgba p = PixelAt(x, y);
				const uint32_t c = (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
				if (std::find(colours.begin(), colours.end(), c) == colours.end())
					colours.push_back(c);
			}
		std::sort(colours.begin(), colours.end());
		return colours;
	};
	const auto outside = foldColours(4);
	EXPECT_EQ(foldColours(0), outside);
	for (Int32 line = 1; line <= 3; ++line)
		EXPECT_NE(foldColours(line), outside) << "fold line " << line;
}

TEST_P(PaintedEditor, CaretFollowsTypingAndMoving) {
	SavePicture("caret_end");
	ExpectCaretAtCurrentPosition();

	// The component's own invalidations are ignored: the caret moves only by input here.
	Key(KEY_UP);
	Key(KEY_END);
	ExpectCaretAtCurrentPosition();
	Type("ab");
	EXPECT_EQ(editor().GetCurrentPos(), editor().GetLineEndPosition(LINE_COUNT - 1));
	ExpectCaretAtCurrentPosition();

	struct Move {
		Int32 key;
		const char* name;
	};
	for (const Move& move : {Move{KEY_LEFT, "Left"}, Move{KEY_HOME, "Home"}, Move{KEY_END, "End"},
			 Move{KEY_UP, "Up"}, Move{KEY_HOME, "Home"}, Move{KEY_RIGHT, "Right"}}) {
		SCOPED_TRACE(move.name);
		const Int32 before = editor().GetCurrentPos();
		Key(move.key);
		EXPECT_NE(editor().GetCurrentPos(), before);
		ExpectCaretAtCurrentPosition();
	}
	SavePicture("caret_moved");
}

TEST_P(PaintedEditor, IndentationGuideDotsAlternateAcrossLines) {
	dialog->edit.SetText(String("int f()\n{\n\t\ta;\n\t\tb;\n\t\tc;\n\t\td;\n}\n"), false, false);
	Pump();
	SavePicture("guides");
	// The guide sits in the indentation of the body lines (2 to 5); find its column by colour.
	const Int32 guideColour = static_cast<Int32>(editor().SendEditorMessage(SCI_STYLEGETFORE, STYLE_INDENTGUIDE, 0));
	const Int32 bodyTop = LineTop(2), bodyBottom = LineTop(6);
	Int32 guideX = -1;
	for (Int32 x = TextStart(); x < XOf(editor().GetLineIndentPosition(2)) && guideX < 0; ++x)
		for (Int32 y = bodyTop; y < bodyBottom && guideX < 0; ++y)
			if (PixelAt(x, y) == guideColour)
				guideX = x;
	ASSERT_GE(guideX, 0) << "no indentation guide";
	// One dotted line: every other pixel, also where one line's band meets the next.
	for (Int32 y = bodyTop + 1; y < bodyBottom; ++y) {
		const bool dot = PixelAt(guideX, y) == guideColour;
		const bool dotAbove = PixelAt(guideX, y - 1) == guideColour;
		EXPECT_NE(dot, dotAbove) << "row " << y - bodyTop << " below the first body line's top";
	}
}

const PaintCase CASES[] = {
	{"buffered_monospaced", true, FontChoice::Monospaced, 0},
	{"buffered_proportional", true, FontChoice::Proportional, 0},
	{"buffered_custom", true, FontChoice::Custom, 0},
	{"direct_monospaced", false, FontChoice::Monospaced, 0},
	{"direct_proportional", false, FontChoice::Proportional, 0},
	{"direct_custom", false, FontChoice::Custom, 0},
	// Zoomed text is measured in another size than the area's own font has.
	{"buffered_zoomed", true, FontChoice::Proportional, 4},
	{"direct_zoomed", false, FontChoice::Monospaced, 4},
};

INSTANTIATE_TEST_SUITE_P(Painting, PaintedEditor, ::testing::ValuesIn(CASES),
	[](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

}  // namespace

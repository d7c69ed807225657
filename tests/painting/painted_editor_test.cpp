// The painted editor checked by its pixels: glyphs in their character cells, the line pitch,
// the line-number and fold margins, the caret's column and the indentation guides; with
// buffered drawing on and off, in the monospaced, the proportional and a custom font, a custom
// proportional font spaced as monospaced, and zoomed. The editor's surface also draws its text
// alone, character by character, to show where each character's ink goes.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../editor/WidgetFixture.h"
#include "host/font.h"
#include "SurfaceC4D.h"

using host::testing::HostTest;
using Scintilla::PRectangle;

namespace {

enum class FontChoice { Monospaced, Proportional, Custom, CustomMonospaced };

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
		settings.SetBool(SETTING_MONOSPACE_FONT, Monospaced());
		settings.SetInt32(SETTING_ZOOM_LEVEL, GetParam().zoom);
		if (GetParam().font == FontChoice::Custom || GetParam().font == FontChoice::CustomMonospaced)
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
	static bool Monospaced() {
		return GetParam().font == FontChoice::Monospaced || GetParam().font == FontChoice::CustomMonospaced;
	}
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
	case FontChoice::Custom:
	case FontChoice::CustomMonospaced: ASSERT_TRUE(host::FindFont(CUSTOM_FONT, &expected)); break;
	}
	const auto face = host::FontFace::Open(expected, static_cast<int>(dialog->edit.m_windowData.font_size));
	ASSERT_TRUE(face);
	const Int32 line = 4;  // wide and narrow letters: every font measures it differently
	// Monospaced, each character takes a cell that the widest printable character fits in.
	Int32 widest = 0;
	for (char32_t c = U' '; c <= U'~'; ++c)
		widest = std::max(widest, face->Advance(c));
	const Int32 expectedWidth = Monospaced() ? static_cast<Int32>(std::string(LINES[line]).size()) * widest
		: face->Width(LINES[line]);
	EXPECT_EQ(XOf(editor().GetLineEndPosition(line)) - XOf(editor().PositionFromLine(line)), expectedWidth);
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

// A pixmap surface of the editor, as the component makes for its buffered lines, draws each
// text with each drawing operation: the picture must be that of its characters drawn alone at
// the positions measured for them, and a character drawn alone must ink only its own cell (its
// anti-aliased edges may touch the next column either side).
TEST_P(PaintedEditor, TextIsDrawnWhereItsCharactersAreMeasured) {
	constexpr Int32 WIDTH = 400, HEIGHT = 40, LEFT = 10;
	const Scintilla::ColourDesired fore(255, 255, 255), back(0, 0, 0);
	Scintilla::Font font;
	auto blankSurface = [&] {
		auto surface = std::make_unique<SurfaceC4D>();
		surface->InitPixMap(WIDTH, HEIGHT, nullptr, &dialog->edit.m_windowData);
		surface->SetUnicodeMode(true);
		surface->FillRectangle(PRectangle(0, 0, WIDTH, HEIGHT), back);
		return surface;
	};
	auto inkedColumns = [&](SurfaceC4D& surface) {
		std::vector<Int32> columns;
		for (Int32 x = 0; x < WIDTH; ++x)
			for (Int32 y = 0; y < HEIGHT; ++y) {
				Int32 r, g, b, a;
				surface.ClipMap()->GetPixelRGBA(x, y, &r, &g, &b, &a);
				if (r || g || b) {
					columns.push_back(x);
					break;
				}
			}
		return columns;
	};
	auto samePicture = [&](SurfaceC4D& drawn, SurfaceC4D& expected) {
		for (Int32 y = 0; y < HEIGHT; ++y)
			for (Int32 x = 0; x < WIDTH; ++x) {
				Int32 r1, g1, b1, a1, r2, g2, b2, a2;
				drawn.ClipMap()->GetPixelRGBA(x, y, &r1, &g1, &b1, &a1);
				expected.ClipMap()->GetPixelRGBA(x, y, &r2, &g2, &b2, &a2);
				if (r1 != r2 || g1 != g2 || b1 != b2)
					return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
			}
		return ::testing::AssertionSuccess();
	};
	enum class Drawing { NoClip, Clipped, Transparent };
	auto draw = [&](SurfaceC4D& surface, Drawing how, PRectangle rc, const char* s, int len) {
		const Scintilla::XYPOSITION ybase = surface.Ascent(font);
		switch (how) {
		case Drawing::NoClip: surface.DrawTextNoClip(rc, font, ybase, s, len, fore, back); break;
		case Drawing::Clipped: surface.DrawTextClipped(rc, font, ybase, s, len, fore, back); break;
		case Drawing::Transparent: surface.DrawTextTransparent(rc, font, ybase, s, len, fore); break;
		}
	};

	auto measuring = blankSurface();
	// The widest letters and signs besides narrow ones, the editor's lines, and a control
	// character's representation.
	std::vector<std::string> texts = {"Push(", "CAPACITY;", "++count_;", "NUL", "Wm\xC3\x86\xE2\x80\xB0|"};
	texts.insert(texts.end(), std::begin(LINES), std::end(LINES));
	for (const std::string& text : texts) {
		SCOPED_TRACE(text);
		const int len = static_cast<int>(text.size());
		std::vector<Scintilla::XYPOSITION> positions(text.size());
		measuring->MeasureWidths(font, text.data(), len, positions.data());
		EXPECT_EQ(measuring->WidthText(font, text.data(), len), positions.back());
		struct Character {
			int first, bytes;
			Scintilla::XYPOSITION left, right;
		};
		std::vector<Character> characters;
		for (int i = 0; i < len; ++i) {
			const Scintilla::XYPOSITION left = i == 0 ? 0 : positions[i - 1];
			if (i == 0 || positions[i] != positions[i - 1])
				characters.push_back(Character{i, 1, left, positions[i]});
			else
				++characters.back().bytes;
		}

		const PRectangle line(LEFT, 0, LEFT + positions.back(), HEIGHT);
		for (const Drawing how : {Drawing::NoClip, Drawing::Clipped, Drawing::Transparent}) {
			auto whole = blankSurface();
			draw(*whole, how, line, text.data(), len);
			auto alone = blankSurface();
			for (const Character& c : characters)
				draw(*alone, Drawing::Transparent, PRectangle(LEFT + c.left, 0, LEFT + c.right, HEIGHT),
					text.data() + c.first, c.bytes);
			EXPECT_TRUE(samePicture(*whole, *alone)) << "drawing " << static_cast<int>(how);
		}
		if (!Monospaced())
			continue;  // a proportional glyph may reach past its advance, as typography has it
		for (const Character& c : characters) {
			auto alone = blankSurface();
			draw(*alone, Drawing::Transparent, PRectangle(LEFT + c.left, 0, LEFT + c.right, HEIGHT),
				text.data() + c.first, c.bytes);
			for (const Int32 x : inkedColumns(*alone)) {
				EXPECT_GE(x, LEFT + c.left - 1) << "character at byte " << c.first;
				EXPECT_LE(x, LEFT + c.right) << "character at byte " << c.first;
			}
		}
	}
	// Tab stops are made of the blank's width.
	Scintilla::XYPOSITION blank = 0;
	measuring->MeasureWidths(font, " ", 1, &blank);
	EXPECT_EQ(measuring->WidthChar(font, ' '), blank);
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
	// A proportional font spaced as monospaced: each character in a cell of one width.
	{"buffered_custom_monospaced", true, FontChoice::CustomMonospaced, 0},
	{"direct_custom_monospaced", false, FontChoice::CustomMonospaced, 0},
	// Zoomed text is measured in another size than the area's own font has.
	{"buffered_zoomed", true, FontChoice::Proportional, 4},
	{"direct_zoomed", false, FontChoice::Monospaced, 4},
};

INSTANTIATE_TEST_SUITE_P(Painting, PaintedEditor, ::testing::ValuesIn(CASES),
	[](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

}  // namespace

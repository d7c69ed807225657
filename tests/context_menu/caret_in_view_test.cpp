// Every change that lays the text out again keeps the view one way, whichever road it comes by:
// the fonts (Monospaced Font and Custom Font from the menu, and the settings a live editor is
// sent as the custom GUI's 'cset' does), zoom (Ctrl+wheel and the setting), Line Wrap on and
// off, a margin shown, hidden or widened (Line Numbers, Hide Fold, the line-number margin
// growing as lines are added) and the window resized. A caret that the view showed stays in
// view, drawn there, with the least scrolling; a view that did not show it keeps the character
// at its top-left corner in its top row, and at its left edge where the lines are not wrapped.
// A wrapped view has no left edge to keep: unwrapped, it shows the lines from their start.
// Each change is tried with the caret in view and out of view, far right and far down, and a
// wrapped view also with its top row continuing a line. Changes made one after another with
// nothing in between lay out from the same place: a change undone returns the view it started
// from.
#include "ContextMenuFixture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

enum class Change {
	MonospacedFont,  // the menu's switches
	CustomFont,
	LineWrap,
	LineNumbers,
	HideFold,
	ZoomIn,  // Ctrl+wheel
	ZoomOut,
	MonospaceSetting,  // 'cset' with one setting
	FontSetting,
	ZoomSetting,
	ZoomMessage,  // SCI_SETZOOM sent to the control
	LinesAdded,  // lines added at the end of the text widen the line-number margin
	Narrower,  // the window resized
	Shorter,
};

struct ChangeCase {
	const char* name;
	Change change;
	bool monospace = true;
	const char* customFont = nullptr;  // null: the default font
	Int32 zoom = 0;
	bool wrap = false;
	bool lineNumbers = false;
	const char* chosenFont = nullptr;  // the font chooser's answer, or the font setting sent
	Int32 zoomSetting = 0;  // the zoom setting or zoom message sent
	bool foldHidden = false;
	Int32 steps = 1;  // how many times the change is made, one after another
};

const ChangeCase CHANGES[] = {
	{"MonospacedFontOn", Change::MonospacedFont, false},
	{"MonospacedFontOff", Change::MonospacedFont, true},
	{"MonospacedFontOnInACustomFont", Change::MonospacedFont, false, "DejaVu Serif"},
	{"MonospacedFontOffWrapped", Change::MonospacedFont, true, nullptr, 0, true},
	{"CustomFontOn", Change::CustomFont, true, nullptr, 0, false, false, "DejaVu Serif"},
	{"CustomFontOff", Change::CustomFont, true, "DejaVu Serif"},
	{"LineWrapOn", Change::LineWrap, true, nullptr, 0, false},
	{"LineWrapOff", Change::LineWrap, true, nullptr, 0, true},
	{"LineNumbersOn", Change::LineNumbers, true, nullptr, 0, false, false},
	{"LineNumbersOff", Change::LineNumbers, true, nullptr, 0, false, true},
	{"LineNumbersOnWrapped", Change::LineNumbers, true, nullptr, 0, true, false},
	{"FoldMarginHidden", Change::HideFold},
	{"FoldMarginShown", Change::HideFold, true, nullptr, 0, false, false, nullptr, 0, true},
	{"ZoomIn", Change::ZoomIn, false},
	{"ZoomOut", Change::ZoomOut, false, nullptr, 6},
	{"ZoomInWrapped", Change::ZoomIn, true, nullptr, 0, true},
	{"ZoomInThreeStepsWrapped", Change::ZoomIn, true, nullptr, 0, true, false, nullptr, 0, false, 3},
	{"MonospaceSettingOn", Change::MonospaceSetting, false},
	{"MonospaceSettingOff", Change::MonospaceSetting, true},
	{"FontSetting", Change::FontSetting, true, nullptr, 0, false, false, "DejaVu Serif"},
	{"ZoomSetting", Change::ZoomSetting, false, nullptr, 0, false, false, nullptr, 4},
	{"ZoomMessage", Change::ZoomMessage, false, nullptr, 0, false, false, nullptr, 4},
	{"ZoomMessageWrapped", Change::ZoomMessage, true, nullptr, 0, true, false, nullptr, 4},
	{"LineNumberMarginGrows", Change::LinesAdded, true, nullptr, 0, false, true},
	{"LineNumberMarginGrowsWrapped", Change::LinesAdded, true, nullptr, 0, true, true},
	{"WindowNarrower", Change::Narrower},
	{"WindowNarrowerWrapped", Change::Narrower, true, nullptr, 0, true},
	{"WindowShorter", Change::Shorter},
};

// Changes made and then undone as often, with nothing in between.
const ChangeCase CHANGED_AND_BACK[] = {
	{"ZoomInAndOut", Change::ZoomIn, false},
	{"ZoomInAndOutThreeStepsWrapped", Change::ZoomIn, true, nullptr, 0, true, false, nullptr, 0, false, 3},
	{"LineWrapOnAndOff", Change::LineWrap, true, nullptr, 0, false},
	{"LineWrapOffAndOn", Change::LineWrap, true, nullptr, 0, true},
	{"MonospacedFontOnAndOff", Change::MonospacedFont, false},
	{"MonospacedFontOnAndOffWrapped", Change::MonospacedFont, false, nullptr, 0, true},
};

template <size_t N>
std::vector<ChangeCase> WrappedOnly(const ChangeCase (&changes)[N]) {
	std::vector<ChangeCase> wrapped;
	for (const ChangeCase& c : changes) {
		if (c.wrap)
			wrapped.push_back(c);
	}
	return wrapped;
}

// Where the caret and the view are before the change.
enum class Place {
	CaretFarRight,  // the long line's last word selected as a find leaves it: the caret at the right edge
	CaretOnTheBottomRow,  // the view's top at the fourth line, the caret on the last whole row
	CaretOnTheBottomRowUnderTheLongLines,  // the same with the view's top at the first line
	CaretAtAMediumLineEnd,  // the end of a line a little wider than the view in some fonts
	CaretAtAShortLineEnd,  // the end of a line that fits the view in every font
	HiddenCaretFarRight,  // the end of the long line, the view unscrolled (the text opens so)
	HiddenCaretFarRightScrolled,  // the end of the long line, the view scrolled to its middle
	HiddenCaretFarDown,  // the end of the text, the view's top at the fourth line
	// Wrapped views only: the view's top at the long line's third row.
	CaretUnderATopRowInsideALine,  // the caret at the short line's end
	HiddenCaretUnderATopRowInsideALine,  // the caret at the end of the text
};

struct PlaceCase {
	const char* name;
	Place place;
	bool caretShown;
};

const PlaceCase PLACES[] = {
	{"CaretFarRight", Place::CaretFarRight, true},
	{"CaretOnTheBottomRow", Place::CaretOnTheBottomRow, true},
	{"CaretOnTheBottomRowUnderTheLongLines", Place::CaretOnTheBottomRowUnderTheLongLines, true},
	{"CaretAtAMediumLineEnd", Place::CaretAtAMediumLineEnd, true},
	{"CaretAtAShortLineEnd", Place::CaretAtAShortLineEnd, true},
	{"HiddenCaretFarRight", Place::HiddenCaretFarRight, false},
	{"HiddenCaretFarRightScrolled", Place::HiddenCaretFarRightScrolled, false},
	{"HiddenCaretFarDown", Place::HiddenCaretFarDown, false},
};

// Where the wheel scrolls the view down to rows that reach its left edge, with the caret hidden.
const PlaceCase HIDDEN_CARET_PLACES[] = {
	{"HiddenCaretFarRight", Place::HiddenCaretFarRight, false},
	{"HiddenCaretFarDown", Place::HiddenCaretFarDown, false},
};

const PlaceCase TOP_ROW_INSIDE_A_LINE[] = {
	{"CaretUnderATopRowInsideALine", Place::CaretUnderATopRowInsideALine, true},
	{"HiddenCaretUnderATopRowInsideALine", Place::HiddenCaretUnderATopRowInsideALine, false},
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
	*out << c.name;
}

void PrintTo(const PlaceCase& c, std::ostream* out) {
	*out << c.name;
}

using RelayoutCase = std::tuple<ChangeCase, PlaceCase>;

constexpr Int32 LONG_LINE = 0;
constexpr Int32 SHORT_LINE = 1;
constexpr Int32 MEDIUM_LINE = 2;
constexpr Int32 TOP_LINE_BELOW_THE_LONG_ONES = 3;
// Two digits of line numbers, and lines below the view in every font and zoom of the table.
constexpr Int32 LINE_COUNT = 60;
constexpr Int32 ADDED_LINES = 50;
// Marks the character at the view's top-left corner in a colour nothing else has.
constexpr Int32 TOP_LEFT_MARK = 12;
constexpr Int32 MARK_COLOUR = 0xFF00FF;
// Marks the first character of the top-left character's line, when that is another one.
constexpr Int32 LINE_START_MARK = 13;
constexpr Int32 LINE_START_COLOUR = 0xFFFF00;

std::string Words(int count) {
	std::string text = "//";
	for (int i = 0; i < count; ++i)
		text += " word" + std::to_string(i);
	return text;
}

// The long line, a short one, the medium one, then short lines down past the view's bottom.
std::string LinesToShow() {
	std::string text = Words(60) + "\nint x;\n" + Words(10);
	for (Int32 line = MEDIUM_LINE + 1; line < LINE_COUNT; ++line)
		text += "\nx = " + std::to_string(line) + ";";
	return text;
}

// What a change may alter of the layout; a row whose change alters none of it tests nothing.
struct Layout {
	Int32 lineHeight;
	Int32 textLeft, textRight, textBottom;
	Int32 longLineRows;
	Int32 wordWidth;  // from the long line's first word to its second

	bool operator==(const Layout& other) const {
		return std::tie(lineHeight, textLeft, textRight, textBottom, longLineRows, wordWidth) ==
			std::tie(other.lineHeight, other.textLeft, other.textRight, other.textBottom, other.longLineRows,
				other.wordWidth);
	}
};

class RelayoutView : public ContextMenuTest, public ::testing::WithParamInterface<RelayoutCase> {
protected:
	const ChangeCase& TheChange() { return std::get<0>(GetParam()); }
	const PlaceCase& ThePlace() { return std::get<1>(GetParam()); }

	void SetUp() override {
		ContextMenuTest::SetUp();
		const ChangeCase& c = TheChange();
		BaseContainer settings;
		settings.SetInt32(SETTING_LANGUAGE, INDEX_CPP);
		settings.SetBool(SETTING_MONOSPACE_FONT, c.monospace);
		settings.SetInt32(SETTING_ZOOM_LEVEL, c.zoom);
		settings.SetBool(SETTING_WORD_WRAP, c.wrap);
		settings.SetBool(SETTING_LINE_NUMBER, c.lineNumbers);
		settings.SetBool(SETTING_HIDE_FOLD, c.foldHidden);
		if (c.customFont)
			settings.SetString(SETTING_FONT_NAME, String(c.customFont));
		dialog = std::make_unique<WidgetDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 500, 300));
		Show(LinesToShow());
		box = host::AreaBox(dialog->edit.m_area);
		Click(box.x + box.w / 2, box.y + 5);  // the focus, so that the caret is drawn
		Editor().IndicSetStyle(TOP_LEFT_MARK, INDIC_STRAIGHTBOX);
		Editor().IndicSetFore(TOP_LEFT_MARK, MARK_COLOUR);
		Editor().SendEditorMessage(SCI_INDICSETALPHA, TOP_LEFT_MARK, 255);
		Editor().SendEditorMessage(SCI_INDICSETOUTLINEALPHA, TOP_LEFT_MARK, 255);
		Editor().IndicSetStyle(LINE_START_MARK, INDIC_STRAIGHTBOX);
		Editor().IndicSetFore(LINE_START_MARK, LINE_START_COLOUR);
		Editor().SendEditorMessage(SCI_INDICSETALPHA, LINE_START_MARK, 255);
		Editor().SendEditorMessage(SCI_INDICSETOUTLINEALPHA, LINE_START_MARK, 255);
	}

	bool Wrapped() { return Editor().GetWrapMode() != SC_WRAP_NONE; }

	// Puts the caret and the view where the case wants them, as the user would leave them, and
	// paints.
	void PlaceCaret() {
		CScintillaImpl& editor = Editor();
		const Int32 longLineEnd = editor.GetLineEndPosition(LONG_LINE);
		const Int32 topBelowTheLongLines = editor.VisibleFromDocLine(TOP_LINE_BELOW_THE_LONG_ONES);
		switch (ThePlace().place) {
		case Place::CaretFarRight:
			editor.SetSel(longLineEnd - 6, longLineEnd);  // "word59", as a find selects it
			break;
		case Place::CaretOnTheBottomRow:
		case Place::CaretOnTheBottomRowUnderTheLongLines: {
			const Int32 top = ThePlace().place == Place::CaretOnTheBottomRow ? topBelowTheLongLines : 0;
			editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, top, 0);
			const Int32 bottomRow = top + editor.LinesOnScreen() - 1;
			editor.GotoPos(editor.PositionFromLine(editor.DocLineFromVisible(bottomRow)));
			break;
		}
		case Place::CaretAtAMediumLineEnd:
		case Place::CaretAtAShortLineEnd: {
			const Int32 line = ThePlace().place == Place::CaretAtAMediumLineEnd ? MEDIUM_LINE : SHORT_LINE;
			const Int32 end = editor.GetLineEndPosition(line);
			editor.SetSel(end, end);
			break;
		}
		case Place::HiddenCaretFarRight:
		case Place::HiddenCaretFarRightScrolled:
			editor.SetSel(longLineEnd, longLineEnd);
			if (Wrapped()) {
				// No row reaches past the right edge: the caret's rows go above the view.
				editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, topBelowTheLongLines, 0);
			} else {
				const Int32 middle = editor.PositionFromLine(LONG_LINE) + editor.LineLength(LONG_LINE) / 2;
				const bool scrolled = ThePlace().place == Place::HiddenCaretFarRightScrolled;
				editor.SetXOffset(scrolled ? editor.PointXFromPosition(middle) + editor.GetXOffset() - TextLeft() : 0);
			}
			break;
		case Place::HiddenCaretFarDown: {
			const Int32 end = editor.GetLength();
			editor.SetSel(end, end);
			editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, topBelowTheLongLines, 0);
			editor.SetXOffset(0);
			break;
		}
		case Place::CaretUnderATopRowInsideALine:
		case Place::HiddenCaretUnderATopRowInsideALine: {
			const bool shown = ThePlace().place == Place::CaretUnderATopRowInsideALine;
			const Int32 caret = shown ? editor.GetLineEndPosition(SHORT_LINE) : editor.GetLength();
			editor.SetSel(caret, caret);
			editor.SendEditorMessage(SCI_SETFIRSTVISIBLELINE, editor.VisibleFromDocLine(LONG_LINE) + 2, 0);
			break;
		}
		}
		dialog->edit.Redraw();  // as the custom GUI's 'rdrw' does after messages sent to the editor
		Pump();
	}

	// The case's change, as often as it says.
	void MakeTheChange() {
		for (Int32 step = 0; step < TheChange().steps; ++step)
			Make(TheChange().change);
	}

	// Undoes the case's change as often as it was made.
	void ChangeBack() {
		const Change change = TheChange().change;
		const Change back = change == Change::ZoomIn ? Change::ZoomOut : change;
		ASSERT_TRUE(back == Change::ZoomOut || back == Change::LineWrap || back == Change::MonospacedFont)
			<< "no way back";
		for (Int32 step = 0; step < TheChange().steps; ++step)
			Make(back);
	}

	void Make(Change change) {
		const ChangeCase& c = TheChange();
		const auto [x, y] = ClickPoint();
		switch (change) {
		case Change::MonospacedFont:
			ChooseFromMenu("Monospaced Font");
			break;
		case Change::CustomFont:
			if (c.chosenFont) {
				BaseContainer font;
				font.SetString(500, String(c.chosenFont));
				host::QueueFontAnswer(font);
			}
			ChooseFromMenu("Custom Font");
			break;
		case Change::LineWrap:
			ChooseFromMenu("Line Wrap");
			break;
		case Change::LineNumbers:
			ChooseFromMenu("Line Numbers");
			break;
		case Change::HideFold:
			ChooseFromMenu("Hide Fold");
			break;
		case Change::ZoomIn:
			Wheel(x, y, 120, host::QUALIFIER_CTRL);
			break;
		case Change::ZoomOut:
			Wheel(x, y, -120, host::QUALIFIER_CTRL);
			break;
		case Change::MonospaceSetting:
		case Change::FontSetting:
		case Change::ZoomSetting: {
			BaseContainer settings;
			if (change == Change::MonospaceSetting)
				settings.SetBool(SETTING_MONOSPACE_FONT, !c.monospace);
			if (change == Change::FontSetting)
				settings.SetString(SETTING_FONT_NAME, String(c.chosenFont));
			if (change == Change::ZoomSetting)
				settings.SetInt32(SETTING_ZOOM_LEVEL, c.zoomSetting);
			dialog->edit.UpdateSettings(settings);
			dialog->edit.Redraw();  // as the custom GUI's 'rdrw' does after its settings
			Pump();
			break;
		}
		case Change::ZoomMessage:
			Editor().SendEditorMessage(SCI_SETZOOM, static_cast<uptr_t>(c.zoomSetting), 0);
			dialog->edit.Redraw();
			Pump();
			break;
		case Change::LinesAdded: {
			std::string lines;
			for (Int32 line = 0; line < ADDED_LINES; ++line)
				lines += "\nz = " + std::to_string(line) + ";";
			Editor().AppendText(static_cast<Int32>(lines.size()), lines.c_str());
			dialog->edit.Redraw();
			Pump();
			break;
		}
		case Change::Narrower:
		case Change::Shorter:
			ASSERT_TRUE(host::ResizeWindow(*dialog, change == Change::Narrower ? 400 : 500,
				change == Change::Shorter ? 200 : 300));
			Pump();
			break;
		}
	}

	Int32 CaretX() { return Editor().PointXFromPosition(Editor().GetCurrentPos()); }
	Int32 CaretY() { return Editor().PointYFromPosition(Editor().GetCurrentPos()); }
	Int32 TextLeft() {
		return Editor().GetMarginWidthN(0) + Editor().GetMarginWidthN(1) + Editor().GetMarginWidthN(2) +
			Editor().GetMarginLeft();
	}
	Scintilla::PRectangle TextArea() {
		Scintilla::PRectangle area = Control().ClientRectangle();
		area.left = static_cast<Scintilla::XYPOSITION>(TextLeft());
		return area;
	}
	Int32 RowHeight() { return Editor().TextHeight(0); }
	Int32 RowsOnScreen() { return Editor().LinesOnScreen(); }

	Layout CurrentLayout() {
		const Scintilla::PRectangle area = TextArea();
		const Int32 secondWord = Editor().PositionFromLine(LONG_LINE) + 8;  // "// word0 word1"
		return {RowHeight(), static_cast<Int32>(area.left), static_cast<Int32>(area.right),
			static_cast<Int32>(area.bottom), static_cast<Int32>(Editor().SendEditorMessage(SCI_WRAPCOUNT, LONG_LINE, 0)),
			Editor().PointXFromPosition(secondWord) - Editor().PointXFromPosition(secondWord - 5)};
	}

	// Whether the caret is whole inside the text area.
	bool CaretInView() {
		const Scintilla::PRectangle area = TextArea();
		return CaretX() >= area.left && CaretX() < area.right && CaretY() >= area.top &&
			CaretY() + RowHeight() <= area.bottom;
	}

	// Whether a caret bar (the caret's colour over the line's whole height) is painted within a
	// pixel of area x `x` in the band of the line whose top is at area y `top`.
	bool CaretBarPainted(Int32 x, Int32 top) {
		const Int32 caretColour = static_cast<Int32>(Editor().GetCaretFore());
		for (Int32 column = x - 1; column <= x + 1; ++column) {
			Int32 filled = 0;
			for (Int32 y = top; y < top + RowHeight(); ++y)
				filled += IsColour(PixelAt(box.x + column, box.y + y), caretColour);
			if (filled == RowHeight())
				return true;
		}
		return false;
	}

	static bool IsColour(const host::Rgba& pixel, Int32 colour) {
		return pixel.r == (colour & 0xFF) && pixel.g == ((colour >> 8) & 0xFF) && pixel.b == ((colour >> 16) & 0xFF);
	}

	// The character at the view's top-left corner, marked so that the pixels can show where it
	// went; the first character of its line is marked too when that is another one.
	Int32 MarkTopLeft() {
		const Int32 corner = static_cast<Int32>(
			Editor().SendEditorMessage(SCI_CHARPOSITIONFROMPOINT, static_cast<uptr_t>(TextLeft()), 0));
		for (const Int32 mark : {TOP_LEFT_MARK, LINE_START_MARK}) {
			Editor().SetIndicatorCurrent(mark);
			Editor().SendEditorMessage(SCI_INDICATORCLEARRANGE, 0, Editor().GetLength());
		}
		Editor().SetIndicatorCurrent(TOP_LEFT_MARK);
		Editor().IndicatorFillRange(corner, Editor().PositionAfter(corner) - corner);
		const Int32 lineStart = LineStartOf(corner);
		if (lineStart != corner) {
			Editor().SetIndicatorCurrent(LINE_START_MARK);
			Editor().IndicatorFillRange(lineStart, Editor().PositionAfter(lineStart) - lineStart);
		}
		dialog->edit.Redraw();
		Pump();
		return corner;
	}

	Int32 LineStartOf(Int32 position) { return Editor().PositionFromLine(Editor().LineFromPosition(position)); }

	// Whether a marked character is painted at area x `x` in the top row (its glyph covers
	// part of the mark).
	bool MarkPaintedInTopRow(Int32 x, Int32 colour = MARK_COLOUR) {
		for (Int32 y = 0; y < RowHeight(); ++y)
			if (IsColour(PixelAt(box.x + x, box.y + y), colour))
				return true;
		return false;
	}

	// Places the caret and the view, marks the top-left character (`corner`) and checks that
	// the picture shows the place.
	void PlaceAndMark(Int32& corner) {
		PlaceCaret();
		corner = MarkTopLeft();
		ASSERT_TRUE(MarkPaintedInTopRow(TextLeft())) << "the top-left character is not marked";
		ASSERT_EQ(CaretInView(), ThePlace().caretShown);
		if (ThePlace().caretShown) {
			ASSERT_TRUE(CaretBarPainted(CaretX() - 1, CaretY())) << "the caret is not drawn before the change";
		}
	}

	// Where the lines are not wrapped, the character the view keeps at the left edge: the
	// top-left one, or its line's start when the view was wrapped.
	Int32 LeftEdgeKept(Int32 corner, bool wasWrapped) {
		return wasWrapped && !Wrapped() ? LineStartOf(corner) : corner;
	}

	// The view that did not show the caret keeps the top-left character `corner` in its top
	// row, and the character the rule says at its left edge.
	void ExpectTopLeftKept(Int32 corner, bool wasWrapped) {
		EXPECT_TRUE(InTopRow(corner)) << "the top row does not hold the top-left character";
		if (Wrapped()) {
			EXPECT_TRUE(MarkPaintedInTopRow(Editor().PointXFromPosition(corner) + 1));
			return;
		}
		const Int32 leftEdge = LeftEdgeKept(corner, wasWrapped);
		EXPECT_TRUE(AtLeftEdge(leftEdge)) << "the view is scrolled " << Editor().GetXOffset() << " px";
		EXPECT_TRUE(MarkPaintedInTopRow(TextLeft(), leftEdge == corner ? MARK_COLOUR : LINE_START_COLOUR))
			<< "the top-left corner shows other text";
	}

	bool InTopRow(Int32 position) { return Editor().PointYFromPosition(position) == 0; }
	bool AtLeftEdge(Int32 position) {
		return Editor().PointXFromPosition(position) <= TextLeft() &&
			Editor().PointXFromPosition(Editor().PositionAfter(position)) > TextLeft();
	}

	host::Box box;
};

TEST_P(RelayoutView, KeepsTheCaretInViewOrTheTextAtTheTopLeft) {
	const PlaceCase& place = ThePlace();
	Int32 corner = 0;
	ASSERT_NO_FATAL_FAILURE(PlaceAndMark(corner));
	if (place.place == Place::CaretFarRight && !Wrapped()) {
		ASSERT_GE(CaretX(), static_cast<Int32>(TextArea().right) - 2) << "the caret is not at the right edge";
	}
	if (place.place == Place::CaretOnTheBottomRow || place.place == Place::CaretOnTheBottomRowUnderTheLongLines) {
		ASSERT_EQ(CaretY() / RowHeight(), RowsOnScreen() - 1) << "the caret is not on the bottom row";
	}
	if (place.place == Place::CaretUnderATopRowInsideALine || place.place == Place::HiddenCaretUnderATopRowInsideALine) {
		ASSERT_NE(LineStartOf(corner), corner) << "the top row starts a line";
	}
	const Int32 placedCaret = Editor().GetCurrentPos();
	const bool wasWrapped = Wrapped();
	const Layout before = CurrentLayout();

	MakeTheChange();
	ASSERT_EQ(Editor().GetCurrentPos(), placedCaret);
	ASSERT_FALSE(CurrentLayout() == before) << "the change lays nothing out otherwise";

	const Int32 leftEdge = LeftEdgeKept(corner, wasWrapped);
	const Scintilla::PRectangle area = TextArea();
	if (!place.caretShown) {
		ExpectTopLeftKept(corner, wasWrapped);
		return;
	}

	const Int32 x = CaretX();
	const Int32 y = CaretY();
	EXPECT_TRUE(CaretInView()) << "the caret at " << x << ", " << y << " is out of view";
	EXPECT_TRUE(CaretBarPainted(x - 1, y)) << "no caret painted at " << x << ", " << y;
	// The least scrolling: the view keeps the text at its top-left corner along each direction
	// in which that shows the caret, and otherwise stops where the caret comes into view.
	const Int32 rowsBelowTheCorner = (y - Editor().PointYFromPosition(corner)) / RowHeight();
	EXPECT_EQ(y / RowHeight(), std::clamp(rowsBelowTheCorner, 0, RowsOnScreen() - 1))
		<< "the caret is " << rowsBelowTheCorner << " rows below the top-left character";
	if (Wrapped() || AtLeftEdge(leftEdge))
		return;
	// Scrolled sideways: the caret would be out of view with the kept character at the left
	// edge. Its x there, at most that character's width too far right:
	const Int32 keptX = x - Editor().PointXFromPosition(leftEdge) + TextLeft();
	const Int32 edgeWidth = Editor().PointXFromPosition(Editor().PositionAfter(leftEdge)) -
		Editor().PointXFromPosition(leftEdge);
	if (Editor().PointXFromPosition(leftEdge) > TextLeft()) {
		EXPECT_TRUE(x <= area.left + 1 && keptX < area.left + edgeWidth)
			<< "scrolled left past the caret's column, to " << x;
	} else {
		EXPECT_TRUE(x >= area.right - 2 && keptX >= area.right - 2)
			<< "scrolled right past the caret's column, to " << x;
	}
}

// A change made and undone, one step after another with nothing in between, returns the view
// it started from, drawn the same.
class RelayoutAndBack : public RelayoutView {};

TEST_P(RelayoutAndBack, ReturnsTheViewItStartedFrom) {
	Int32 corner = 0;
	ASSERT_NO_FATAL_FAILURE(PlaceAndMark(corner));
	const Int32 caret = Editor().GetCurrentPos();
	const Int32 caretX = CaretX();
	const Int32 caretY = CaretY();
	const Int32 topLine = Editor().GetFirstVisibleLine();
	const Int32 xOffset = Editor().GetXOffset();
	const Layout before = CurrentLayout();

	MakeTheChange();
	ASSERT_FALSE(CurrentLayout() == before) << "the change lays nothing out otherwise";
	ChangeBack();
	ASSERT_TRUE(CurrentLayout() == before) << "the change is not undone";
	ASSERT_EQ(Editor().GetCurrentPos(), caret);

	EXPECT_EQ(Editor().GetFirstVisibleLine(), topLine);
	EXPECT_EQ(Editor().GetXOffset(), xOffset);
	EXPECT_TRUE(InTopRow(corner)) << "the top row does not hold the top-left character";
	EXPECT_TRUE(MarkPaintedInTopRow(TextLeft())) << "the top-left corner shows other text";
	EXPECT_EQ(CaretX(), caretX);
	EXPECT_EQ(CaretY(), caretY);
	if (ThePlace().caretShown) {
		EXPECT_TRUE(CaretBarPainted(caretX - 1, caretY)) << "no caret painted at " << caretX << ", " << caretY;
	}
}

// A scroll between a change and its reverse starts another series: the reverse keeps the view
// the scroll left, not the one before the change.
class RelayoutAfterAScroll : public RelayoutView {};

TEST_P(RelayoutAfterAScroll, KeepsTheScrolledView) {
	Int32 corner = 0;
	ASSERT_NO_FATAL_FAILURE(PlaceAndMark(corner));
	MakeTheChange();
	const auto [x, y] = ClickPoint();
	for (int notch = 0; notch < 5; ++notch)  // past the rows of a wrapped long line
		Wheel(x, y, -120, 0);
	const Int32 scrolledCorner = MarkTopLeft();
	ASSERT_NE(scrolledCorner, corner) << "the wheel did not scroll";
	ASSERT_FALSE(CaretInView());
	const bool wasWrapped = Wrapped();

	ChangeBack();
	ExpectTopLeftKept(scrolledCorner, wasWrapped);
}

std::string CaseName(const ::testing::TestParamInfo<RelayoutCase>& info) {
	return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Changes, RelayoutView, ::testing::Combine(::testing::ValuesIn(CHANGES), ::testing::ValuesIn(PLACES)),
	CaseName);
INSTANTIATE_TEST_SUITE_P(ChangesUnderATopRowInsideALine, RelayoutView,
	::testing::Combine(::testing::ValuesIn(WrappedOnly(CHANGES)), ::testing::ValuesIn(TOP_ROW_INSIDE_A_LINE)), CaseName);
INSTANTIATE_TEST_SUITE_P(ChangedAndBack, RelayoutAndBack,
	::testing::Combine(::testing::ValuesIn(CHANGED_AND_BACK), ::testing::ValuesIn(PLACES)), CaseName);
INSTANTIATE_TEST_SUITE_P(ChangedAndBack, RelayoutAfterAScroll,
	::testing::Combine(::testing::ValuesIn(CHANGED_AND_BACK), ::testing::ValuesIn(HIDDEN_CARET_PLACES)), CaseName);
INSTANTIATE_TEST_SUITE_P(ChangedAndBackUnderATopRowInsideALine, RelayoutAndBack,
	::testing::Combine(::testing::ValuesIn(WrappedOnly(CHANGED_AND_BACK)), ::testing::ValuesIn(TOP_ROW_INSIDE_A_LINE)),
	CaseName);

}  // namespace

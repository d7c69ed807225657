// Switches that measure the text again (Monospaced Font and Custom Font from the menu, zoom by
// Ctrl+wheel, and the same settings sent to a live editor as the custom GUI's 'cset' does) keep
// the caret where the user sees it: at its column on screen as far as its line allows, inside
// the text area, and drawn there.
#include "ContextMenuFixture.h"

#include <cstdlib>

namespace {

enum class Change {
	MonospacedFont,  // the menu's switches
	CustomFont,
	ZoomIn,  // Ctrl+wheel
	ZoomOut,
	MonospaceSetting,  // 'cset' with one setting
	FontSetting,
	ZoomSetting,
};

// Where the caret is before the change.
enum class CaretLine {
	Long,    // the end of a line far wider than the view, its last word selected as a find leaves it
	Medium,  // the end of a line a little wider than the view in the first font only
	Short,   // the end of a line that fits the view in either font
	Bottom,  // the start of a short line that is the last one the view shows whole
};

struct RemeasureCase {
	const char* name;
	bool monospace;
	const char* customFont;  // null: the default font
	Int32 zoom;
	CaretLine caret;
	Change change;
	bool fitsAfter;  // the unscrolled view shows the caret after the change
	const char* chosenFont = nullptr;  // the font chooser's answer, or the font setting sent
	Int32 zoomSetting = 0;  // the zoom setting sent
};

const RemeasureCase CASES[] = {
	{"MonospacedFontOn", false, nullptr, 0, CaretLine::Long, Change::MonospacedFont, false},
	{"MonospacedFontOff", true, nullptr, 0, CaretLine::Long, Change::MonospacedFont, false},
	{"MonospacedFontOnInACustomFont", false, "DejaVu Serif", 0, CaretLine::Long, Change::MonospacedFont, false},
	{"MonospacedFontOnAShortLine", false, "DejaVu Serif", 0, CaretLine::Short, Change::MonospacedFont, true},
	{"CustomFontOn", true, nullptr, 0, CaretLine::Long, Change::CustomFont, false, "DejaVu Serif"},
	{"CustomFontOnAShortLine", true, nullptr, 0, CaretLine::Short, Change::CustomFont, true, "DejaVu Serif"},
	{"CustomFontOff", true, "DejaVu Serif", 0, CaretLine::Long, Change::CustomFont, false},
	{"CustomFontOffTheLineFits", true, "DejaVu Serif", 0, CaretLine::Medium, Change::CustomFont, true},
	{"ZoomIn", false, nullptr, 0, CaretLine::Long, Change::ZoomIn, false},
	{"ZoomOut", false, nullptr, 6, CaretLine::Long, Change::ZoomOut, false},
	{"ZoomInOnTheBottomLine", true, nullptr, 0, CaretLine::Bottom, Change::ZoomIn, true},
	{"MonospaceSettingOn", false, nullptr, 0, CaretLine::Long, Change::MonospaceSetting, false},
	{"MonospaceSettingOff", true, nullptr, 0, CaretLine::Long, Change::MonospaceSetting, false},
	{"FontSetting", true, nullptr, 0, CaretLine::Long, Change::FontSetting, false, "DejaVu Serif"},
	{"ZoomSetting", false, nullptr, 0, CaretLine::Long, Change::ZoomSetting, false, nullptr, 4},
	{"ZoomSettingOnTheBottomLine", true, nullptr, 0, CaretLine::Bottom, Change::ZoomSetting, true, nullptr, 4},
};

void PrintTo(const RemeasureCase& c, std::ostream* out) {
	*out << c.name;
}

constexpr Int32 LONG_LINE = 0;
constexpr Int32 SHORT_LINE = 1;
constexpr Int32 MEDIUM_LINE = 2;
constexpr Int32 LINE_COUNT = 40;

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

class RemeasuredView : public ContextMenuTest, public ::testing::WithParamInterface<RemeasureCase> {
protected:
	void SetUp() override {
		ContextMenuTest::SetUp();
		const RemeasureCase& c = GetParam();
		BaseContainer settings;
		settings.SetInt32(SETTING_LANGUAGE, INDEX_CPP);
		settings.SetBool(SETTING_MONOSPACE_FONT, c.monospace);
		settings.SetInt32(SETTING_ZOOM_LEVEL, c.zoom);
		if (c.customFont)
			settings.SetString(SETTING_FONT_NAME, String(c.customFont));
		dialog = std::make_unique<WidgetDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 500, 300));
		Show(LinesToShow());
		box = host::AreaBox(dialog->edit.m_area);
		Click(box.x + box.w / 2, box.y + 5);  // the focus, so that the caret is drawn
	}

	// Puts the caret where the case wants it, as the user would leave it, and paints.
	void PlaceCaret() {
		switch (GetParam().caret) {
		case CaretLine::Long: {
			const Int32 end = Editor().GetLineEndPosition(LONG_LINE);
			Editor().SetSel(end - 6, end);  // "word59", as a find selects it
			break;
		}
		case CaretLine::Medium:
		case CaretLine::Short: {
			const Int32 end = Editor().GetLineEndPosition(GetParam().caret == CaretLine::Medium ? MEDIUM_LINE : SHORT_LINE);
			Editor().SetSel(end, end);
			break;
		}
		case CaretLine::Bottom: {
			Editor().SendEditorMessage(SCI_SETFIRSTVISIBLELINE, 0, 0);
			Editor().GotoLine(Editor().LinesOnScreen() - 1);
			break;
		}
		}
		dialog->edit.Redraw();  // as the custom GUI's 'rdrw' does after messages sent to the editor
		Pump();
	}

	void MakeTheChange() {
		const RemeasureCase& c = GetParam();
		const auto [x, y] = ClickPoint();
		switch (c.change) {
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
			if (c.change == Change::MonospaceSetting)
				settings.SetBool(SETTING_MONOSPACE_FONT, !c.monospace);
			if (c.change == Change::FontSetting)
				settings.SetString(SETTING_FONT_NAME, String(c.chosenFont));
			if (c.change == Change::ZoomSetting)
				settings.SetInt32(SETTING_ZOOM_LEVEL, c.zoomSetting);
			dialog->edit.UpdateSettings(settings);
			dialog->edit.Redraw();  // as the custom GUI's 'rdrw' does after its settings
			Pump();
			break;
		}
		}
	}

	Int32 CaretX() { return Editor().PointXFromPosition(Editor().GetCurrentPos()); }
	Int32 CaretY() { return Editor().PointYFromPosition(Editor().GetCurrentPos()); }
	Scintilla::PRectangle TextArea() {
		Scintilla::PRectangle area = Control().ClientRectangle();
		area.left = static_cast<Scintilla::XYPOSITION>(Editor().GetMarginWidthN(0) + Editor().GetMarginWidthN(1) +
			Editor().GetMarginWidthN(2) + Editor().GetMarginLeft());
		return area;
	}

	// Whether a caret bar (the caret's colour over the line's whole height) is painted within a
	// pixel of area x `x` in the band of the line whose top is at area y `top`.
	bool CaretBarPainted(Int32 x, Int32 top) {
		const Int32 caretColour = static_cast<Int32>(Editor().GetCaretFore());
		const Int32 height = Editor().TextHeight(0);
		for (Int32 column = x - 1; column <= x + 1; ++column) {
			Int32 filled = 0;
			for (Int32 y = top; y < top + height; ++y) {
				const host::Rgba pixel = PixelAt(box.x + column, box.y + y);
				filled += pixel.r == (caretColour & 0xFF) && pixel.g == ((caretColour >> 8) & 0xFF) &&
					pixel.b == ((caretColour >> 16) & 0xFF);
			}
			if (filled == height)
				return true;
		}
		return false;
	}

	// Whether anything but the background is painted in the first `width` pixels of the text
	// area in the band of `line` (which must be on screen).
	bool InkAtLineStart(Int32 line, Int32 width) {
		const Int32 left = static_cast<Int32>(TextArea().left);
		const Int32 top = Editor().PointYFromPosition(Editor().PositionFromLine(line));
		const Int32 height = Editor().TextHeight(0);
		const host::Rgba background = PixelAt(box.x + box.w - 3, box.y + top + height / 2);
		for (Int32 x = left; x < left + width; ++x)
			for (Int32 y = top; y < top + height; ++y)
				if (PixelAt(box.x + x, box.y + y) != background)
					return true;
		return false;
	}

	host::Box box;
};

TEST_P(RemeasuredView, TheCaretKeepsItsPlaceInView) {
	const RemeasureCase& c = GetParam();
	PlaceCaret();
	const Int32 caret = Editor().GetCurrentPos();
	const Int32 lineStart = Editor().PositionFromLine(Editor().LineFromPosition(caret));
	const Int32 widthBefore = CaretX() - Editor().PointXFromPosition(lineStart);
	const Int32 xBefore = CaretX();
	const Int32 heightBefore = Editor().TextHeight(0);
	ASSERT_TRUE(CaretBarPainted(xBefore - 1, CaretY())) << "the caret is not drawn before the change";
	switch (c.caret) {
	case CaretLine::Long:
	case CaretLine::Medium:
		ASSERT_GT(Editor().GetXOffset(), 0) << "the view is not scrolled to the caret";
		break;
	case CaretLine::Short:
		ASSERT_EQ(Editor().GetXOffset(), 0);
		break;
	case CaretLine::Bottom:
		ASSERT_GT(CaretY() + 2 * heightBefore, static_cast<Int32>(TextArea().bottom)) << "the caret is not on the bottom line";
		break;
	}

	MakeTheChange();
	ASSERT_EQ(Editor().GetCurrentPos(), caret);
	const Int32 widthAfter = CaretX() - Editor().PointXFromPosition(lineStart);
	if (c.caret == CaretLine::Bottom)
		ASSERT_GT(Editor().TextHeight(0), heightBefore) << "the lines are no higher";
	else
		ASSERT_GT(std::abs(widthAfter - widthBefore), c.caret == CaretLine::Short ? 5 : 40)
			<< "the change hardly measures the line otherwise";

	const Scintilla::PRectangle area = TextArea();
	const Int32 x = CaretX();
	const Int32 y = CaretY();
	EXPECT_GE(x, static_cast<Int32>(area.left));
	EXPECT_LT(x, static_cast<Int32>(area.right));
	EXPECT_GE(y, static_cast<Int32>(area.top));
	EXPECT_LE(y + Editor().TextHeight(0), static_cast<Int32>(area.bottom));
	EXPECT_TRUE(CaretBarPainted(x - 1, y)) << "no caret painted at " << x << ", " << y;

	// Scrolled only as far as the caret needs: when the unscrolled view shows it, not at all, so
	// that short lines stay in view; otherwise the caret keeps its column and the text before it
	// stays in view.
	const bool fits = area.left + widthAfter < area.right;
	ASSERT_EQ(fits, c.fitsAfter);
	if (fits) {
		EXPECT_EQ(Editor().GetXOffset(), 0);
		EXPECT_TRUE(InkAtLineStart(Editor().GetFirstVisibleLine(), 10)) << "the first line's start is out of view";
	} else {
		EXPECT_EQ(x, xBefore);
	}
}

INSTANTIATE_TEST_SUITE_P(Changes, RemeasuredView, ::testing::ValuesIn(CASES),
	[](const ::testing::TestParamInfo<RemeasureCase>& info) { return std::string(info.param.name); });

}  // namespace

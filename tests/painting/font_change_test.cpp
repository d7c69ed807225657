// A live editor switched between the monospaced and the proportional font: every surface made
// afterwards measures in the current font, not in the one an earlier surface measured.
#include <algorithm>
#include <memory>
#include <string>

#include "../editor/WidgetFixture.h"
#include "host/font.h"

using host::testing::HostTest;

namespace {

constexpr const char* WIDE_AND_NARROW = "WWWiii mmm";

struct FontStep {
	const char* name;
	const char* fontName;  // a custom font, or null for the default one
	bool monospace;
	Int32 zoom;
	const char* expectedFamily;
};

class FontChange : public HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		BaseContainer settings;
		settings.SetBool(SETTING_MONOSPACE_FONT, true);
		dialog = std::make_unique<WidgetDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 400, 200));
		dialog->edit.SetText(String(WIDE_AND_NARROW), false, false);
		Pump();
	}

	// The settings a step changes, applied to the live editor the way the custom GUI does.
	void Apply(const FontStep& step) {
		BaseContainer settings;
		settings.SetBool(SETTING_MONOSPACE_FONT, step.monospace);
		settings.SetInt32(SETTING_ZOOM_LEVEL, step.zoom);
		if (step.fontName)
			settings.SetString(SETTING_FONT_NAME, String(step.fontName));
		dialog->edit.UpdateSettings(settings);
		editor().StyleClearAll();  // the component lays its lines out again
		Pump();
	}

	CScintillaImpl& editor() { return dialog->edit.m_scintilla; }

	std::unique_ptr<WidgetDialog> dialog;
};

TEST_F(FontChange, EachSurfaceMeasuresInTheCurrentFont) {
	const FontStep steps[] = {
		{"proportional", nullptr, false, 0, "DejaVu Sans"},
		{"monospaced again", nullptr, true, 0, "DejaVu Sans Mono"},
		{"proportional again", nullptr, false, 0, "DejaVu Sans"},
	};
	for (const FontStep& step : steps) {
		SCOPED_TRACE(step.name);
		Apply(step);
		host::FontInfo expected;
		ASSERT_TRUE(host::FindFont(step.expectedFamily, &expected));
		const auto face = host::FontFace::Open(expected, static_cast<int>(dialog->edit.m_windowData.font_size));
		ASSERT_TRUE(face);
		const Int32 lineEnd = editor().GetLineEndPosition(0);
		EXPECT_EQ(editor().PointXFromPosition(lineEnd) - editor().PointXFromPosition(0), face->Width(WIDE_AND_NARROW));
		EXPECT_EQ(static_cast<Int32>(dialog->edit.m_windowData.text_height), face->Height());
	}
}

// Without buffered drawing the editor paints through its window's own surface, made once. Ten
// W's in the monospaced font, then a live switch to the proportional one ('cset' with 'mfon')
// and a typed W: the text must be painted in the font the editor now measures in, so that the
// caret, a selection and a click land where the text is drawn.
class UnbufferedMonospaceSwitch : public FontChange {
protected:
	// The rightmost column in the line's band that differs from the background at the area's
	// right edge (-1 when there is none).
	Int32 RightmostInk(Int32 left, Int32 top, Int32 height) {
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		const host::Canvas& canvas = Pixels();
		const Int32 right = box.x + box.w - 3;
		const host::Rgba background = canvas.PixelAt(right, top + height / 2);
		Int32 rightmost = -1;
		for (Int32 x = left; x < right; ++x)
			for (Int32 y = top; y < top + height; ++y)
				if (canvas.PixelAt(x, y) != background)
					rightmost = std::max(rightmost, x);
		return rightmost;
	}
};

TEST_F(UnbufferedMonospaceSwitch, CaretSelectionAndClicksAgreeWithTheDrawnText) {
	dialog->edit.SetText(String("WWWWWWWWWW"), false, false);
	editor().SetBufferedDraw(false);
	Pump();
	const host::Box box = host::AreaBox(dialog->edit.m_area);
	for (const FontStep& step : {FontStep{"proportional", nullptr, false, 0, "DejaVu Sans"},
			 FontStep{"monospaced again", nullptr, true, 0, "DejaVu Sans Mono"}}) {
		SCOPED_TRACE(step.name);
		Click(box.x + box.w - 10, box.y + 5);  // the focus, and the caret at the line's end
		// As the custom GUI applies 'cset' with 'mfon': no other setting changes.
		BaseContainer settings;
		settings.SetBool(SETTING_MONOSPACE_FONT, step.monospace);
		dialog->edit.UpdateSettings(settings);
		Type("W");
		const std::string typed = Utf8(dialog->edit.GetText());
		const Int32 length = static_cast<Int32>(typed.size());

		host::FontInfo expected;
		ASSERT_TRUE(host::FindFont(step.expectedFamily, &expected));
		const auto face = host::FontFace::Open(expected, static_cast<int>(dialog->edit.m_windowData.font_size));
		ASSERT_TRUE(face);
		const Int32 top = box.y + editor().PointYFromPosition(0);
		const Int32 height = editor().TextHeight(0);
		const Int32 start = box.x + editor().PointXFromPosition(0);
		const Int32 end = box.x + editor().PointXFromPosition(length);
		ASSERT_EQ(end - start, face->Width(typed));
		ASSERT_EQ(editor().GetCurrentPos(), length);

		// The caret, at the line's end, stands right after the last W drawn.
		const Int32 inkWithCaret = RightmostInk(start, top, height);
		Key(KEY_HOME);  // the caret out of the way of the text's end
		const Int32 textEnd = RightmostInk(start + 2, top, height) + 1;
		EXPECT_NEAR(textEnd, end, 2) << "the text is drawn " << textEnd - start << " px wide";
		EXPECT_NEAR(inkWithCaret + 1, textEnd, 3);

		// A selection of the whole line covers the drawn text and no more: along the line's top
		// row (above the glyphs) its colour ends with the text.
		editor().SetSel(0, length);
		dialog->edit.Redraw();  // as the custom GUI's 'rdrw' does after a selection sent to the editor
		Pump();
		const host::Canvas& canvas = Pixels();
		const host::Rgba background = canvas.PixelAt(box.x + box.w - 3, top);
		Int32 selectionEnd = start;
		while (selectionEnd < box.x + box.w - 3 && canvas.PixelAt(selectionEnd, top) != background)
			++selectionEnd;
		EXPECT_NEAR(selectionEnd, textEnd, 2);

		// A click on the left part of the sixth W drawn puts the caret before it; one just past
		// the drawn text puts it at the line's end.
		const Int32 drawnW = (textEnd - start) / length;
		Click(start + 5 * drawnW + drawnW / 4, top + height / 2);
		EXPECT_EQ(editor().GetCurrentPos(), 5);
		Click(textEnd + 2, top + height / 2);
		EXPECT_EQ(editor().GetCurrentPos(), length);
	}
}

}  // namespace

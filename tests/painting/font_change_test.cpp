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

// Without buffered drawing the editor paints through its window's own surface, made once: after
// a live switch of the monospaced font ('cset' with 'mfon') the text is painted in the font the
// editor now measures in, and ends where the caret is.
TEST_F(FontChange, UnbufferedPaintingFollowsAMonospaceSwitch) {
	editor().SetBufferedDraw(false);
	Pump();
	const host::Box area = host::AreaBox(dialog->edit.m_area);
	Click(area.x + area.w - 10, area.y + 5);  // focus, the caret at the line's end
	for (const FontStep& step : {FontStep{"proportional", nullptr, false, 0, "DejaVu Sans"},
			 FontStep{"monospaced again", nullptr, true, 0, "DejaVu Sans Mono"}}) {
		SCOPED_TRACE(step.name);
		// As the custom GUI applies 'cset' with 'mfon': no other setting changes.
		BaseContainer settings;
		settings.SetBool(SETTING_MONOSPACE_FONT, step.monospace);
		dialog->edit.UpdateSettings(settings);
		Type("m");  // the line is laid out and painted again
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		const Int32 top = box.y + editor().PointYFromPosition(0);
		const Int32 height = editor().TextHeight(0);
		const Int32 start = box.x + editor().PointXFromPosition(0);
		const Int32 caret = box.x + editor().PointXFromPosition(editor().GetCurrentPos());
		const host::Canvas& canvas = Pixels();
		const host::Rgba background = canvas.PixelAt(box.x + box.w - 3, top + height / 2);
		Int32 rightmostInk = -1;
		for (Int32 x = start; x < box.x + box.w - 3; ++x)
			for (Int32 y = top; y < top + height; ++y)
				if (x != caret && canvas.PixelAt(x, y) != background)
					rightmostInk = std::max(rightmostInk, x);
		// The painted text is as wide as the font draws it, and ends where the editor puts the
		// caret (clicks and selections go by the same positions).
		host::FontInfo expected;
		ASSERT_TRUE(host::FindFont(step.expectedFamily, &expected));
		const auto face = host::FontFace::Open(expected, static_cast<int>(dialog->edit.m_windowData.font_size));
		ASSERT_TRUE(face);
		const std::string typed = Utf8(dialog->edit.GetText());
		EXPECT_NEAR(rightmostInk + 1 - start, face->Width(typed), 3);
		EXPECT_NEAR(rightmostInk + 1, caret, 3);
	}
}

}  // namespace

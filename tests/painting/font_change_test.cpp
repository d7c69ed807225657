// A live editor switched between the monospaced and the proportional font: every surface made
// afterwards measures in the current font, not in the one an earlier surface measured.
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

}  // namespace

// The custom message's 'cset' on a live editor: the keys it carries take effect, the keys it
// leaves out keep what the editor had.
#include "ShellFixture.h"

namespace {

class SettingsMessageTest : public ShellTest {
protected:
	// Wraps the settings in an MSG_SCINTILLAGUI container under the SCINTILLAGUI_APPLY_SETTINGS
	// command and returns what the GUI's Message answers; every call in this test expects 0.
	Int32 ApplySettings(iScintillaGui& gui, const BaseContainer& settings) {
		BaseContainer message(MSG_SCINTILLAGUI);
		message.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_APPLY_SETTINGS);
		message.SetContainer(SCINTILLAGUI_SETTINGS, settings);
		BaseContainer answer;
		return gui.Message(message, answer);
	}
};

TEST_F(SettingsMessageTest, KeysLeftOutKeepTheirValues) {
	auto dialog = OpenParameter({{"LANGUAGE", LanguageIndex(2)}, {"LINE_NUMBER", "1"}, {"HIDE_FOLD", "1"},
		{"READONLY", "1"}, {"MONOSPACE_FONT", "1"}, {"AUTO_COMPILE_AUTO_ACTIVE", "4"}}, "text");
	ASSERT_NE(dialog, nullptr);
	iScintillaGui& gui = *GuiOf(*dialog);
	ScintillaC4D& control = gui.m_edit.m_scintilla.editor;
	// Checks the four settings that no message below carries, all as they were set at opening;
	// step names the message that broke one of them.
	const auto unchanged = [&](const char* step) {
		EXPECT_TRUE(control.HasFlag(SCIFLAG_HIDE_FOLD)) << step;
		EXPECT_EQ(control.m_monospace, 1) << step;
		EXPECT_EQ(control.m_autoCompleteMinChars, 4) << step;
		EXPECT_NE(gui.m_edit.m_state & CODEEDIT_KEEP_SELECTION, 0) << step;
	};

	BaseContainer zoom;
	zoom.SetInt32(SETTING_ZOOM_LEVEL, 5);
	EXPECT_EQ(ApplySettings(gui, zoom), 0);
	EXPECT_EQ(gui.m_edit.m_scintilla.GetZoom(), 5);
	// The language and line numbers from opening survive a message that carries only the zoom.
	EXPECT_EQ(control.m_language, 2);
	EXPECT_TRUE(control.HasFlag(SCIFLAG_LINE_NUMBERS));
	unchanged("zoom alone");

	BaseContainer languageAndNumbers;
	languageAndNumbers.SetInt32(SETTING_LANGUAGE, 1);
	languageAndNumbers.SetInt32(SETTING_LINE_NUMBER, 0);
	EXPECT_EQ(ApplySettings(gui, languageAndNumbers), 0);
	// A SETTING_LANGUAGE of 1 reads back as 3 in m_language, so the message and the control number
	// languages differently.
	EXPECT_EQ(control.m_language, 3);
	EXPECT_FALSE(control.HasFlag(SCIFLAG_LINE_NUMBERS));
	EXPECT_EQ(gui.m_edit.m_scintilla.GetZoom(), 5);
	unchanged("language and line numbers");

	// An empty container changes nothing and still answers 0.
	EXPECT_EQ(ApplySettings(gui, BaseContainer()), 0);
	EXPECT_EQ(control.m_language, 3);
	unchanged("nothing");
	CloseParameter(*dialog);
}

}  // namespace

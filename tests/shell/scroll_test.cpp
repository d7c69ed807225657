// The scroll road between the editor and the custom GUI's scroll group, both ways, and the
// horizontal position reported on the console at debug level 1.
#include <string>

#include "ShellFixture.h"

namespace {

std::string Lines(int count) {
	std::string text;
	for (int i = 0; i < count; ++i)
		text += "line " + std::to_string(i) + "\n";
	return text;
}

class ScrollTest : public OpenParameterTest {
protected:
	iScintillaGui& Open(const host::DescriptionKeywords& keywords) {
		dialog = OpenParameter(keywords, Lines(300));
		EXPECT_NE(dialog, nullptr);
		return *GuiOf(*dialog);
	}
};

TEST_F(ScrollTest, TheScrollGroupFollowsTheEditorAndMovesIt) {
	iScintillaGui& gui = Open({});
	CScintillaImpl& editor = gui.m_edit.m_scintilla;
	const Int32 lineHeight = editor.TextHeight(0);
	ASSERT_GT(lineHeight, 0);
	const host::Gadget* group = host::FindGadget(gui, IDC_SCINTILLA_SCROLLGROUP);
	ASSERT_NE(group, nullptr);
	// The scroll area is as tall as the whole text (301 lines with the last, empty one).
	const host::Gadget* area = host::FindGadget(gui, IDC_SCINTILLA_SCROLLAREA);
	ASSERT_NE(area, nullptr);
	EXPECT_EQ(area->box.h, 301 * lineHeight);
	EXPECT_GE(group->contentH, area->box.h);

	Send(editor, SCI_SETFIRSTVISIBLELINE, 40);
	Pump();
	EXPECT_EQ(group->offsetY, 40 * lineHeight);

	ASSERT_TRUE(host::ScrollGroupTo(*dialog, IDC_SCINTILLA_SCROLLGROUP, 0, 100 * lineHeight + lineHeight / 2));
	Pump();
	EXPECT_EQ(editor.GetFirstVisibleLine(), 100);
}

TEST_F(ScrollTest, HorizontalPositionsAreOnTheConsoleFromDebugLevelOne) {
	for (const char* level : {"0", "1"}) {
		iScintillaGui& gui = Open({{"DEBUG_MODE", level}});
		ClearConsole();
		BaseContainer report(SCIREPORT_HORIZONTAL_POS);
		report.SetInt32(0, 37);
		BaseContainer answer;
		EXPECT_EQ(gui.Message(report, answer), 1);
		if (std::string(level) == "1")
			EXPECT_EQ(Console(), std::vector<std::string>{" HorizontalScrollPos  37"});
		else
			EXPECT_TRUE(Console().empty());
		CloseParameter(*dialog);
		dialog.reset();
	}
}

}  // namespace

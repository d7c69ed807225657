// The shared dialog's life: made on the first request, pointed at the editor that asks or gains
// the focus, detached when its target goes, released after its window is destroyed (never
// inside its own handling) or at plugin end. Run under the sanitizers, these are the
// use-after-free checks of every way the window and its target can go.
#include "FindDialogFixture.h"

void PluginEnd();

namespace {

TEST_F(FindDialogTest, EachWayOfClosingReleasesTheDialogAfterItsWindow) {
	for (const char* closing : {"Escape", "CloseCommand", "WindowCloseButton"}) {
		Open();
		Fill(SRD_FIND_FIELD, closing);
		const std::string name = closing;
		if (name == "Escape") {
			Key(KEY_ESC);
		} else if (name == "CloseCommand") {
			Dialog().Command(SRD_CLOSE, BaseContainer());
			Pump();
		} else {
			ASSERT_TRUE(host::RequestClose(Dialog()));
			Pump();
		}
		EXPECT_EQ(g_searchReplaceDialog, nullptr) << name;
		EXPECT_EQ(Prefs().GetString(FINDREPLACE_FIND_TEXT).ToUtf8(), name);
		EXPECT_EQ(host::OpenWindows().size(), 1u) << name;
	}
	// The next request makes a new dialog on the saved state.
	ASSERT_NE(Open(), nullptr);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "WindowCloseButton");
}

TEST_F(FindDialogTest, PluginEndWithTheWindowOpenFreesTheDialog) {
	Open(1);
	Fill(SRD_FIND_FIELD, "open");
	PluginEnd();
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
	EXPECT_EQ(host::OpenWindows().size(), 1u);
	// The target lives on and can ask for a new dialog.
	ASSERT_NE(Open(), nullptr);
}

TEST_F(FindDialogTest, PluginEndAfterTheWindowClosedFreesTheClosedDialog) {
	Open();
	Key(KEY_ESC);
	ASSERT_EQ(g_searchReplaceDialog, nullptr);
	// The closed dialog is freed here: the sanitizers report it otherwise.
	EXPECT_EQ(FreeSearchReplaceDialog(), 0);
}

TEST_F(FindDialogTest, ATargetDestroyedWhileOpenDisablesTheDialogUntilAnEditorGainsTheFocus) {
	TargetDialog* other = OpenTarget("other text");
	Show(*target, "foo foo");
	Open(0);
	ASSERT_TRUE(Enabled(SRD_FIND_NEXT));
	ASSERT_EQ(Dialog().m_parent, &target->Editor());

	// Another editor going away leaves the target alone.
	TargetDialog* third = OpenTarget("third");
	third->Close();
	Pump();
	targets.pop_back();
	EXPECT_EQ(Dialog().m_parent, &target->Editor());

	target->Close();
	Pump();
	targets.erase(targets.begin());
	target = nullptr;
	EXPECT_EQ(Dialog().m_parent, nullptr);
	EXPECT_EQ(Dialog().m_parentDialog, nullptr);
	EXPECT_FALSE(Enabled(SRD_GROUP_DIALOG));
	EXPECT_FALSE(Enabled(SRD_FIND_NEXT));
	// Commands that need a target do nothing.
	Fill(SRD_FIND_FIELD, "foo");
	Dialog().Command(SRD_FIND_NEXT, BaseContainer());
	EXPECT_EQ(Status(), "");

	// The other editor gains the focus: it becomes the target.
	host::ActivateWindow(other);
	const host::Box box = host::AreaBox(other->edit.m_area);
	Click(box.x + 10, box.y + 10);
	EXPECT_EQ(Dialog().m_parent, &other->Editor());
	EXPECT_EQ(Dialog().m_parentDialog, other);
	EXPECT_TRUE(Enabled(SRD_FIND_NEXT));
	Fill(SRD_FIND_FIELD, "text");
	Dialog().Command(SRD_FIND_NEXT, BaseContainer());
	EXPECT_EQ(Selected(*other), "text");
	EXPECT_EQ(other->redrawReports.size(), 1u);
}

TEST_F(FindDialogTest, TheFieldsNeverRetargetTheDialog) {
	Open();
	Press(SRD_FIND_FIELD);
	Press(SRD_REPLACE_FIELD);
	EXPECT_EQ(Dialog().m_parent, &target->Editor());
	// Nor do they open it: minimal-mode editors ignore the request (which would switch the
	// dialog to replace mode and point it at the field).
	Dialog().m_findEdit.m_scintilla.editor.OpenSearchReplaceDialog(1);
	Pump();
	EXPECT_EQ(Dialog().m_parent, &target->Editor());
	EXPECT_EQ(Dialog().m_mode, 0);
	EXPECT_TRUE(Hidden(SRD_REPLACE_FIELD));
}

TEST_F(FindDialogTest, CtrlFAndCtrlHInAnEditorOpenTheDialogInTheirMode) {
	const host::Box box = host::AreaBox(target->edit.m_area);
	Click(box.x + 100, box.y + 10);  // the editor takes the keyboard focus
	Show(*target, "find me", 0, 4);
	Key('F', host::QUALIFIER_CTRL);
	ASSERT_NE(g_searchReplaceDialog, nullptr);
	EXPECT_EQ(Dialog().m_mode, 0);
	EXPECT_EQ(FieldText(SRD_FIND_FIELD), "find");
	EXPECT_EQ(host::ActiveWindow(), &Dialog());
	host::ActivateWindow(target);
	Key('H', host::QUALIFIER_CTRL);
	EXPECT_EQ(Dialog().m_mode, 1);
	EXPECT_FALSE(Hidden(SRD_REPLACE_FIELD));
}

TEST_F(FindDialogTest, TheContextMenusFindAndReplaceOpenTheDialogInTheirMode) {
	const host::Box box = host::AreaBox(target->edit.m_area);
	host::QueuePopupAnswer(900021);
	RightClick(box.x + 100, box.y + 10);
	ASSERT_NE(g_searchReplaceDialog, nullptr);
	EXPECT_EQ(Dialog().m_mode, 1);
	host::ActivateWindow(target);
	host::QueuePopupAnswer(900020);
	RightClick(box.x + 100, box.y + 10);
	EXPECT_EQ(Dialog().m_mode, 0);
	EXPECT_TRUE(Hidden(SRD_REPLACE_FIELD));
}

TEST_F(FindDialogTest, ADialogThatCannotBeMadeLeavesNothingBehind) {
	host::FailAllocationAfter(1);
	target->Editor().editor.OpenSearchReplaceDialog(0);
	Pump();
	EXPECT_EQ(g_searchReplaceDialog, nullptr);
	EXPECT_EQ(host::OpenWindows().size(), targets.size());
	host::FailAllocationAfter(0);
	EXPECT_NE(Open(), nullptr);
}

}  // namespace

// The completion list with awkward contents and lifetimes: rows of an earlier list, type
// numbers that are not numbers, items that are not UTF-8, an empty list, many openings and
// an editor that goes away while its list is shown.
#include <memory>
#include <string>
#include <vector>

#include "host/description.h"
#include "host/world.h"

#include "PopupFixture.h"
#include "ScintillaGUI.h"

// Declared here so the lifetime fixture can pass the plugin's entry point to host::LoadPlugin.
extern "C" Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3);

namespace {

// Passed to PopupAction. Every use below expects the list to close and the editor text to stay
// unchanged.
constexpr Int32 ACTION_CANCEL = 2;

// The same steps run twice. In one round the three-row list is cancelled before the one-row list
// opens. In the other the second list opens straight over the first. A stale row would show up
// either way.
TEST_F(PopupTest, AShorterListShowsNoRowOfTheListBefore) {
	for (const bool cancelFirst : {true, false}) {
		SCOPED_TRACE(cancelFirst ? "cancelled first" : "shown over the first");
		// Clears the "x" inserted by the previous round so each round's Tab is checked against an
		// empty document.
		editor.SetText("");
		// The empty item leaves a gap in the row ids of the first list.
		ShowList(0, "alpha  gamma delta");
		EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "gamma", "delta"}));
		if (cancelFirst)
			PopupAction(ACTION_CANCEL);

		// A one-item list must replace all three earlier rows. Tab then inserts that item and ends
		// the list.
		ShowList(0, "x");
		ASSERT_TRUE(PopupShown());
		EXPECT_EQ(Rows(), std::vector<std::string>{"x"});
		Type("\t");
		EXPECT_EQ(EditorText(editor), "x");
		EXPECT_FALSE(PopupShown());
	}
}

// Parses the part after '?'. An empty part gives 0. A plain decimal up to 2147483647 gives its
// value. A sign, a non-digit, or a value above 2147483647 gives -1. The item text stays "beta" in
// every case.
TEST(ListItemTypes, OnlyDecimalNumbersThatFitAreTypes) {
	struct Case {
		const char* list;
		Int32 type;
	};
	const std::vector<Case> cases = {
		{"beta?2", 2},
		{"beta?2147483647", 2147483647},
		{"beta?", 0},
		{"beta?x", -1},
		{"beta?2x", -1},
		{"beta?-3", -1},
		{"beta?2147483648", -1},
		{"beta?99999999999999999999", -1},
	};
	for (const Case& c : cases) {
		// A fresh store for each case, so no item from an earlier case is counted.
		ListItemStore store;
		// Space separates items and '?' separates an item from its type number.
		store.SetList(c.list, ' ', '?');
		ASSERT_EQ(store.Count(), 1) << c.list;
		EXPECT_EQ(store.At(0)->text, "beta") << c.list;
		EXPECT_EQ(store.At(0)->type, c.type) << c.list;
	}
}

// A type number that fails to parse affects only the type: both words still show, and Tab inserts
// the first.
TEST_F(PopupTest, ItemsWithBadTypeNumbersStillComplete) {
	ShowList(0, "alpha?12345678901234567890 beta?x");
	EXPECT_EQ(Rows(), (std::vector<std::string>{"alpha", "beta"}));
	Type("\t");
	EXPECT_EQ(EditorText(editor), "alpha");
}

TEST_F(PopupTest, AnItemThatIsNotUtf8ShowsAsItsBytes) {
	// The item's bytes are not valid UTF-8. The row still shows, as the bytes in the expectation,
	// and cancelling still ends completion in the editor.
	ShowList(0, "caf\xE9 tea");
	EXPECT_EQ(Rows(), (std::vector<std::string>{"caf\xC3\xA9", "tea"}));
	EXPECT_TRUE(PopupShown());
	PopupAction(ACTION_CANCEL);
	EXPECT_FALSE(editor.AutoCActive());
}

TEST_F(PopupTest, AnEmptyListOpensWithNoRowAndEndsCleanly) {
	editor.SetText("ab");
	editor.GotoPos(2);
	// An empty string still opens the pop-up, with no rows.
	ShowList(0, "");
	ASSERT_TRUE(PopupShown());
	EXPECT_TRUE(Rows().empty());
	// With no items to measure, the list view's initial width is still expected to be 40.
	EXPECT_EQ(Popup().m_listView.GetGadget()->initW, 40);

	// Tab with no row to accept leaves "ab" as it was and ends completion.
	Type("\t");
	EXPECT_EQ(EditorText(editor), "ab");
	EXPECT_FALSE(editor.AutoCActive());
	EXPECT_FALSE(PopupShown());

	// A second empty list ends the same way through the cancel action.
	ShowList(0, "");
	PopupAction(ACTION_CANCEL);
	EXPECT_FALSE(editor.AutoCActive());
	EXPECT_FALSE(PopupShown());
}

// Sixty rounds pick the list by round parity and the ending by round modulo 3, so all six pairings
// recur every six rounds.
TEST_F(PopupTest, OpeningAndEndingManyTimesLeavesOnlyTheEditorsWindow) {
	for (int round = 0; round < 60; ++round) {
		editor.SetText("");
		ShowList(0, round % 2 ? "alpha beta gamma" : "one two three four five");
		ASSERT_TRUE(PopupShown()) << round;
		switch (round % 3) {
		case 0:
			PopupAction(ACTION_CANCEL);
			break;
		case 1:
			Key(KEY_ESC);
			break;
		default:
			Type("\t");
			break;
		}
		ASSERT_FALSE(editor.AutoCActive()) << round;
		// Compared with the exact window list: a pop-up left open would make it longer.
		ASSERT_EQ(host::OpenWindows(), std::vector<GeDialog*>{&dialog}) << round;
	}
}

TEST_F(PopupTest, AListWithoutAnEditorWindowOpensWhereItWasAndIgnoresInput) {
	ListBoxC4D list;
	Scintilla::Window nowhere;
	ClearConsole();
	// The default-constructed window gives the list no editor. Create is expected to print " !!! "
	// and carry on.
	list.Create(nowhere, 0, Scintilla::Point(30, 40), 12, true, 0);
	EXPECT_EQ(Console(), std::vector<std::string>{" !!! "});
	list.SetList("alpha beta", ' ', '?');
	list.Show(true);
	ASSERT_TRUE(list.Popup().IsOpen());
	// The box is expected at 0,0, not at the 30,40 passed to Create.
	const host::Box box = host::WindowBox(list.Popup());
	EXPECT_EQ(box.x, 0);
	EXPECT_EQ(box.y, 0);

	// Keys, OK and a double click have no editor to go to.
	Type("a\t");
	BaseContainer ok(BFM_ACTION);
	ok.SetInt32(BFM_ACTION_ID, 1);
	BaseContainer result;
	// OK (action id 1) is left unhandled, so Message answers false.
	EXPECT_FALSE(list.Popup().Message(ok, result));
	BaseContainer doubleClick(BFM_ACTION);
	doubleClick.SetInt32(BFM_ACTION_ID, LIST_VIEW_ID);
	doubleClick.SetInt32(BFM_ACTION_VALUE, LV_SIMPLE_DOUBLECLICK);
	doubleClick.SetInt32(LV_SIMPLE_ITEM_ID, 1);
	// The double click on row 1 still moves the list's selection, but nothing is inserted.
	list.Popup().Message(doubleClick, result);
	EXPECT_EQ(list.GetSelection(), 1);
	EXPECT_EQ(EditorText(editor), "");

	list.Destroy();
	// The pump lets the host finish closing the pop-up before IsOpen is checked.
	Pump();
	EXPECT_FALSE(list.Popup().IsOpen());
}

// The plugin's editor in the host's attribute view, which frees the editor with its GUI.
class PopupLifetimeTest : public host::testing::HostTest {
protected:
	// Id of the description parameter that shows the Scintilla custom GUI in the view.
	static constexpr Int32 PARAMETER_ID = 1000;

	void SetUp() override {
		HostTest::SetUp();
		// The plugin must load, answering 1, before the view builds its custom GUI. The view opens
		// at 400 by 200 with the text "x = ".
		ASSERT_EQ(host::LoadPlugin(c4d_main, host::DefaultPluginPath()), 1);
		view = std::make_unique<host::DescriptionDialog>(CUSTOMGUI_SCINTILLA, PARAMETER_ID,
			host::DescriptionKeywords{}, String("x = "));
		ASSERT_TRUE(OpenSized(*view, 400, 200));
		ASSERT_NE(view->Gui(), nullptr);
	}

	void TearDown() override {
		// The view goes first, so the GUI it owns is freed while the plugin's code is still
		// loaded.
		view.reset();
		host::UnloadPlugin();
		HostTest::TearDown();
	}

	// Shows a list in the view's editor and answers its pop-up's window.
	GeDialog* ShowListInView() {
		// The cast relies on the view's GUI being the plugin's iScintillaGui.
		CScintillaImpl& editor = static_cast<iScintillaGui*>(view->Gui())->m_edit.m_scintilla;
		// The caret moves to the end, so the list opens after "x = ".
		editor.GotoPos(editor.GetLength());
		editor.AutoCShow(0, "alpha beta");
		Pump();
		GeDialog* popup = host::ActiveWindow();
		// If the view is still the active window, no pop-up opened and nullptr is answered.
		return popup != view.get() ? popup : nullptr;
	}

	// Compares pointers only and never dereferences them, so a freed pop-up's address can still be
	// checked.
	bool IsOpenWindow(const GeDialog* window) {
		for (GeDialog* open : host::OpenWindows())
			if (open == window)
				return true;
		return false;
	}

	std::unique_ptr<host::DescriptionDialog> view;
};

TEST_F(PopupLifetimeTest, FreeingTheEditorClosesItsPopUp) {
	GeDialog* popup = ShowListInView();
	ASSERT_NE(popup, nullptr);
	// Frees the editor while its list is shown. The pop-up must go too, leaving the view as the
	// only and active window.
	view->FreeGui();
	Pump();
	EXPECT_FALSE(IsOpenWindow(popup));
	EXPECT_EQ(host::OpenWindows(), std::vector<GeDialog*>{view.get()});
	EXPECT_EQ(host::ActiveWindow(), view.get());
	Key(KEY_DOWN);  // keys reach no freed editor
}

TEST_F(PopupLifetimeTest, ClosingTheViewWhileTheListIsShownFreesEverything) {
	GeDialog* popup = ShowListInView();
	ASSERT_NE(popup, nullptr);
	// Close alone must free the GUI and close the pop-up before the view object itself is reset.
	EXPECT_TRUE(view->Close());
	Pump();
	EXPECT_EQ(view->Gui(), nullptr);
	EXPECT_TRUE(host::OpenWindows().empty());
	view.reset();
	Pump();
}

}  // namespace

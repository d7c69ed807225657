// An editor in a host dialog with its completion list at hand: the list box the editor
// made, its pop-up, the rows the pop-up shows and where they are in its window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/font.h"
#include "host/gui.h"

#include "ListBoxC4D.h"
#include "../editor_control/EditorHostFixture.h"

class PopupTest : public host::testing::HostTest {
protected:
	static constexpr Int32 LIST_VIEW_ID = 5003;
	static constexpr Int32 NAME_COLUMN = FourCC("name");

	void SetUp() override {
		HostTest::SetUp();
		ASSERT_TRUE(OpenSized(dialog, 400, 200));
		Click(20, 10);  // the editor takes the keyboard focus
	}

	ListBoxC4D& List() { return *static_cast<ListBoxC4D*>(editor.editor.AutoCompleteList().lb); }
	ListBoxDialog& Popup() { return List().Popup(); }
	bool PopupShown() { return Popup().IsOpen(); }

	// Starts a completion list for the `entered` characters before the caret, as the
	// editor's completion does, and lets the host settle.
	void ShowList(Int32 entered, const char* words) {
		editor.AutoCShow(entered, words);
		Pump();
	}

	// The host's OK (1) or cancel (2) command reaching the pop-up.
	Int32 PopupAction(Int32 id) {
		BaseContainer action(BFM_ACTION);
		action.SetInt32(BFM_ACTION_ID, id);
		BaseContainer result;
		const Int32 answer = Popup().Message(action, result);
		Pump();
		return answer;
	}

	// The texts of the rows the pop-up's list shows, in order.
	std::vector<std::string> Rows() {
		std::vector<std::string> rows;
		BaseContainer data;
		for (Int32 line = 0; Popup().m_listView.GetItemLine(line, nullptr, &data); ++line)
			rows.push_back(data.GetString(NAME_COLUMN).ToUtf8());
		return rows;
	}

	host::Box ListArea() { return Popup().m_listView.GetGadget()->box; }

	// Window coordinates of the middle of the row shown at `line` of the pop-up's list.
	std::pair<Int32, Int32> RowPoint(Int32 line) {
		const host::Box box = ListArea();
		const Int32 row = RowHeight();
		const Int32 shownLine = line - Popup().m_listView.FirstVisibleLine();
		return {box.x + 10, box.y + 1 + shownLine * row + row / 2};
	}

	static Int32 RowHeight() {
		return host::FontFace::Open(host::DefaultFont(host::DefaultFontKind::Sans), 12)->Height() + 2;
	}

	EditorHostDialog dialog;
	CScintillaImpl& editor = dialog.wrapper;
};

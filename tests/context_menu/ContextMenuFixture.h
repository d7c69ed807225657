// A code-edit widget in a host dialog, set up for one language the way the custom GUI sets it
// up; the context menu opens by a right-click in the editor area and its answer comes from the
// stand-in's popup queue, with the loop pumped after every event as the host does.
#pragma once

#include <string>
#include <vector>

#include "../editor/WidgetFixture.h"
#include "host/coffee.h"
#include "host/gui.h"
#include "host/world.h"

#include "SciLexer.h"
#include "ScintillaImpl.h"

// Indexes of the 'lang' setting, as the custom GUI offers them.
enum LanguageIndex : Int32 {
	INDEX_TEXT = 0,
	INDEX_CPP = 1,
	INDEX_COFFEE = 2,
	INDEX_PYTHON = 3,
	INDEX_HTML = 4,
	INDEX_SEEXPR = 5,
	INDEX_ERRORLIST = 6,
	INDEX_REGEXP = 7,
	INDEX_LUA = 8,
};

class ContextMenuTest : public host::testing::HostTest {
protected:
	void OpenEditor(Int32 languageIndex, bool minimal = false, bool lineNumbers = false) {
		BaseContainer settings;
		settings.SetInt32(SETTING_LANGUAGE, languageIndex);
		settings.SetBool(SETTING_MINIMAL_MODE, minimal);
		settings.SetBool(SETTING_LINE_NUMBER, lineNumbers);
		dialog = std::make_unique<WidgetDialog>(settings);
		ASSERT_TRUE(OpenSized(*dialog, 500, 300));
	}

	void TearDown() override {
		if (dialog)
			dialog->Close();
		Pump();
		HostTest::TearDown();
	}

	CScintillaImpl& Editor() { return dialog->edit.m_scintilla; }
	ScintillaC4D& Control() { return Editor().editor; }

	// Replaces the text, styled, with nothing to undo, selects from `anchor` to `caret` and
	// paints.
	void Show(const std::string& text, Int32 anchor = -1, Int32 caret = -1) {
		Editor().SetText(text.c_str());
		Editor().Colourise(0, -1);
		Editor().EmptyUndoBuffer();
		if (anchor >= 0)
			Editor().SetSel(anchor, caret);
		Pump();
	}

	std::string Text() {
		const Int32 length = Editor().GetLength();
		std::string text(static_cast<size_t>(length) + 1, '\0');
		Editor().GetText(length + 1, &text[0]);
		text.resize(static_cast<size_t>(length));
		return text;
	}

	// Where a right-click lands in the window: well inside the editor area.
	std::pair<Int32, Int32> ClickPoint() {
		const host::Box box = host::AreaBox(dialog->edit.m_area);
		return {box.x + box.w / 2, box.y + box.h / 2};
	}

	// Right-clicks the editor with the chosen label queued (empty: the menu is cancelled) and
	// answers the menu that was shown.
	BaseContainer ChooseFromMenu(const std::string& label) {
		if (label.empty())
			host::QueueCancel(host::ModalKind::PopupMenu);
		else
			host::QueuePopupAnswerByLabel(String(label.c_str()));
		const size_t before = host::ModalRecords().size();
		const auto [x, y] = ClickPoint();
		RightClick(x, y);
		const host::ModalRecord* shown = MenuRecordAfter(before);
		EXPECT_NE(shown, nullptr) << "no popup menu for '" << label << "'";
		if (!shown)
			return BaseContainer();
		EXPECT_EQ(shown->accepted, !label.empty()) << "'" << label << "' was not an enabled entry";
		return shown->menu;
	}

	// The first popup record from index `from` on.
	static const host::ModalRecord* MenuRecordAfter(size_t from) {
		const auto& records = host::ModalRecords();
		for (size_t i = from; i < records.size(); ++i)
			if (records[i].kind == host::ModalKind::PopupMenu)
				return &records[i];
		return nullptr;
	}

	// The records of one kind of modal request, in order.
	static std::vector<host::ModalRecord> Records(host::ModalKind kind) {
		std::vector<host::ModalRecord> found;
		for (const host::ModalRecord& record : host::ModalRecords())
			if (record.kind == kind)
				found.push_back(record);
		return found;
	}

	std::unique_ptr<WidgetDialog> dialog;
};

// The ids of a menu container in container order.
inline std::vector<Int32> MenuIds(const BaseContainer& menu) {
	std::vector<Int32> ids;
	for (Int32 i = 0; menu.GetIndexId(i) != NOTOK; ++i)
		ids.push_back(menu.GetIndexId(i));
	return ids;
}

// The view state the editor answers to 'layG' comes back under 'slda' when the host makes a
// new editor for the same parameter: closing and reopening its description dialog.
#include <string>

#include "ShellFixture.h"

#include "SciLexer.h"

namespace {

// The host saves the view state per parameter ID; PARAMETER + 1 stands for a different parameter
// that must get none of it.
constexpr Int32 PARAMETER = 4711;
constexpr Int32 SCROLL_GROUP = 5005;
// The initial height of SCROLL_GROUP while the editor is expanded; minimized, it is 64.
constexpr Int32 EXPANDED_HEIGHT = 442;

std::string ManyLines(int count) {
	std::string text;
	for (int i = 0; i < count; ++i)
		text += "value_" + std::to_string(i) + " = " + std::to_string(i * 7) + "  # line\n";
	return text;
}

class ViewStateTest : public ShellTest {
protected:
	// Language index 3 and zoom 2 are what an editor shows when no view state applies: SCLEX_CPP
	// and zoom 2 in AnotherParameterGetsNoViewState.
	const host::DescriptionKeywords keywords = {{"LANGUAGE", LanguageIndex(3)}, {"ZOOM_LEVEL", "2"}};
	const std::string text = ManyLines(300);
};

TEST_F(ViewStateTest, ANewEditorForTheParameterHasTheViewOfTheOldOne) {
	// Read before the theme changes, so the restored style can be compared with the colour from
	// when the view was saved.
	const UInt32 oldCommentColour = HostColour(1154);
	{
		auto dialog = OpenParameter(keywords, text, 600, 400, PARAMETER);
		ASSERT_NE(dialog, nullptr);
		iScintillaGui* gui = GuiOf(*dialog);
		CodeEditC4D& edit = gui->m_edit;
		edit.SetLanguage(2);
		BaseContainer sede(MSG_SCINTILLAGUI);
		sede.SetInt32(SCINTILLAGUI_COMMAND, SCINTILLAGUI_SEND_EDITOR_MESSAGE);
		sede.SetInt32(SCINTILLAGUI_SEDE_MESSAGE, SCI_SETZOOM);
		// The editor message's wParam travels as a void pointer, so the integer 40 is cast through
		// uptr_t.
		sede.SetVoid(SCINTILLAGUI_SEDE_WPARAM, reinterpret_cast<void*>(static_cast<uptr_t>(40)));
		BaseContainer answer;
		gui->Message(sede, answer);
		edit.m_scintilla.SetWrapMode(SC_WRAP_WORD);
		const Int32 selectionStart = edit.m_scintilla.PositionFromLine(250) + 2;
		edit.m_scintilla.SetSelection(selectionStart, selectionStart + 5);
		gui->LayoutModeChanged();
		Pump();
		ASSERT_GT(edit.m_scintilla.GetFirstVisibleLine(), 100);
		CloseParameter(*dialog);
	}
	// The view is saved under the custom GUI's ID together with the parameter ID, and the
	// container has ID 1.
	const BaseContainer* saved = host::SavedViewState(CUSTOMGUI_SCINTILLA, PARAMETER);
	ASSERT_NE(saved, nullptr);
	EXPECT_EQ(saved->GetId(), 1);

	// The host's theme changes in between; the saved style colours stay.
	host::SetInterfaceColor(1154, 10, 20, 30);
	auto dialog = OpenParameter(keywords, text, 600, 400, PARAMETER);
	ASSERT_NE(dialog, nullptr);
	// The host passes the saved view to the new dialog in its settings under
	// DESCRIPTION_SAVED_VIEW.
	ASSERT_NE(dialog->Settings().GetContainerInstance(host::DESCRIPTION_SAVED_VIEW), nullptr);
	CodeEditC4D& edit = GuiOf(*dialog)->m_edit;
	CScintillaImpl& editor = edit.m_scintilla;
	const Int32 selectionStart = editor.PositionFromLine(250) + 2;
	EXPECT_EQ(editor.GetSelectionStart(), selectionStart);
	EXPECT_EQ(editor.GetSelectionEnd(), selectionStart + 5);
	EXPECT_EQ(editor.GetZoom(), 40);
	EXPECT_EQ(editor.GetWrapMode(), SC_WRAP_WORD);
	EXPECT_EQ(editor.GetLexer(), SCLEX_PYTHON);
	EXPECT_EQ(editor.editor.m_language, 2);
	EXPECT_EQ(edit.m_expanded, 1);
	const host::Gadget* scrollGroup = host::FindGadget(*GuiOf(*dialog), SCROLL_GROUP);
	ASSERT_NE(scrollGroup, nullptr);
	EXPECT_EQ(scrollGroup->initH, EXPANDED_HEIGHT);
	// Style 1 keeps the saved foreground colour, not the one the theme set for 1154 in between.
	EXPECT_EQ(editor.StyleGetFore(1), oldCommentColour);
	// The selection is in view again (display lines differ from text lines while wrapping).
	Pump();
	const Int32 first = editor.GetFirstVisibleLine();
	// Maps a display row to its text line, since wrapped lines take several rows.
	const auto textLine = [&editor](Int32 displayLine) {
		return static_cast<Int32>(Send(editor, SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(displayLine)));
	};
	EXPECT_LE(textLine(first), 250);
	EXPECT_GE(textLine(first + editor.LinesOnScreen() - 1), 250);
	CloseParameter(*dialog);
}

TEST_F(ViewStateTest, ARestoredExpandedEditorFollowsTheHostsLayoutMode) {
	{
		auto dialog = OpenParameter(keywords, text, 600, 400, PARAMETER);
		// Closing after this call saves a view state that is expanded.
		GuiOf(*dialog)->LayoutModeChanged();
		CloseParameter(*dialog);
	}
	auto dialog = OpenParameter(keywords, text, 600, 400, PARAMETER);
	iScintillaGui& gui = *GuiOf(*dialog);
	ASSERT_EQ(gui.m_edit.m_expanded, 1);
	const struct {
		Int32 mode;
		Int32 expanded;
		Int32 height;
	} steps[] = {{LAYOUTMODE_MAXIMIZED, 1, EXPANDED_HEIGHT}, {LAYOUTMODE_MINIMIZED, 0, 64},
		{LAYOUTMODE_MAXIMIZED, 1, EXPANDED_HEIGHT}};
	for (const auto& step : steps) {
		gui.SetLayoutMode(step.mode);
		Pump();
		EXPECT_EQ(gui.m_edit.m_expanded, step.expanded) << "mode " << step.mode;
		const host::Gadget* scrollGroup = host::FindGadget(gui, SCROLL_GROUP);
		ASSERT_NE(scrollGroup, nullptr);
		EXPECT_EQ(scrollGroup->initH, step.height) << "mode " << step.mode;
	}
	// Switching the layout mode back and forth leaves the parameter's text unchanged.
	EXPECT_EQ(gui.GetData().GetValue().GetString().ToUtf8(), text);
	CloseParameter(*dialog);
}

TEST_F(ViewStateTest, AnotherParameterGetsNoViewState) {
	{
		auto dialog = OpenParameter(keywords, text, 600, 400, PARAMETER);
		GuiOf(*dialog)->m_edit.SetLanguage(2);
		CloseParameter(*dialog);
	}
	auto dialog = OpenParameter(keywords, text, 600, 400, PARAMETER + 1);
	EXPECT_EQ(dialog->Settings().GetContainerInstance(host::DESCRIPTION_SAVED_VIEW), nullptr);
	EXPECT_EQ(GuiOf(*dialog)->m_edit.m_scintilla.GetLexer(), SCLEX_CPP);
	EXPECT_EQ(GuiOf(*dialog)->m_edit.m_scintilla.GetZoom(), 2);
	CloseParameter(*dialog);
}

// A selection saved for a shorter text may fall inside a character of the next one: it moves to
// the character's start, so the next key or Delete never splits the character.
TEST_F(ViewStateTest, ARestoredSelectionNeverSplitsACharacter) {
	// "a", one four-byte UTF-8 character, then "b": bytes 1 to 4 belong to a single character.
	const std::string emoji = "a\xF0\x9F\x98\x80" "b";
	const struct {
		const char* action;
		std::string expected;
	} actions[] = {{"type", "aZ\xF0\x9F\x98\x80" "b"}, {"menu Delete", emoji}};
	for (const auto& action : actions) {
		SCOPED_TRACE(action.action);
		{
			auto dialog = OpenParameter({}, "short", 600, 400, PARAMETER);
			ASSERT_NE(dialog, nullptr);
			// Anchor 3 and caret 2 are valid in "short", but in the next text both fall inside the
			// four-byte character; the restore moves them to its start, byte 1.
			GuiOf(*dialog)->m_edit.m_scintilla.SetSel(3, 2);
			CloseParameter(*dialog);
		}
		auto dialog = OpenParameter({}, emoji, 600, 400, PARAMETER);
		ASSERT_NE(dialog, nullptr);
		iScintillaGui& gui = *GuiOf(*dialog);
		CScintillaImpl& editor = gui.m_edit.m_scintilla;
		EXPECT_EQ(editor.GetCurrentPos(), 1);
		EXPECT_EQ(editor.GetAnchor(), 1);
		if (std::string(action.action) == "type") {
			// Activating the editor gives it the focus, so the typed Z reaches it and is inserted
			// at byte 1.
			ASSERT_TRUE(gui.Activate(CUSTOMGUI_SCINTILLA));
			Type("Z");
		} else {
			// Delete needs a selection: with none left inside the character it cannot be picked.
			const host::Box area = host::AreaBox(gui.m_edit.m_area);
			host::QueuePopupAnswerByLabel(String("Delete"));
			RightClick(area.x + area.w / 2, area.y + area.h / 2);
		}
		EXPECT_EQ(gui.m_edit.GetText().ToUtf8(), action.expected);
		CloseParameter(*dialog);
	}
}

}  // namespace

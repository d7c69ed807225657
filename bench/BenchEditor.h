// One editor in an open host window, shared by the benchmarks that drive the editor's
// searches and marks on a document loaded outside the time.
#pragma once

#include <memory>
#include <string>

#include "host/gui.h"
#include "host/world.h"

#include "../tests/editor_control/EditorHostFixture.h"

namespace search_bench
{

class BenchEditor
{
public:
	BenchEditor()
	{
		host::ResetWorld();
		host::ResetGui();
		host::SetConsoleEcho(false);
		m_dialog = std::make_unique<EditorHostDialog>();
		m_dialog->Open(DLG_TYPE_ASYNC, 0, -1, -1, 600, 400);
		host::Pump();
	}
	~BenchEditor()
	{
		m_dialog->Close();
		host::Pump();
	}
	BenchEditor(const BenchEditor&) = delete;
	BenchEditor& operator=(const BenchEditor&) = delete;

	CScintillaImpl& Editor() { return m_dialog->wrapper; }

	// `text` as the whole document, with no undo step, the caret at the start.
	void Load(const std::string& text)
	{
		CScintillaImpl& editor = Editor();
		editor.SetUndoCollection(false);
		editor.SetText(text.c_str());
		editor.SetUndoCollection(true);
		editor.EmptyUndoBuffer();
		editor.SetSel(0, 0);
	}

private:
	std::unique_ptr<EditorHostDialog> m_dialog;
};

} // namespace search_bench

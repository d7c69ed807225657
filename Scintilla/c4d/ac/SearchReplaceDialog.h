// The one "Find | Replace" window of the plugin. It always acts on one target editor and is
// retargeted as the user moves between editors.
#ifndef SEARCHREPLACEDIALOG_H
#define SEARCHREPLACEDIALOG_H

#include "c4d.h"

class CScintillaImpl;

class SearchReplaceDialog : public GeDialog {
public:
	// The dialog that holds the target editor; receives the redraw after a command.
	GeDialog* m_parentDialog = nullptr;
	// The target editor; null while the dialog has no target.
	CScintillaImpl* m_parent = nullptr;
	Int32 m_isOpen = 0;

	// Lays the window out anew for its current target (controls disabled without one).
	void RebuildLayout();

	// An editor is going away: the dialog has no target until one is set again.
	void DetachTarget();
	// An editor gained the focus: it becomes the target unless it already is.
	void RetargetTo(GeDialog* dialog, CScintillaImpl* wrapper);
};

#endif

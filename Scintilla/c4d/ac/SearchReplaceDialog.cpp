#include "SearchReplaceDialog.h"

void SearchReplaceDialog::RebuildLayout() {
	LayoutFlushGroup(0);
	CreateLayout();
	LayoutChanged(0);
}

void SearchReplaceDialog::DetachTarget() {
	m_parentDialog = nullptr;
	m_parent = nullptr;
	if (m_isOpen)
		RebuildLayout();
}

void SearchReplaceDialog::RetargetTo(GeDialog* dialog, CScintillaImpl* wrapper) {
	if (!m_isOpen || m_parent == wrapper)
		return;
	m_parentDialog = dialog;
	m_parent = wrapper;
	RebuildLayout();
}

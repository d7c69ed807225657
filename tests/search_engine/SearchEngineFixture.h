// An editor in a host dialog with helpers to set its text and selection and to read them
// back, for the find and replace commands.
#pragma once

#include <ostream>
#include <string>

#include "../editor_control/EditorHostFixture.h"

#include "SearchOptions.h"

// A selection as anchor and caret.
struct Selected {
	Int32 anchor;
	Int32 caret;
};

inline bool operator==(const Selected& a, const Selected& b) {
	return a.anchor == b.anchor && a.caret == b.caret;
}

inline std::ostream& operator<<(std::ostream& out, const Selected& s) {
	return out << "[" << s.anchor << " > " << s.caret << "]";
}

inline const char* FindResultName(Int32 result) {
	switch (result) {
	case FindNotFound: return "FindNotFound";
	case FindFound: return "FindFound";
	case FindReachedStart: return "FindReachedStart";
	case FindInvalidRegex: return "FindInvalidRegex";
	case FindInvalidSearch: return "FindInvalidSearch";
	default: return "?";
	}
}

class SearchEngineTest : public host::testing::HostTest {
protected:
	void SetUp() override {
		HostTest::SetUp();
		ASSERT_TRUE(OpenSized(dialog, 400, 200));
	}

	// New text with an empty undo history and the caret at `caret`.
	void SetText(const std::string& text, Int32 caret = 0) {
		editor.SetReadOnly(false);
		editor.SetText(text.c_str());
		editor.EmptyUndoBuffer();
		editor.SetSel(caret, caret);
	}
	void Select(Int32 anchor, Int32 caret) { editor.SetSel(anchor, caret); }
	Selected Selection() { return {editor.GetAnchor(), editor.GetCurrentPos()}; }
	std::string Text() { return EditorText(editor); }

	static SearchOptions Find(const std::string& text) {
		SearchOptions options;
		options.findText = text;
		return options;
	}
	static SearchOptions Regex(const std::string& pattern) {
		SearchOptions options = Find(pattern);
		options.regExp = true;
		return options;
	}
	static SearchOptions Replace(const std::string& text, const std::string& replacement, bool regExp = false) {
		SearchOptions options = Find(text);
		options.regExp = regExp;
		options.replaceText = replacement;
		return options;
	}

	EditorHostDialog dialog;
	CScintillaImpl& editor = dialog.wrapper;
};

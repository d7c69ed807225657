// An editor in a host dialog for the marking commands and the spell check: text in a
// language, the ranges an indicator covers, the selections.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "../search_engine/SearchEngineFixture.h"

#include "ScintillaImpl.h"

// A range [start, end) of the text.
struct Span {
	Int32 start;
	Int32 end;
};

inline bool operator==(const Span& a, const Span& b) {
	return a.start == b.start && a.end == b.end;
}

inline std::ostream& operator<<(std::ostream& out, const Span& s) {
	return out << "[" << s.start << ", " << s.end << ")";
}

// The editor's language ids.
constexpr Int32 LANGUAGE_TEXT = 0;
constexpr Int32 LANGUAGE_PYTHON = 2;
constexpr Int32 LANGUAGE_CPP = 3;
constexpr Int32 LANGUAGE_HTML = 4;
constexpr Int32 LANGUAGE_SEEXPR = 6;
constexpr Int32 LANGUAGE_ERRORLIST = 10;
constexpr Int32 LANGUAGE_LUA = 15;
constexpr Int32 LANGUAGE_COFFEE = 102;
constexpr Int32 LANGUAGE_REGEXP = 105;

class MarksTest : public SearchEngineTest {
protected:
	// New text styled by the language's lexer as far as a paint takes it.
	void SetCode(Int32 language, const std::string& text) {
		editor.editor.SetupLanguage(language);
		SetText(text);
		Pump();
	}

	// The ranges that `indicator` covers, in order.
	std::vector<Span> Marks(Int32 indicator) {
		std::vector<Span> spans;
		const Int32 length = editor.GetLength();
		Int32 position = 0;
		while (position < length) {
			const Int32 end = static_cast<Int32>(editor.SendEditorMessage(SCI_INDICATOREND, indicator, position));
			if (end <= position)
				break;
			if (editor.SendEditorMessage(SCI_INDICATORVALUEAT, indicator, position) != 0)
				spans.push_back({position, end});
			position = end;
		}
		return spans;
	}

	// Every selection as anchor and caret, the main one included.
	std::vector<Selected> Selections() {
		std::vector<Selected> all;
		for (Int32 i = 0; i < editor.GetSelections(); ++i)
			all.push_back({editor.GetSelectionNAnchor(i), editor.GetSelectionNCaret(i)});
		return all;
	}

	void Mark(Int32 indicator, Span span) {
		editor.SetIndicatorCurrent(indicator);
		editor.IndicatorFillRange(span.start, span.end - span.start);
	}

	static SearchOptions In(SearchOptions options, Int32 searchIn) {
		options.searchIn = searchIn;
		return options;
	}
};

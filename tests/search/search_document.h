// A UTF-8 document of the editing component, searched the way the component searches it.
#pragma once

#include <cstring>
#include <ostream>
#include <string>

#include "PCRERegexSearch.h"

struct FoundText
{
	long position;
	int length; // -1 when nothing was found
};

inline bool operator==(const FoundText& a, const FoundText& b)
{
	return a.position == b.position && a.length == b.length;
}

inline std::ostream& operator<<(std::ostream& out, const FoundText& f)
{
	return out << "{" << f.position << ", " << f.length << "}";
}

class SearchDocument
{
public:
	SearchDocument() : m_doc(new Scintilla::Document())
	{
		m_doc->AddRef();
		m_doc->dbcsCodePage = SC_CP_UTF8;
	}
	explicit SearchDocument(const std::string& text) : SearchDocument() { SetText(text); }
	~SearchDocument() { m_doc->Release(); }
	SearchDocument(const SearchDocument&) = delete;
	SearchDocument& operator=(const SearchDocument&) = delete;

	Scintilla::Document* Get() { return m_doc; }

	void SetText(const std::string& text)
	{
		m_doc->DeleteChars(0, m_doc->Length());
		Insert(0, text);
	}
	void Insert(int position, const std::string& text)
	{
		m_doc->InsertString(position, text.data(), static_cast<int>(text.size()));
	}
	void Delete(int position, int count) { m_doc->DeleteChars(position, count); }

	// A regular-expression search of the range as the component's target search makes it.
	FoundText Find(const std::string& pattern, int minPos, int maxPos, int flags = SCFIND_REGEXP)
	{
		int length = static_cast<int>(pattern.size());
		const long position = m_doc->FindText(minPos, maxPos, pattern.c_str(),
			(flags & SCFIND_MATCHCASE) != 0, (flags & SCFIND_WHOLEWORD) != 0,
			(flags & SCFIND_WORDSTART) != 0, true, flags | SCFIND_REGEXP, &length, nullptr);
		return {position, position >= 0 ? length : -1};
	}
	FoundText FindAll(const std::string& pattern, int flags = SCFIND_REGEXP)
	{
		return Find(pattern, 0, m_doc->Length(), flags);
	}

	// The replacement for the last match; "<null>" when the substitution was abandoned.
	std::string Substitute(const std::string& replacement, int* lengthOut = nullptr)
	{
		int length = static_cast<int>(replacement.size());
		const char* result = m_doc->SubstituteByPosition(replacement.c_str(), &length);
		if (lengthOut)
			*lengthOut = length;
		if (!result)
			return "<null>";
		return std::string(result, static_cast<size_t>(length));
	}

private:
	Scintilla::Document* m_doc;
};

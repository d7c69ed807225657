// The reference every walk over regular-expression matches is held against: PCRE's own
// global matching over a whole text, written as PCRE's documentation writes it (after an
// empty match, retry at the same place with "not empty at start" and anchored, else move on
// one character, CR LF as one), with the editor's compile options (UTF-8, multiline, CR, LF
// and CR LF line ends). Bytes that are not UTF-8 split the text into fragments matched one
// by one, whose edges are neither line starts nor line ends.
#pragma once

#include <string>
#include <vector>

#include <pcre.h>

struct GlobalMatch {
	int start;
	int end;
	// Groups 0 to 9 as PCRE answered them; `groups` is PCRE's count of offset pairs.
	int groups;
	std::string group[10];
	bool taken[10];
};

// Every match of `pattern` in `text`; false when the pattern does not compile.
inline bool GlobalMatches(const std::string& text, const std::string& pattern, bool caseless,
	std::vector<GlobalMatch>& matches) {
	matches.clear();
	const char* error = nullptr;
	int errorOffset = 0;
	pcre* code = pcre_compile(pattern.c_str(),
		PCRE_UTF8 | PCRE_MULTILINE | PCRE_NEWLINE_ANYCRLF | (caseless ? PCRE_CASELESS : 0), &error, &errorOffset,
		nullptr);
	if (!code)
		return false;
	const int length = static_cast<int>(text.size());
	int fragmentStart = 0;
	while (fragmentStart <= length) {
		// The fragment: valid UTF-8 up to the next byte that is not.
		int offsets[30];
		int fragmentEnd = length;
		const int check = pcre_exec(code, nullptr, text.data() + fragmentStart, length - fragmentStart, 0,
			PCRE_NOTEMPTY | PCRE_ANCHORED, offsets, 30);
		if (check == PCRE_ERROR_BADUTF8)
			fragmentEnd = fragmentStart + offsets[0];
		const char* subject = text.data() + fragmentStart;
		const int size = fragmentEnd - fragmentStart;
		const int edges = (fragmentStart > 0 ? PCRE_NOTBOL : 0) | (fragmentEnd < length ? PCRE_NOTEOL : 0);
		int from = 0;
		int options = 0;
		for (;;) {
			const int result = pcre_exec(code, nullptr, subject, size, from, options | edges, offsets, 30);
			if (result == PCRE_ERROR_NOMATCH && options != 0) {
				// No non-empty match where the empty one was: on by one character.
				from = offsets[1] = from + 1;
				if (subject[from - 1] == '\r' && from < size && subject[from] == '\n')
					++from;
				while (from < size && (static_cast<unsigned char>(subject[from]) & 0xC0) == 0x80)
					++from;
				options = 0;
				if (from > size)
					break;
				continue;
			}
			if (result < 0)
				break;
			GlobalMatch match;
			match.start = fragmentStart + offsets[0];
			match.end = fragmentStart + offsets[1];
			match.groups = result == 0 ? 10 : result;
			for (int g = 0; g < 10; ++g) {
				match.taken[g] = g < match.groups && offsets[2 * g] >= 0;
				if (match.taken[g])
					match.group[g] = std::string(subject + offsets[2 * g], subject + offsets[2 * g + 1]);
			}
			matches.push_back(match);
			from = offsets[1];
			options = offsets[0] == offsets[1] ? PCRE_NOTEMPTY_ATSTART | PCRE_ANCHORED : 0;
			if (options != 0 && from == size)
				break;
		}
		fragmentStart = fragmentEnd + 1;
		// The next fragment begins after the run of bytes that are not UTF-8.
		while (fragmentStart < length
			&& pcre_exec(code, nullptr, text.data() + fragmentStart, length - fragmentStart, 0,
				   PCRE_NOTEMPTY | PCRE_ANCHORED, offsets, 30) == PCRE_ERROR_BADUTF8
			&& offsets[0] == 0)
			++fragmentStart;
		if (fragmentEnd == length)
			break;
	}
	pcre_free(code);
	return true;
}

// The replacement of one match: groups "\0" to "\9", "\n", "\r", upper case from "\U" to "\E";
// false when it refers to a group the match does not have.
inline bool ExpandReplacement(const GlobalMatch& match, const std::string& replacement, std::string& out) {
	out.clear();
	bool upper = false;
	for (size_t i = 0; i < replacement.size(); ++i) {
		char c = replacement[i];
		if (c == '\\' && i + 1 < replacement.size()) {
			c = replacement[++i];
			if (c >= '0' && c <= '9') {
				const int g = c - '0';
				if (g >= match.groups)
					return false;
				for (char b : match.group[g])
					out += upper && b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b;
				continue;
			}
			if (c == 'U' || c == 'E') {
				upper = c == 'U';
				continue;
			}
			c = c == 'n' ? '\n' : c == 'r' ? '\r' : c;
		}
		out += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
	}
	return true;
}

// The text after replacing every match; `count` the replacements that changed something.
inline std::string ReplaceGlobally(const std::string& text, const std::vector<GlobalMatch>& matches,
	const std::string& replacement, int& count) {
	std::string result;
	int copied = 0;
	count = 0;
	for (const GlobalMatch& match : matches) {
		std::string expanded;
		if (!ExpandReplacement(match, replacement, expanded))
			continue;
		if (match.end == match.start && expanded.empty())
			continue;
		result.append(text, copied, match.start - copied);
		result += expanded;
		copied = match.end;
		++count;
	}
	result.append(text, copied, std::string::npos);
	return result;
}

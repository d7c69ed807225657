// The reference every walk over regular-expression matches is held against: PCRE2's own
// global matching over a whole text, written as PCRE2's documentation writes it (after an
// empty match, retry at the same place with "not empty at start" and anchored, else move on
// one character, CR LF as one when the pattern's newline convention takes it as one line end), with the editor's compile options (UTF-8, Unicode properties,
// multiline, CR, LF and CR LF line ends) and PCRE2's default limits, its compiled matcher
// with a stack large enough for the long texts of the tests. Bytes that are not UTF-8 split
// the text into fragments matched one by one, whose edges are neither line starts nor line ends.
#pragma once

#include <string>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

struct GlobalMatch {
	int start;
	int end;
	// Groups 0 to 9; `groups` is the pattern's capture count plus the whole match.
	int groups;
	std::string group[10];
	bool taken[10];
};

// Every match of `pattern` in `text`; false when the pattern does not compile.
inline bool GlobalMatches(const std::string& text, const std::string& pattern, bool caseless,
	std::vector<GlobalMatch>& matches) {
	matches.clear();
	int errorCode = 0;
	PCRE2_SIZE errorOffset = 0;
	pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
	pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
	pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), PCRE2_ZERO_TERMINATED,
		PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | (caseless ? PCRE2_CASELESS : 0), &errorCode, &errorOffset,
		compileContext);
	pcre2_compile_context_free(compileContext);
	if (!code)
		return false;
	pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
	pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 256 * 1024 * 1024, nullptr);
	pcre2_match_context* matchContext = pcre2_match_context_create(nullptr);
	pcre2_jit_stack_assign(matchContext, nullptr, stack);
	pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
	uint32_t captures = 0;
	pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
	uint32_t newline = 0;
	pcre2_pattern_info(code, PCRE2_INFO_NEWLINE, &newline);
	const bool crlfIsNewline
		= newline == PCRE2_NEWLINE_ANY || newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANYCRLF;
	const auto exec = [&](const char* subject, int size, int from, uint32_t options) {
		return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), static_cast<PCRE2_SIZE>(size),
			static_cast<PCRE2_SIZE>(from), options, data, matchContext);
	};
	const auto isUtfError = [](int result) {
		return result <= PCRE2_ERROR_UTF8_ERR1 && result >= PCRE2_ERROR_UTF8_ERR21;
	};
	const int length = static_cast<int>(text.size());
	int fragmentStart = 0;
	while (fragmentStart <= length) {
		// The fragment: valid UTF-8 up to the next byte that is not.
		int fragmentEnd = length;
		if (isUtfError(exec(text.data() + fragmentStart, length - fragmentStart, 0, 0)))
			fragmentEnd = fragmentStart + static_cast<int>(pcre2_get_startchar(data));
		const char* subject = text.data() + fragmentStart;
		const int size = fragmentEnd - fragmentStart;
		const uint32_t edges = (fragmentStart > 0 ? PCRE2_NOTBOL : 0) | (fragmentEnd < length ? PCRE2_NOTEOL : 0);
		int from = 0;
		uint32_t options = 0;
		for (;;) {
			const int result = exec(subject, size, from, options | edges);
			if (result == PCRE2_ERROR_NOMATCH && options != 0) {
				// No non-empty match where the empty one was: on by one character.
				from = from + 1;
				if (crlfIsNewline && subject[from - 1] == '\r' && from < size && subject[from] == '\n')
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
			const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data);
			GlobalMatch match;
			match.start = fragmentStart + static_cast<int>(offsets[0]);
			match.end = fragmentStart + static_cast<int>(offsets[1]);
			match.groups = static_cast<int>(captures) + 1;
			for (int g = 0; g < 10; ++g) {
				match.taken[g] = g < result && g < match.groups && offsets[2 * g] != PCRE2_UNSET;
				if (match.taken[g])
					match.group[g] = std::string(subject + offsets[2 * g], subject + offsets[2 * g + 1]);
			}
			matches.push_back(match);
			from = static_cast<int>(offsets[1]);
			options = offsets[0] == offsets[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
			if (options != 0 && from == size)
				break;
		}
		fragmentStart = fragmentEnd + 1;
		// The next fragment begins after the run of bytes that are not UTF-8.
		while (fragmentStart < length && isUtfError(exec(text.data() + fragmentStart, length - fragmentStart, 0, 0))
			&& pcre2_get_startchar(data) == 0)
			++fragmentStart;
		if (fragmentEnd == length)
			break;
	}
	pcre2_match_data_free(data);
	pcre2_match_context_free(matchContext);
	pcre2_jit_stack_free(stack);
	pcre2_code_free(code);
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

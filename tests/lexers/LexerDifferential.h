// Helpers for holding the program's lexers against the editing component's stock lexers:
// running the comparison tool, reading its record, comparing position by position.
#ifndef LEXERDIFFERENTIAL_H
#define LEXERDIFFERENTIAL_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LexerTestDocument.h"

namespace differential {

inline std::string ComparisonTool() {
	return std::string(QUENZIL_BINARY_DIR) + "/tools/lexer_compare/lexer_compare";
}

inline std::string ShellQuote(const std::string &arg) {
	std::string quoted = "'";
	for (const char ch : arg) {
		if (ch == '\'')
			quoted += "'\\''";
		else
			quoted += ch;
	}
	return quoted + "'";
}

// Runs a command and returns its standard output; exitStatus receives its status.
inline std::string RunCommand(const std::vector<std::string> &args, int &exitStatus) {
	std::string command;
	for (const std::string &arg : args)
		command += ShellQuote(arg) + " ";
	std::string output;
	FILE *pipe = popen(command.c_str(), "r");
	if (!pipe) {
		exitStatus = -1;
		return output;
	}
	char buffer[65536];
	size_t n;
	while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.append(buffer, n);
	exitStatus = pclose(pipe);
	return output;
}

// One document's record as the comparison tool prints it.
struct LineRecord {
	unsigned level = 0;
	unsigned lineState = 0;
	std::vector<int> styles;
};
struct DocumentRecord {
	std::vector<LineRecord> lines;
	std::vector<std::string> indicatorRuns;
};

// Reads DumpLexerState's format (after the tool's "== FILE" lines) into records by file.
inline std::map<std::string, DocumentRecord> ParseRecords(const std::string &output) {
	std::map<std::string, DocumentRecord> records;
	DocumentRecord *current = nullptr;
	std::istringstream in(output);
	std::string line;
	while (std::getline(in, line)) {
		if (line.compare(0, 3, "== ") == 0) {
			current = &records[line.substr(3)];
		} else if (!current) {
			continue;
		} else if (line.compare(0, 10, "indicator ") == 0) {
			current->indicatorRuns.push_back(line);
		} else {
			std::istringstream fields(line);
			LineRecord record;
			int number;
			std::string bar;
			fields >> number >> std::hex >> record.level >> record.lineState >> bar;
			unsigned style;
			while (fields >> style)
				record.styles.push_back(static_cast<int>(style));
			current->lines.push_back(record);
		}
	}
	return records;
}

inline DocumentRecord RecordOf(const LexerTestDocument &doc) {
	return ParseRecords("== doc\n" + DumpLexerState(doc))["doc"];
}

// Compares the program's record with the stock one, accepting the pairs `equivalent` allows at
// a position of the text; returns a description of the first difference, or the empty text
// when they agree.
inline std::string FirstDifference(const std::string &text, const DocumentRecord &ours, const DocumentRecord &stock,
	const std::function<bool(size_t position, int ours, int stock)> &equivalent) {
	size_t lineStart = 0;
	if (ours.lines.size() != stock.lines.size())
		return "line counts differ: " + std::to_string(ours.lines.size()) + " and " + std::to_string(stock.lines.size());
	for (size_t i = 0; i < ours.lines.size(); i++) {
		const LineRecord &a = ours.lines[i];
		const LineRecord &b = stock.lines[i];
		std::string message;
		char buffer[160];
		if (a.styles.size() != b.styles.size()) {
			message = "line length differs";
		} else if (a.level != b.level) {
			std::snprintf(buffer, sizeof(buffer), "fold level %08X, stock %08X", a.level, b.level);
			message = buffer;
		} else if (a.lineState != b.lineState) {
			std::snprintf(buffer, sizeof(buffer), "line state %X, stock %X", a.lineState, b.lineState);
			message = buffer;
		} else {
			for (size_t column = 0; column < a.styles.size(); column++) {
				if (!equivalent(lineStart + column, a.styles[column], b.styles[column])) {
					std::snprintf(buffer, sizeof(buffer), "column %zu: style %d, stock %d", column + 1, a.styles[column],
						b.styles[column]);
					message = buffer;
					break;
				}
			}
		}
		if (!message.empty()) {
			size_t start = 0;
			for (size_t n = 0; n < i && start != std::string::npos; n++) {
				start = text.find('\n', start);
				if (start != std::string::npos)
					start++;
			}
			std::string source = start == std::string::npos ? "" : text.substr(start, text.find('\n', start) - start);
			return "line " + std::to_string(i + 1) + ": " + message + "\n    " + source;
		}
		lineStart += a.styles.size();
	}
	if (ours.indicatorRuns != stock.indicatorRuns)
		return "indicators differ";
	return std::string();
}

// The same, with pairs of styles that are equivalent wherever they stand.
inline std::string FirstDifference(const std::string &text, const DocumentRecord &ours, const DocumentRecord &stock,
	const std::function<bool(int ours, int stock)> &equivalent) {
	return FirstDifference(text, ours, stock,
		[&](size_t, int oursStyle, int stockStyle) { return equivalent(oursStyle, stockStyle); });
}

inline bool ReadFile(const std::string &path, std::string &text) {
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream content;
	content << in.rdbuf();
	text = content.str();
	return true;
}

// Writes through a temporary file and a rename, so that test processes running at the same
// time never read a half-written file.
inline bool WriteFile(const std::string &path, const std::string &text) {
	const std::string temporary = path + ".tmp" + std::to_string(getpid());
	{
		std::ofstream out(temporary, std::ios::binary);
		out << text;
		if (!out)
			return false;
	}
	return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The regular files directly inside a folder whose names pass `accept`, sorted.
inline std::vector<std::string> FilesIn(const std::string &folder, const std::function<bool(const std::string &)> &accept) {
	std::vector<std::string> files;
	if (DIR *dir = opendir(folder.c_str())) {
		while (const dirent *entry = readdir(dir)) {
			const std::string path = folder + "/" + entry->d_name;
			struct stat info;
			if (entry->d_name[0] != '.' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && accept(entry->d_name))
				files.push_back(path);
		}
		closedir(dir);
	}
	std::sort(files.begin(), files.end());
	return files;
}

inline void MakeFolder(const std::string &path) {
	mkdir(path.c_str(), 0755);
}

}  // namespace differential

#endif

// Mark all, select all, the occurrence highlight and the spell check, each measured against a
// baseline in the same run:
// - mark all on the 10 MB document with 100,000 matches against one plain PCRE pass over the
//   same bytes (goal: at most 3x);
// - select all on the document's first tenth and on all of it (goal: at most 12x for ten
//   times the text);
// - one occurrence highlight in a 100,000-line document against a 100-line one (goal: at
//   most 1.2x), and on a document of one line of 1 MB against one of 100 characters (goal:
//   at most 1.2x);
// - the spell check of the comments of a large C++ file against one PCRE pass finding the
//   same words plus a plain Hunspell spell() loop over the words it checks (goal: at most
//   1.25x); once more for a file not yet styled, against that baseline with the lexer's pass
//   over the file added.
// On a busy machine run it as `bench_marks --benchmark_repetitions=7
// --benchmark_enable_random_interleaving=true`: the ratios then use each benchmark's median,
// and the interleaved repetitions spread the load over measurement and baseline alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <hunspell/hunspell.hxx>

#include "BenchEditor.h"
#include "SciLexer.h"
#include "SearchBench.h"

namespace
{

constexpr Int32 LANGUAGE_CPP = 3;

search_bench::BenchEditor* g_editor = nullptr;

CScintillaImpl& Editor()
{
	return g_editor->Editor();
}

std::string DocumentLines(int lines)
{
	return search_bench::Text().substr(0, static_cast<size_t>(lines) * search_bench::kLineBytes);
}

SearchOptions PatternOptions()
{
	SearchOptions options;
	options.findText = search_bench::kPattern;
	options.regExp = true;
	return options;
}

void PlainPcrePass(benchmark::State& state)
{
	const std::string& text = search_bench::Text();
	search_bench::PlainPcrePass(state, text.data(), static_cast<int>(text.size()));
}

void MarkAll(benchmark::State& state)
{
	g_editor->Load(search_bench::Text());
	SearchOptions options = PatternOptions();
	for (auto _ : state) {
		if (Editor().MarkAll(options) != search_bench::kMatches)
			state.SkipWithError("wrong number of marks");
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Editor().GetLength());
}

void SelectAll(benchmark::State& state)
{
	const int lines = static_cast<int>(state.range(0));
	g_editor->Load(DocumentLines(lines));
	SearchOptions options = PatternOptions();
	for (auto _ : state) {
		if (Editor().SelectAllMatches(options) != lines)
			state.SkipWithError("wrong number of selections");
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Editor().GetLength());
}

// Lines of code with the selected word a few times on each.
std::string WordLines(int lines)
{
	std::string text;
	text.reserve(static_cast<size_t>(lines) * 40);
	for (int i = 0; i < lines; ++i)
		text += "value = value + other * value; // " + std::to_string(i) + "\n";
	return text;
}

// One line of `bytes` bytes of code with the selected word three times in every 31 bytes.
std::string LongLine(int bytes)
{
	const std::string unit = "value = value + other * value; ";
	std::string line;
	line.reserve(static_cast<size_t>(bytes) + unit.size());
	while (static_cast<int>(line.size()) < bytes)
		line += unit;
	line.resize(static_cast<size_t>(bytes));
	return line;
}

// One highlight with the word at the start of a document of one line of `range(0)` bytes,
// shown from its start.
void OccurrenceHighlightOneLine(benchmark::State& state)
{
	g_editor->Load(LongLine(static_cast<int>(state.range(0))));
	CScintillaImpl& editor = Editor();
	editor.SetSel(0, 5);
	for (auto _ : state)
		editor.HighlightSelectionOccurrences();
}

void OccurrenceHighlight(benchmark::State& state)
{
	const int lines = static_cast<int>(state.range(0));
	g_editor->Load(WordLines(lines));
	CScintillaImpl& editor = Editor();
	editor.SetSel(0, 5);  // "value" on the first line
	for (auto _ : state)
		editor.HighlightSelectionOccurrences();
}

// The project's large C++ file: the standard library's headers, one after another.
const std::string& LargeCppFile()
{
	static const std::string text = [] {
		constexpr size_t kBytes = 2 * 1000 * 1000;
		const std::string folder = "/usr/include/c++/12/bits/";
		std::vector<std::string> names;
		if (DIR* dir = opendir(folder.c_str())) {
			while (const dirent* entry = readdir(dir)) {
				const std::string name = entry->d_name;
				if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0)
					names.push_back(name);
			}
			closedir(dir);
		}
		std::sort(names.begin(), names.end());
		std::string all;
		for (const std::string& name : names) {
			std::ifstream in(folder + name, std::ios::binary);
			std::ostringstream content;
			content << in.rdbuf();
			all += content.str();
			if (all.size() >= kBytes)
				break;
		}
		return all;
	}();
	return text;
}

// The words the spell check looks at, read once from a styled editor.
const std::vector<std::string>& CommentWords()
{
	static const std::vector<std::string> words = [] {
		std::vector<std::string> found;
		g_editor->Load(LargeCppFile());
		CScintillaImpl& editor = Editor();
		editor.editor.SetupLanguage(LANGUAGE_CPP);
		editor.Colourise(0, -1);
		SearchOptions options = SpellCheckOptions();
		editor.SpellCheckMatchesInRange(0, editor.GetLength(), options, [&](Int32 start, Int32 end) {
			if (IsLexerCommentStyle(SCLEX_CPP, editor.GetStyleAt(start)))
				found.push_back(editor.GetTextRangeString(start, end));
		});
		return found;
	}();
	return words;
}

// The baseline: the word pattern over the file's bytes as the hook compiles it, then Hunspell
// on each word the spell check looks at. `styling`: each run first styles the file with the
// C++ lexer from its start, as the spell check of a file that was never styled must.
void PcreAndHunspell(benchmark::State& state, bool styling)
{
	const std::string& text = LargeCppFile();
	const std::vector<std::string>& words = CommentWords();
	const std::string folder = std::string(QUENZIL_BINARY_DIR) + "/tools/res/en_US/";
	Hunspell checker((folder + "en_US.aff").c_str(), (folder + "en_US.dic").c_str());
	const char* error = nullptr;
	int errorOffset = 0;
	pcre* code = pcre_compile(SpellCheckOptions().findText.c_str(), PCRE_UTF8 | PCRE_MULTILINE, &error, &errorOffset,
		nullptr);
	CScintillaImpl& editor = Editor();
	if (styling) {
		g_editor->Load(text);
		editor.editor.SetupLanguage(LANGUAGE_CPP);
	}
	for (auto _ : state) {
		if (styling) {
			state.PauseTiming();
			editor.StartStyling(0, 0);
			state.ResumeTiming();
			editor.Colourise(0, -1);
		}
		const int found = search_bench::CountPlain(code, text.data(), static_cast<int>(text.size()));
		int rejected = 0;
		for (const std::string& word : words) {
			int info = 0;
			if (!checker.spell(word, &info))
				++rejected;
		}
		benchmark::DoNotOptimize(found);
		benchmark::DoNotOptimize(rejected);
	}
	state.counters["words"] = static_cast<double>(words.size());
	pcre_free(code);
}

// The spell check of the file's comments; `styled`: the lexer has already styled the file
// (otherwise each run styles it first, as the first check after loading does).
void SpellCheckComments(benchmark::State& state, bool styled)
{
	const std::vector<std::string>& words = CommentWords();
	g_editor->Load(LargeCppFile());
	CScintillaImpl& editor = Editor();
	editor.editor.SetupLanguage(LANGUAGE_CPP);
	editor.Colourise(0, -1);
	SearchOptions options = SpellCheckOptions();
	editor.SpellCheck(options);  // the dictionary is loaded once per editor, not measured
	for (auto _ : state) {
		if (!styled) {
			state.PauseTiming();
			editor.StartStyling(0, 0);
			state.ResumeTiming();
		}
		if (editor.SpellCheck(options) != static_cast<Int32>(words.size()))
			state.SkipWithError("wrong number of words checked");
	}
}

BENCHMARK(PlainPcrePass)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkAll)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectAll)->Arg(search_bench::kMatches / 10)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(OccurrenceHighlight)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OccurrenceHighlightOneLine)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PcreAndHunspell, Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PcreAndHunspell, Styling, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpellCheckComments, Styled, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpellCheckComments, Unstyled, false)->Unit(benchmark::kMillisecond);

// Prints the table, then each ratio with its goal.
} // namespace

int main(int argc, char** argv)
{
	search_bench::BenchEditor editor;
	g_editor = &editor;
	search_bench::RatioReporter reporter("PlainPcrePass", {});
	reporter.AddRatio("MarkAll", "mark all", "PlainPcrePass", 3);
	reporter.AddRatio("SelectAll/100000", "select all, ten times the text", "SelectAll/10000", 12);
	reporter.AddRatio("OccurrenceHighlight/100000", "occurrence highlight, 100,000 lines", "OccurrenceHighlight/100", 1.2);
	reporter.AddRatio("OccurrenceHighlightOneLine/1000000", "occurrence highlight, a line of 1 MB",
		"OccurrenceHighlightOneLine/100", 1.2);
	reporter.AddRatio("SpellCheckComments/Styled", "spell check of comments, styled", "PcreAndHunspell/Plain", 1.25);
	// Styling a file never styled is the lexer's own work, which the plain baseline does not
	// do: the first ratio says what it costs, the second holds the check against a baseline
	// that styles the file too.
	reporter.AddRatio("SpellCheckComments/Unstyled", "spell check of comments, styling included",
		"PcreAndHunspell/Plain", 1.25);
	reporter.AddRatio("SpellCheckComments/Unstyled", "spell check of comments, styling included",
		"PcreAndHunspell/Styling", 1.25);
	return search_bench::RunWithRatios(argc, argv, reporter);
}

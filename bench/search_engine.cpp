// The editor's search engine on a 10 MB document with 100,000 matches, each against one plain
// PCRE pass over the same bytes: a search that finds nothing (so reads the whole document, as
// an incremental search of a missing word does on every keystroke) within 2x; replace all
// within 3x of that pass plus one copy of the document; find next from the start until
// nothing is left, shown with its growth (10x for ten times the text when linear); one find up
// from the end of the document.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchEditor.h"
#include "SearchBench.h"

namespace
{

// The editor holding the benchmark document.
class BenchEditor : public search_bench::BenchEditor
{
public:
	// The first `lines` lines of the benchmark document (one match each).
	void Reload(int lines)
	{
		Load(search_bench::Text().substr(0, static_cast<size_t>(lines) * search_bench::kLineBytes));
		Editor().ResetLastSearch();
	}
};

// Made by main before the benchmarks run.
BenchEditor* g_editor = nullptr;

BenchEditor& Shared()
{
	return *g_editor;
}

SearchOptions Options(bool regExp)
{
	SearchOptions options;
	options.findText = regExp ? search_bench::kPattern : search_bench::kPlainText;
	options.regExp = regExp;
	options.wrap = false;
	options.keepSelection = true;
	return options;
}

void PlainPcrePass(benchmark::State& state)
{
	const std::string& text = search_bench::Text();
	search_bench::PlainPcrePass(state, text.data(), static_cast<int>(text.size()));
}

// The baseline of replace all: the pass that finds the matches plus one copy of the document.
void PcrePassPlusCopy(benchmark::State& state)
{
	const std::string& text = search_bench::Text();
	pcre2_code* code = search_bench::CompilePattern();
	for (auto _ : state) {
		const int count = search_bench::CountPlain(code, text.data(), static_cast<int>(text.size()));
		std::string copy(text);
		benchmark::DoNotOptimize(copy.data());
		benchmark::DoNotOptimize(count);
	}
	pcre2_code_free(code);
}

// A search for a text the document does not hold, from its start with no wrap.
void FindNothing(benchmark::State& state, const char* text, bool regExp, bool matchCase, bool wholeWord)
{
	CScintillaImpl& editor = Shared().Editor();
	Shared().Reload(search_bench::kMatches);
	SearchOptions options = Options(regExp);
	options.findText = text;
	options.matchCase = matchCase;
	options.wholeWord = wholeWord;
	for (auto _ : state) {
		editor.SetSel(0, 0);
		if (editor.FindNext(options) != FindNotFound)
			state.SkipWithError("found what is not there");
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * editor.GetLength());
}

// The same search through the component's own target search, which reads the document byte
// by byte: how plain text was searched before it was read in place. Shown for comparison.
void ComponentFindsNothing(benchmark::State& state, const char* text, Int32 flags)
{
	CScintillaImpl& editor = Shared().Editor();
	Shared().Reload(search_bench::kMatches);
	for (auto _ : state) {
		editor.SetSearchFlags(flags);
		editor.SetTarget(0, editor.GetLength());
		if (editor.SearchInTarget(static_cast<Int32>(strlen(text)), text) != -1)
			state.SkipWithError("found what is not there");
	}
}

// Find next from one end of the document to the other, down or up, until nothing is left.
void FindNextAcrossDocument(benchmark::State& state, bool regExp, bool down)
{
	const int lines = static_cast<int>(state.range(0));
	CScintillaImpl& editor = Shared().Editor();
	Shared().Reload(lines);
	SearchOptions options = Options(regExp);
	options.searchDown = down;
	const Int32 from = down ? 0 : editor.GetLength();
	for (auto _ : state) {
		editor.SetSel(from, from);
		editor.ResetLastSearch();
		int found = 0;
		while (editor.FindNext(options) == FindFound)
			++found;
		if (found != lines)
			state.SkipWithError("wrong number of matches");
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * editor.GetLength());
}

// One step up from the end of the document to its last match: a regular expression is walked
// from the start of the text to find which match is the last there. An edit outside the time
// makes each step walk afresh, as the first step after typing does.
void FindUpFromTheEnd(benchmark::State& state, bool regExp)
{
	CScintillaImpl& editor = Shared().Editor();
	Shared().Reload(search_bench::kMatches);
	SearchOptions options = Options(regExp);
	options.searchDown = false;
	const Int32 end = editor.GetLength();
	for (auto _ : state) {
		state.PauseTiming();
		editor.InsertText(end, " ");
		editor.SetSel(end, end + 1);
		editor.ReplaceSel("");
		state.ResumeTiming();
		editor.SetSel(end, end);
		editor.ResetLastSearch();
		if (editor.FindNext(options) != FindFound)
			state.SkipWithError("no match found");
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * end);
}

void ReplaceAll(benchmark::State& state, bool regExp)
{
	const int lines = static_cast<int>(state.range(0));
	CScintillaImpl& editor = Shared().Editor();
	SearchOptions options = Options(regExp);
	options.wrap = true;
	options.replaceText = regExp ? "pin_\\0" : "pin_";
	for (auto _ : state) {
		state.PauseTiming();
		Shared().Reload(lines);
		state.ResumeTiming();
		if (editor.ReplaceAll(options) != lines)
			state.SkipWithError("wrong number of replacements");
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * lines * search_bench::kLineBytes);
}

// A pattern whose matches depend on the text before them ("^"), replaced so that this text
// changes: each edit is made before the next search, which then sees the text as one block
// again (the component moves its buffer's gap to the end). Shown for growth only.
void ReplaceAllLineStarts(benchmark::State& state)
{
	const int lines = static_cast<int>(state.range(0));
	CScintillaImpl& editor = Shared().Editor();
	SearchOptions options = Options(true);
	options.findText = "^caf";
	options.wrap = true;
	for (auto _ : state) {
		state.PauseTiming();
		Shared().Reload(lines);
		state.ResumeTiming();
		if (editor.ReplaceAll(options) != lines)
			state.SkipWithError("wrong number of replacements");
	}
}

BENCHMARK(PlainPcrePass)->Unit(benchmark::kMillisecond);
BENCHMARK(PcrePassPlusCopy)->Unit(benchmark::kMillisecond);
// "needle_x" is absent: every line has "needle_" and a digit after it, so the scan compares at
// each one, as it would for a near miss.
BENCHMARK_CAPTURE(FindNothing, PlainMatchCase, "needle_x", false, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindNothing, PlainIgnoreCase, "needle_x", false, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindNothing, PlainWholeWord, "needle", false, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindNothing, Regex, "ne+dle_x", true, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComponentFindsNothing, PlainMatchCase, "needle_x", SCFIND_MATCHCASE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComponentFindsNothing, PlainIgnoreCase, "needle_x", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComponentFindsNothing, PlainWholeWord, "needle", SCFIND_WHOLEWORD)->Unit(benchmark::kMillisecond);
constexpr int kTenth = search_bench::kMatches / 10;
BENCHMARK_CAPTURE(FindNextAcrossDocument, Regex, true, true)->Arg(kTenth)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindNextAcrossDocument, Plain, false, true)->Arg(kTenth)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindNextAcrossDocument, RegexUp, true, false)->Arg(kTenth)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindNextAcrossDocument, PlainUp, false, false)->Arg(kTenth)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindUpFromTheEnd, Regex, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindUpFromTheEnd, Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplaceAll, Regex, true)->Arg(kTenth)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplaceAll, Plain, false)->Arg(kTenth)->Arg(search_bench::kMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllLineStarts)->Arg(kTenth / 10)->Arg(kTenth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
	search_bench::RatioReporter reporter("PlainPcrePass", {});
	reporter.AddRatio("FindNothing/PlainMatchCase", "find nothing, plain, match case", "PlainPcrePass", 2);
	reporter.AddRatio("FindNothing/PlainIgnoreCase", "find nothing, plain, ignore case", "PlainPcrePass", 2);
	reporter.AddRatio("FindNothing/PlainWholeWord", "find nothing, plain, whole word", "PlainPcrePass", 2);
	reporter.AddRatio("FindNothing/Regex", "find nothing, regular expression", "PlainPcrePass", 2);
	reporter.AddRatio("ComponentFindsNothing/PlainMatchCase", "(the component's own search) find nothing, plain, match case",
		"PlainPcrePass", 0);
	reporter.AddRatio("ComponentFindsNothing/PlainIgnoreCase", "(the component's own search) find nothing, plain, ignore case",
		"PlainPcrePass", 0);
	reporter.AddRatio("ComponentFindsNothing/PlainWholeWord", "(the component's own search) find nothing, plain, whole word",
		"PlainPcrePass", 0);
	reporter.AddRatio("ReplaceAll/Regex/100000", "replace all, regular expression", "PcrePassPlusCopy", 3);
	reporter.AddRatio("ReplaceAll/Plain/100000", "replace all, plain text", "PcrePassPlusCopy", 3);
	reporter.AddRatio("FindNextAcrossDocument/Regex/100000", "find next across the document, regular expression",
		"PlainPcrePass", 0);
	reporter.AddRatio("FindNextAcrossDocument/Plain/100000", "find next across the document, plain text",
		"PlainPcrePass", 0);
	reporter.AddRatio("FindUpFromTheEnd/Regex", "one find up from the end, regular expression", "PlainPcrePass", 0);
	reporter.AddRatio("FindUpFromTheEnd/Plain", "one find up from the end, plain text", "PlainPcrePass", 0);
	for (const char* name : {"FindNextAcrossDocument/Regex", "FindNextAcrossDocument/Plain", "FindNextAcrossDocument/RegexUp",
			 "FindNextAcrossDocument/PlainUp", "ReplaceAll/Regex", "ReplaceAll/Plain"})
		reporter.AddGrowth(std::string(name) + "/10000", std::string(name) + "/100000", name);
	reporter.AddGrowth("ReplaceAllLineStarts/1000", "ReplaceAllLineStarts/10000", "ReplaceAllLineStarts");
	BenchEditor editor;
	g_editor = &editor;
	return search_bench::RunWithRatios(argc, argv, reporter);
}

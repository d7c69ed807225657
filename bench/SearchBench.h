// Shared by the search benchmarks: the 10 MB document with 100,000 matches, the plain PCRE
// pass over it that every search is measured against, and a reporter that prints each
// measured search's CPU time as a multiple of that pass's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pcre.h>

namespace search_bench
{

constexpr int kDocumentBytes = 10 * 1000 * 1000;
constexpr int kMatches = 100000;
constexpr int kLineBytes = kDocumentBytes / kMatches;
// One match per line; the plain text "needle_" finds the same places.
constexpr const char* kPattern = "ne+dle_[0-9]+";
constexpr const char* kPlainText = "needle_";

// 100-byte lines, each with one match and some non-ASCII text around it.
inline std::string MakeText()
{
	std::string text;
	text.reserve(kDocumentBytes + 128);
	const std::string filler = "caf\xC3\xA9 lorem ipsum dolor sit amet, consectetur ";
	for (int i = 0; i < kMatches; ++i) {
		std::string record = filler + "needle_" + std::to_string(i) + " \xE2\x86\x92 adipiscing";
		record.resize(kLineBytes - 1, '.');
		record += '\n';
		text += record;
	}
	return text;
}

inline const std::string& Text()
{
	static const std::string text = MakeText();
	return text;
}

// kPattern compiled as the editor's regular-expression hook compiles it (UTF-8, multiline,
// caseless); pcre_free it.
inline pcre* CompilePattern()
{
	const char* error = nullptr;
	int errorOffset = 0;
	return pcre_compile(kPattern, PCRE_UTF8 | PCRE_MULTILINE | PCRE_CASELESS, &error, &errorOffset, nullptr);
}

// Every match of `code` in one pass, each search starting where the last match ended.
inline int CountPlain(pcre* code, const char* text, int length)
{
	constexpr int kOffsets = 51;
	int offsets[kOffsets];
	int count = 0;
	int position = 0;
	int options = 0; // the first call checks the UTF-8 of the whole text, the rest need not
	while (pcre_exec(code, nullptr, text, length, position, options, offsets, kOffsets) > 0) {
		++count;
		position = offsets[1] > offsets[0] ? offsets[1] : offsets[1] + 1;
		options = PCRE_NO_UTF8_CHECK;
	}
	return count;
}

// The baseline benchmark: one plain PCRE pass over the document's bytes.
inline void PlainPcrePass(benchmark::State& state, const char* text, int length)
{
	pcre* code = CompilePattern();
	for (auto _ : state) {
		const int count = CountPlain(code, text, length);
		if (count != kMatches)
			state.SkipWithError("wrong number of matches");
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
	pcre_free(code);
}

// Prints the usual table, then for each (measured, label) the measured benchmark's CPU time as
// a multiple of the baseline's (the medians with --benchmark_repetitions).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
	RatioReporter(std::string baseline, std::vector<std::pair<std::string, std::string>> measured)
		: m_baseline(std::move(baseline))
	{
		for (auto& [name, label] : measured)
			m_measured.push_back({std::move(name), std::move(label), m_baseline, 3.0});
	}

	// Also prints `measured`'s CPU time as a multiple of `baseline`'s, with its goal.
	void AddRatio(std::string measured, std::string label, std::string baseline, double goal)
	{
		m_measured.push_back({std::move(measured), std::move(label), std::move(baseline), goal});
	}

	// Also prints how much longer `large` took than `small` (10x for a tenth of the text: linear).
	void AddGrowth(std::string small, std::string large, std::string label)
	{
		m_growth.push_back({std::move(small), std::move(large), std::move(label)});
	}

	void ReportRuns(const std::vector<Run>& runs) override
	{
		// With repetitions, the median of them (reported after them) stands for the benchmark.
		for (const Run& run : runs) {
			if (run.error_occurred)
				continue;
			if (run.run_type == Run::RT_Iteration)
				m_seconds[run.run_name.str()] = run.GetAdjustedCPUTime();
			else if (run.aggregate_name == "median")
				m_seconds[run.run_name.str()] = run.GetAdjustedCPUTime();
		}
		ConsoleReporter::ReportRuns(runs);
	}

	void Finalize() override
	{
		ConsoleReporter::Finalize();
		for (const Ratio& ratio : m_measured) {
			const auto base = m_seconds.find(ratio.baseline);
			const auto found = m_seconds.find(ratio.name);
			if (base == m_seconds.end() || base->second <= 0 || found == m_seconds.end())
				continue;
			printf("%s / %s (CPU time): %.2fx", ratio.label.c_str(), ratio.baseline.c_str(),
				found->second / base->second);
			if (ratio.goal > 0)
				printf(" (goal: at most %gx) %s\n", ratio.goal, found->second / base->second <= ratio.goal ? "met" : "MISSED");
			else
				printf(" (no goal)\n");
		}
		for (const Growth& growth : m_growth) {
			const auto small = m_seconds.find(growth.small);
			const auto large = m_seconds.find(growth.large);
			if (small != m_seconds.end() && large != m_seconds.end() && small->second > 0)
				printf("%s, ten times the text: %.1fx the time (10x is linear)\n", growth.label.c_str(),
					large->second / small->second);
		}
	}

private:
	struct Growth {
		std::string small;
		std::string large;
		std::string label;
	};

	struct Ratio {
		std::string name;
		std::string label;
		std::string baseline;
		double goal;
	};

	std::string m_baseline;
	std::vector<Growth> m_growth;
	std::vector<Ratio> m_measured;
	std::map<std::string, double> m_seconds;
};

// Runs the registered benchmarks with a RatioReporter; the body of a benchmark's main.
inline int RunWithRatios(int argc, char** argv, RatioReporter& reporter)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}

} // namespace search_bench

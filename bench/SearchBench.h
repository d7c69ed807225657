// Shared by the search benchmarks: the 10 MB document with 100,000 matches, the plain PCRE2
// pass over it that every search is measured against, and a reporter that prints each
// measured search's CPU time as a multiple of that pass's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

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

// A pattern compiled as the editor's regular-expression hook compiles it (UTF-8, Unicode
// properties, multiline, CR, LF and CR LF line ends, caseless unless told, the compiled
// matcher); pcre2_code_free it.
inline pcre2_code* CompilePattern(const char* pattern = kPattern, bool caseless = true)
{
	int errorCode = 0;
	PCRE2_SIZE errorOffset = 0;
	pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
	pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
	pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
		PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | (caseless ? PCRE2_CASELESS : 0), &errorCode, &errorOffset, context);
	pcre2_compile_context_free(context);
	if (code)
		pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
	return code;
}

// Every match of `code` in one pass, each search starting where the last match ended.
inline int CountPlain(pcre2_code* code, const char* text, int length)
{
	pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
	int count = 0;
	PCRE2_SIZE position = 0;
	uint32_t options = 0; // the first call checks the UTF-8 of the whole text, the rest need not
	while (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text), static_cast<PCRE2_SIZE>(length), position, options,
			   data, nullptr) > 0) {
		++count;
		const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data);
		position = offsets[1] > offsets[0] ? offsets[1] : offsets[1] + 1;
		options = PCRE2_NO_UTF_CHECK;
	}
	pcre2_match_data_free(data);
	return count;
}

// The baseline benchmark: one plain PCRE2 pass over the document's bytes.
inline void PlainPcrePass(benchmark::State& state, const char* text, int length)
{
	pcre2_code* code = CompilePattern();
	for (auto _ : state) {
		const int count = CountPlain(code, text, length);
		if (count != kMatches)
			state.SkipWithError("wrong number of matches");
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
	pcre2_code_free(code);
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

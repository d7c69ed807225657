// Counting every match of a regular expression in a 10 MB document through the document
// search's hook (one search from the end of each match, as mark all and replace all do),
// against one plain PCRE pass over the same bytes. The goal: within 3x, i.e. linear in the
// document's size rather than in size times matches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "PCRERegexSearch.h"

using Scintilla::Document;

namespace
{

constexpr int kDocumentBytes = 10 * 1000 * 1000;
constexpr int kMatches = 100000;
const char* const kPattern = "ne+dle_[0-9]+";

// 100-byte records, each with one match and some non-ASCII text around it.
std::string MakeText()
{
	std::string text;
	text.reserve(kDocumentBytes + 128);
	const std::string filler = "caf\xC3\xA9 lorem ipsum dolor sit amet, consectetur ";
	for (int i = 0; i < kMatches; ++i) {
		std::string record = filler + "needle_" + std::to_string(i) + " \xE2\x86\x92 adipiscing";
		record.resize(99, '.');
		record += '\n';
		text += record;
	}
	return text;
}

const std::string& Text()
{
	static const std::string text = MakeText();
	return text;
}

class SearchedDocument
{
public:
	SearchedDocument() : m_doc(new Document())
	{
		m_doc->AddRef();
		m_doc->dbcsCodePage = SC_CP_UTF8;
		m_doc->InsertString(0, Text().data(), static_cast<int>(Text().size()));
	}
	~SearchedDocument() { m_doc->Release(); }
	Document* operator->() { return m_doc; }

private:
	Document* m_doc;
};

int CountThroughHook(Document* doc)
{
	const int end = doc->Length();
	int count = 0;
	int position = 0;
	for (;;) {
		int length = static_cast<int>(strlen(kPattern));
		const long found = doc->FindText(position, end, kPattern, false, false, false, true, SCFIND_REGEXP, &length, nullptr);
		if (found < 0)
			break;
		++count;
		position = static_cast<int>(found) + length;
	}
	return count;
}

int CountPlain(pcre* code, const char* text, int length)
{
	int offsets[PCRERegexSearch::kOffsetVectorSize];
	int count = 0;
	int position = 0;
	int options = 0; // the first call checks the UTF-8 of the whole text, the rest need not
	while (pcre_exec(code, nullptr, text, length, position, options, offsets, PCRERegexSearch::kOffsetVectorSize) > 0) {
		++count;
		position = offsets[1] > offsets[0] ? offsets[1] : offsets[1] + 1;
		options = PCRE_NO_UTF8_CHECK;
	}
	return count;
}

void CountMatchesThroughHook(benchmark::State& state)
{
	SearchedDocument doc;
	for (auto _ : state) {
		const int count = CountThroughHook(doc.operator->());
		if (count != kMatches)
			state.SkipWithError("wrong number of matches");
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc->Length());
}

void CountMatchesPlainPcre(benchmark::State& state)
{
	SearchedDocument doc;
	const char* error = nullptr;
	int errorOffset = 0;
	pcre* code = pcre_compile(kPattern, PCRE_UTF8 | PCRE_MULTILINE | PCRE_CASELESS, &error, &errorOffset, nullptr);
	const char* text = doc->BufferPointer();
	for (auto _ : state) {
		const int count = CountPlain(code, text, doc->Length());
		if (count != kMatches)
			state.SkipWithError("wrong number of matches");
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc->Length());
	pcre_free(code);
}

BENCHMARK(CountMatchesPlainPcre)->Unit(benchmark::kMillisecond);
BENCHMARK(CountMatchesThroughHook)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the hook's CPU time as a multiple of the plain pass's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& run : runs) {
			if (!run.error_occurred && run.run_type == Run::RT_Iteration)
				m_seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
		}
		ConsoleReporter::ReportRuns(runs);
	}
	void Finalize() override
	{
		ConsoleReporter::Finalize();
		const auto hook = m_seconds.find("CountMatchesThroughHook");
		const auto plain = m_seconds.find("CountMatchesPlainPcre");
		if (hook != m_seconds.end() && plain != m_seconds.end() && plain->second > 0)
			printf("count of all matches, hook / plain PCRE (CPU time): %.2fx (goal: at most 3x)\n", hook->second / plain->second);
	}

private:
	std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}

// Counting every match of a regular expression in a 10 MB document through the document
// search's hook (one search from the end of each match, as mark all and replace all do),
// against one plain PCRE pass over the same bytes. The goal: within 3x, i.e. linear in the
// document's size rather than in size times matches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "PCRERegexSearch.h"
#include "SearchBench.h"

using Scintilla::Document;

namespace
{

class SearchedDocument
{
public:
	SearchedDocument() : m_doc(new Document())
	{
		m_doc->AddRef();
		m_doc->dbcsCodePage = SC_CP_UTF8;
		const std::string& text = search_bench::Text();
		m_doc->InsertString(0, text.data(), static_cast<int>(text.size()));
	}
	~SearchedDocument() { m_doc->Release(); }
	Document* operator->() { return m_doc; }

private:
	Document* m_doc;
};

int CountThroughHook(Document* doc)
{
	const char* pattern = search_bench::kPattern;
	const int end = doc->Length();
	int count = 0;
	int position = 0;
	for (;;) {
		int length = static_cast<int>(strlen(pattern));
		const long found = doc->FindText(position, end, pattern, false, false, false, true, SCFIND_REGEXP, &length, nullptr);
		if (found < 0)
			break;
		++count;
		position = static_cast<int>(found) + length;
	}
	return count;
}

void CountMatchesThroughHook(benchmark::State& state)
{
	SearchedDocument doc;
	for (auto _ : state) {
		const int count = CountThroughHook(doc.operator->());
		if (count != search_bench::kMatches)
			state.SkipWithError("wrong number of matches");
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc->Length());
}

void CountMatchesPlainPcre(benchmark::State& state)
{
	SearchedDocument doc;
	search_bench::PlainPcrePass(state, doc->BufferPointer(), doc->Length());
}

BENCHMARK(CountMatchesPlainPcre)->Unit(benchmark::kMillisecond);
BENCHMARK(CountMatchesThroughHook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
	search_bench::RatioReporter reporter("CountMatchesPlainPcre", {{"CountMatchesThroughHook", "count of all matches, hook"}});
	return search_bench::RunWithRatios(argc, argv, reporter);
}

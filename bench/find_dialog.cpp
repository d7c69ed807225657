// One keystroke of the find dialog's incremental search on the 10 MB search document, against
// one find-next step across the same text. The keystroke goes the whole way a user's does: the
// key to the dialog and its find field, the field's action report, the search from the start
// of the text, the redraw report to the target, and one turn of the event loop that paints.
// Its text matches only on the document's last line, so both walk the whole text. The goal: the
// keystroke within 1.5x of the step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/gui.h"
#include "host/world.h"

#include "CodeEditC4D.h"
#include "SearchBench.h"
#include "SearchReplaceDialog.h"

namespace
{

constexpr double kGoal = 1.5;
const std::string kLastNeedle = "needle_" + std::to_string(search_bench::kMatches - 1);

// A host window holding the document in a code editor, as the custom GUI holds one.
class DocumentWindow : public GeDialog
{
public:
	DocumentWindow() : edit(this, 1015694)
	{
		edit.ApplySettings(BaseContainer());
	}
	Bool CreateLayout() override
	{
		AttachUserArea(edit.m_area, AddUserArea(1015694, BFH_SCALEFIT | BFV_SCALEFIT, 600, 400));
		edit.InitEditor();
		return true;
	}
	Int32 Message(const BaseContainer& msg, BaseContainer& result) override
	{
		Bool edited = false;
		if (const Int32 answer = edit.Message(msg, result, edited))
			return answer;
		return GeDialog::Message(msg, result);
	}
	CodeEditC4D edit;
};

struct Setup {
	Setup()
	{
		host::ResetWorld();
		host::ResetGui();
		host::SetConsoleEcho(false);
		window = std::make_unique<DocumentWindow>();
		window->Open(DLG_TYPE_ASYNC, 0, -1, -1, 600, 400);
		host::Pump();
		CScintillaImpl& editor = window->edit.m_scintilla;
		editor.SetUndoCollection(false);
		editor.SetText(search_bench::Text().c_str());
		editor.SetUndoCollection(true);
		editor.EmptyUndoBuffer();
		host::Pump();
		window->edit.m_scintilla.editor.OpenSearchReplaceDialog(0);
		host::Pump();
	}
	~Setup()
	{
		FreeSearchReplaceDialog();
		window->Close();
		host::Pump();
	}
	std::unique_ptr<DocumentWindow> window;
};

Setup* g_setup = nullptr;

CScintillaImpl& Document() { return g_setup->window->edit.m_scintilla; }

// The baseline: the search a find-next step makes, from the start across the whole text.
void FindNextStep(benchmark::State& state)
{
	CScintillaImpl& editor = Document();
	SearchOptions options;
	options.findText = kLastNeedle;
	options.matchCase = true;
	options.keepSelection = true;
	for (auto _ : state) {
		editor.SetSel(0, 0);
		editor.ResetLastSearch();
		if (editor.FindNext(options) != FindFound)
			state.SkipWithError("the last line's match was not found");
	}
}

void IncrementalKeystroke(benchmark::State& state)
{
	SearchReplaceDialog& dialog = *g_searchReplaceDialog;
	CScintillaImpl& field = dialog.m_findEdit.m_scintilla;
	const std::string typedBefore = kLastNeedle.substr(0, kLastNeedle.size() - 1);
	const char last[2] = {kLastNeedle.back(), 0};
	host::ActivateWindow(&dialog);
	dialog.Activate(SRD_FIND_FIELD);
	for (auto _ : state) {
		state.PauseTiming();
		// Back to the text before the key, as if the last character had never been typed.
		field.SetText(typedBefore.c_str());
		field.SetSel(field.GetLength(), field.GetLength());
		dialog.m_lastIncrementalText = String(typedBefore.c_str());
		Document().SetSel(0, 0);
		state.ResumeTiming();
		host::SendKey(last[0], String(last), 0);
		host::Pump();
		state.PauseTiming();
		if (Document().GetSelectionStart() != static_cast<Int32>(search_bench::Text().rfind(kLastNeedle))) {
			state.SkipWithError("the keystroke did not select the last line's match");
			break;
		}
		state.ResumeTiming();
	}
}

BENCHMARK(FindNextStep)->Unit(benchmark::kMillisecond);
BENCHMARK(IncrementalKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
	Setup setup;
	g_setup = &setup;
	// With --benchmark_repetitions the medians stand for the two, and the line says whether the
	// goal is met.
	search_bench::RatioReporter reporter("FindNextStep", {});
	reporter.AddRatio("IncrementalKeystroke", "incremental-search keystroke", "FindNextStep", kGoal);
	return search_bench::RunWithRatios(argc, argv, reporter);
}

// The members built from several messages send the right sequences.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingEditor.h"

namespace
{

// Positions of the recording editor's pretend document: ten bytes per line.
sptr_t LineOfPosition(sptr_t position)
{
	return position / 10;
}

// One table row: the extra answers a case needs beyond the line rule, the member call to make, and
// the full expected message list with both parameters, compared in order.
struct SequenceCase
{
	const char* name;
	std::map<UInt32, sptr_t> answers;
	std::function<void(CScintilla&)> call;
	std::vector<SentMessage> expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SequenceCase& c, std::ostream* os)
{
	*os << c.name;
}

const std::vector<SequenceCase>& SequenceCases()
{
	static const std::vector<SequenceCase> cases = {
		{"SetTarget", {}, [](CScintilla& e) { e.SetTarget(3, 9); },
		 {{SCI_SETTARGETSTART, 3, 0}, {SCI_SETTARGETEND, 9, 0}}},
		{"SetTargetRange", {}, [](CScintilla& e) { e.SetTargetRange(SelectionRange{4, 7}); },
		 {{SCI_SETTARGETSTART, 4, 0}, {SCI_SETTARGETEND, 7, 0}}},
		{"GetSelectionRange", {}, [](CScintilla& e) { SelectionRange r; e.GetSelectionRange(r); },
		 {{SCI_GETSELECTIONSTART, 0, 0}, {SCI_GETSELECTIONEND, 0, 0}}},
		{"GotoLineEnsureVisible", {}, [](CScintilla& e) { e.GotoLineEnsureVisible(5); },
		 {{SCI_ENSUREVISIBLEENFORCEPOLICY, 5, 0}, {SCI_GOTOLINE, 5, 0}}},
		{"DefineMarker", {}, [](CScintilla& e) { e.DefineMarker(3, 22, 0x112233, 0x445566); },
		 {{SCI_MARKERDEFINE, 3, 22}, {SCI_MARKERSETFORE, 3, 0x112233}, {SCI_MARKERSETBACK, 3, 0x445566}}},
		{"EnsureRangeVisible with policy, positions reversed", {},
		 [](CScintilla& e) { e.EnsureRangeVisible(20, 3, true); },
		 {{SCI_LINEFROMPOSITION, 3, 0},
		  {SCI_LINEFROMPOSITION, 20, 0},
		  {SCI_ENSUREVISIBLEENFORCEPOLICY, 0, 0},
		  {SCI_ENSUREVISIBLEENFORCEPOLICY, 1, 0},
		  {SCI_ENSUREVISIBLEENFORCEPOLICY, 2, 0}}},
		{"EnsureRangeVisible without policy", {}, [](CScintilla& e) { e.EnsureRangeVisible(12, 25, false); },
		 {{SCI_LINEFROMPOSITION, 12, 0},
		  {SCI_LINEFROMPOSITION, 25, 0},
		  {SCI_ENSUREVISIBLE, 1, 0},
		  {SCI_ENSUREVISIBLE, 2, 0}}},
		{"UndoActionScope around an edit", {},
		 [](CScintilla& e) {
			 // The scope sends SCI_BEGINUNDOACTION when built and SCI_ENDUNDOACTION when it goes
			 // out of scope, so the edit falls between the two.
			 UndoActionScope scope(e);
			 e.Clear();
		 },
		 {{SCI_BEGINUNDOACTION, 0, 0}, {SCI_CLEAR, 0, 0}, {SCI_ENDUNDOACTION, 0, 0}}},
		{"UndoActionScope left by an exception", {},
		 [](CScintilla& e) {
			 // The throw leaves the scope early, yet the expected list still ends with
			 // SCI_ENDUNDOACTION, so the closing message must come from the scope's destruction.
			 try
			 {
				 // Built from a pointer here; the next case passes nullptr and expects no message
				 // at all.
				 UndoActionScope scope(&e);
				 throw std::runtime_error("stop");
			 }
			 catch (const std::runtime_error&)
			 {
			 }
		 },
		 {{SCI_BEGINUNDOACTION, 0, 0}, {SCI_ENDUNDOACTION, 0, 0}}},
		{"UndoActionScope without an editor", {}, [](CScintilla&) { UndoActionScope scope(nullptr); }, {}},
		{"ToggleBookmark adds on a line without one", {{SCI_GETCURRENTPOS, 35}},
		 [](CScintilla& e) { e.ToggleBookmark(); },
		 {{SCI_GETCURRENTPOS, 0, 0}, {SCI_LINEFROMPOSITION, 35, 0}, {SCI_MARKERGET, 3, 0}, {SCI_MARKERADD, 3, 0}}},
		{"ToggleBookmark removes an existing one", {{SCI_GETCURRENTPOS, 35}, {SCI_MARKERGET, 0x5}},
		 [](CScintilla& e) { e.ToggleBookmark(); },
		 {{SCI_GETCURRENTPOS, 0, 0},
		  {SCI_LINEFROMPOSITION, 35, 0},
		  {SCI_MARKERGET, 3, 0},
		  {SCI_MARKERDELETE, 3, 0}}},
		{"ToggleBookmark ignores other markers", {{SCI_GETCURRENTPOS, 35}, {SCI_MARKERGET, 0x6}},
		 [](CScintilla& e) { e.ToggleBookmark(); },
		 {{SCI_GETCURRENTPOS, 0, 0}, {SCI_LINEFROMPOSITION, 35, 0}, {SCI_MARKERGET, 3, 0}, {SCI_MARKERADD, 3, 0}}},
		{"ClearAllBookmarks without numbered ones", {}, [](CScintilla& e) { e.ClearAllBookmarks(); },
		 {{SCI_MARKERDELETEALL, 0, 0}}},
		{"SetNumberedBookmark index 10 does nothing", {}, [](CScintilla& e) { e.SetNumberedBookmark(10, 1); }, {}},
		{"SetNumberedBookmark index -1 does nothing", {}, [](CScintilla& e) { e.SetNumberedBookmark(-1, 1); }, {}},
		{"SetNumberedBookmark base beyond the markers does nothing", {},
		 [](CScintilla& e) { e.SetNumberedBookmark(0, 23); }, {}},
		{"SetNumberedBookmark negative base does nothing", {}, [](CScintilla& e) { e.SetNumberedBookmark(0, -1); },
		 {}},
		{"GotoNumberedBookmark unset does nothing", {}, [](CScintilla& e) { e.GotoNumberedBookmark(4); }, {}},
		{"GotoNumberedBookmark out of range does nothing", {}, [](CScintilla& e) { e.GotoNumberedBookmark(10); },
		 {}},
	};
	return cases;
}

// An empty fixture, because TEST_P needs a named class to carry the SequenceCase parameter.
class CompositeSequences : public testing::TestWithParam<SequenceCase>
{
};

}  // namespace

TEST_P(CompositeSequences, SendTheirMessagesInOrder)
{
	// A fresh recorder per case, so each expected list is compared against an empty history.
	RecordingEditor editor;
	// Copied into a local that the responder captures by reference; it lives until the end of the
	// test, past the call below.
	const std::map<UInt32, sptr_t> answers = GetParam().answers;
	// Once a responder is set, the recorder ignores its own answers table. Line queries always
	// follow the ten-byte rule; other messages answer from the case's table or 0.
	editor.responder = [&answers](UInt32 message, uptr_t wParam, sptr_t) -> sptr_t {
		if (message == SCI_LINEFROMPOSITION)
			return LineOfPosition(static_cast<sptr_t>(wParam));
		const auto answer = answers.find(message);
		return answer == answers.end() ? 0 : answer->second;
	};
	GetParam().call(editor);
	// Compares the whole sequence, so an extra, missing or reordered message, or a changed wParam
	// or lParam, fails the case.
	EXPECT_EQ(editor.sent, GetParam().expected);
}

// Test names may hold only letters, digits and underscores, so every other character becomes an
// underscore: "SetNumberedBookmark index -1 does nothing" becomes
// "SetNumberedBookmark_index__1_does_nothing", which stays distinct from the index 10 row.
INSTANTIATE_TEST_SUITE_P(Members, CompositeSequences, testing::ValuesIn(SequenceCases()),
                         [](const testing::TestParamInfo<SequenceCase>& info) {
	                         std::string name;
	                         for (const char* c = info.param.name; *c; ++c)
		                         name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	                         return name;
                         });

TEST(CompositeMembers, GetSelectionRangeFillsStartAndEnd)
{
	// With no responder, the recorder answers from its table; both fields start at -1, so each
	// must be overwritten with its queried value.
	RecordingEditor editor;
	editor.answers[SCI_GETSELECTIONSTART] = 4;
	editor.answers[SCI_GETSELECTIONEND] = 11;
	SelectionRange range{-1, -1};
	editor.GetSelectionRange(range);
	EXPECT_EQ(range.start, 4);
	EXPECT_EQ(range.end, 11);
}

namespace
{

// One fold-margin style: a symbol and foreground colour for each of the seven fold markers, in the
// order given below, and one background shared by all seven.
struct FoldMarginCase
{
	Int32 style;
	Int32 symbols[7];  // markers 31, 30, 29, 28, 25, 26, 27
	UInt32 fore[7];
	UInt32 back;
};

void PrintTo(const FoldMarginCase& c, std::ostream* os)
{
	*os << "style " << c.style;
}

// Styles 0 and 1 give all seven markers a symbol, while styles 2 and 3 give one only to the first
// two and leave the rest SC_MARK_EMPTY; style -1 expects exactly the definitions of style 3.
const FoldMarginCase g_foldMarginCases[] = {
	{0,
	 {SC_MARK_BOXMINUS, SC_MARK_BOXPLUS, SC_MARK_VLINE, SC_MARK_LCORNER, SC_MARK_BOXPLUSCONNECTED,
	  SC_MARK_BOXMINUSCONNECTED, SC_MARK_TCORNER},
	 {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
	 0x808080},
	{1,
	 {SC_MARK_CIRCLEMINUS, SC_MARK_CIRCLEPLUS, SC_MARK_VLINE, SC_MARK_LCORNERCURVE, SC_MARK_CIRCLEPLUSCONNECTED,
	  SC_MARK_CIRCLEMINUSCONNECTED, SC_MARK_TCORNERCURVE},
	 {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
	 0x404040},
	{2,
	 {SC_MARK_MINUS, SC_MARK_PLUS, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY},
	 {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
	 0x000000},
	{3,
	 {SC_MARK_ARROWDOWN, SC_MARK_ARROW, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY},
	 {0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
	 0x000000},
	{-1,
	 {SC_MARK_ARROWDOWN, SC_MARK_ARROW, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY},
	 {0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
	 0x000000},
};

class FoldMarginStyles : public testing::TestWithParam<FoldMarginCase>
{
};

}  // namespace

TEST_P(FoldMarginStyles, DefineTheSevenFoldMarkers)
{
	// Marker numbers in the same order as the symbols and fore arrays, so index i of all three
	// belongs together.
	const Int32 markers[7] = {31, 30, 29, 28, 25, 26, 27};
	const FoldMarginCase& c = GetParam();
	std::vector<SentMessage> expected;
	// Three messages per marker, define then foreground then background, give 21 messages in all,
	// in the marker order above.
	for (int i = 0; i < 7; ++i)
	{
		expected.push_back({SCI_MARKERDEFINE, uptr_t(markers[i]), c.symbols[i]});
		expected.push_back({SCI_MARKERSETFORE, uptr_t(markers[i]), sptr_t(c.fore[i])});
		expected.push_back({SCI_MARKERSETBACK, uptr_t(markers[i]), sptr_t(c.back)});
	}
	RecordingEditor editor;
	editor.SetFoldMarginStyle(c.style);
	EXPECT_EQ(editor.sent, expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, FoldMarginStyles, testing::ValuesIn(g_foldMarginCases),
                         [](const testing::TestParamInfo<FoldMarginCase>& info) {
	                         const Int32 style = info.param.style;
	                         // A minus sign is not allowed in a test name, so style -1 is named
	                         // "minus1".
	                         return style < 0 ? "minus" + std::to_string(-style) : std::to_string(style);
                         });

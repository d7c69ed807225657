// How the one-message members place and widen their arguments.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "RecordingEditor.h"

namespace
{

// The tests compare these addresses, not their contents, against the expected message arguments.
const char g_text[] = "abc";
const char g_key[] = "fold";
// Eight bytes, matching the length 8 that GetText is given below.
char g_buffer[8];

// Gives a pointer in the shape of an lParam, so the expected messages can be written the same way
// the wrapper sends them.
sptr_t Address(const void* p)
{
	return reinterpret_cast<sptr_t>(p);
}

// A document pointer beyond 32 bits, to show it is not cut.
const sptr_t g_document = static_cast<sptr_t>(0x7F00DEADBEEF0);

// `call` runs one wrapper member, and `expected` is the single message (number, wParam, lParam) it
// must send.
struct ShapeCase
{
	const char* name;
	std::function<void(CScintilla&)> call;
	SentMessage expected;
};

// Lets gtest print a failing case by its name rather than by the raw bytes of the struct and its
// std::function.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
	*os << c.name;
}

// Signed and unsigned arguments must widen differently. SetSel(-1, -1) expects wParam ~0, so -1
// keeps its sign. StyleSetFore(1, 0xFFFFFFFF) expects lParam 0xFFFFFFFF rather than -1, so it is
// widened with zeros. The marker mask 0x80000001 is given as an Int32 and is expected
// sign-widened. SetAdditionalCaretsBlink turns any non-zero value into 1.
const ShapeCase g_shapeCases[] = {
	{"text only in lParam", [](CScintilla& e) { e.SetText(g_text); }, {2181, 0, Address(g_text)}},
	{"negative positions widened with their sign", [](CScintilla& e) { e.SetSel(-1, -1); },
	 {2160, ~uptr_t(0), -1}},
	{"colour widened with zeros", [](CScintilla& e) { e.StyleSetFore(1, 0xFFFFFFFFu); },
	 {2051, 1, sptr_t(0xFFFFFFFF)}},
	{"colour in wParam widened with zeros", [](CScintilla& e) { e.SetSelFore(true, 0x80FF00u); },
	 {2067, 1, 0x80FF00}},
	{"key definition widened with zeros", [](CScintilla& e) { e.AssignCmdKey(0xFFFF0041u, 2300); },
	 {2070, uptr_t(0xFFFF0041u), 2300}},
	{"yes/no argument as 1", [](CScintilla& e) { e.SetReadOnly(true); }, {2171, 1, 0}},
	{"yes/no argument as 0", [](CScintilla& e) { e.SetUndoCollection(false); }, {2012, 0, 0}},
	{"property key and value as pointers", [](CScintilla& e) { e.SetProperty(g_key, g_text); },
	 {4004, uptr_t(Address(g_key)), Address(g_text)}},
	{"property default in lParam", [](CScintilla& e) { e.GetPropertyInt(g_key, 7); },
	 {4010, uptr_t(Address(g_key)), 7}},
	{"negative property default", [](CScintilla& e) { e.GetPropertyInt(g_key, -3); },
	 {4010, uptr_t(Address(g_key)), -3}},
	{"document at full width", [](CScintilla& e) { e.SetDocPointer(g_document); }, {2358, 0, g_document}},
	{"document reference at full width", [](CScintilla& e) { e.AddRefDocument(g_document); },
	 {2376, 0, g_document}},
	{"document release at full width", [](CScintilla& e) { e.ReleaseDocument(g_document); },
	 {2377, 0, g_document}},
	{"buffer with its length", [](CScintilla& e) { e.GetText(8, g_buffer); }, {2182, 8, Address(g_buffer)}},
	{"null buffer asks for the size", [](CScintilla& e) { e.GetSelText(nullptr); }, {2161, 0, 0}},
	{"indentation guides take yes/no", [](CScintilla& e) { e.SetIndentationGuides(true); }, {2132, 1, 0}},
	{"caret sticky takes a mode", [](CScintilla& e) { e.SetCaretSticky(2); }, {2458, 2, 0}},
	{"carets blink: any non-zero sends 1", [](CScintilla& e) { e.SetAdditionalCaretsBlink(5); }, {2567, 1, 0}},
	{"carets blink: zero sends 0", [](CScintilla& e) { e.SetAdditionalCaretsBlink(0); }, {2567, 0, 0}},
	{"keyword set and list", [](CScintilla& e) { e.SetKeyWords(3, g_text); }, {4005, 3, Address(g_text)}},
	{"colourise to the end", [](CScintilla& e) { e.Colourise(0, -1); }, {4003, 0, -1}},
	{"marker mask with the high bit", [](CScintilla& e) { e.MarkerNext(4, static_cast<Int32>(0x80000001u)); },
	 {2047, 4, sptr_t(Int32(0x80000001u))}},
	{"draw flag and format record", [](CScintilla& e) { e.FormatRange(true, nullptr); }, {2151, 1, 0}},
};

class ArgumentShapes : public testing::TestWithParam<ShapeCase>
{
};

}  // namespace

// The size is asserted first so that `sent[0]` exists; a member that sends no message, or more
// than one, fails here.
TEST_P(ArgumentShapes, ReachTheComponentAsPublished)
{
	RecordingEditor editor;
	GetParam().call(editor);
	ASSERT_EQ(editor.sent.size(), 1u);
	EXPECT_EQ(editor.sent[0], GetParam().expected);
}

// gtest accepts only letters, digits and underscores in test names, so every other character
// becomes '_'. For example, "yes/no argument as 1" becomes "yes_no_argument_as_1". The cast to
// unsigned char keeps isalnum defined for bytes above 127. The case names must stay distinct after
// this mapping.
INSTANTIATE_TEST_SUITE_P(Members, ArgumentShapes, testing::ValuesIn(g_shapeCases),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
	                         std::string name;
	                         for (const char* c = info.param.name; *c; ++c)
		                         name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	                         return name;
                         });

// The answers lie beyond 32 bits, and the offsets 16, 32 and 48 tell the four results apart, so a
// cut or mixed-up result shows.
TEST(ResultShapes, PointerSizedResultsKeepTheirWidth)
{
	RecordingEditor editor;
	editor.answers[2357] = g_document;
	editor.answers[2375] = g_document + 16;
	editor.answers[2184] = g_document + 32;
	editor.answers[2185] = g_document + 48;
	EXPECT_EQ(editor.GetDocPointer(), g_document);
	EXPECT_EQ(editor.CreateDocument(), g_document + 16);
	EXPECT_EQ(editor.GetDirectFunction(), g_document + 32);
	EXPECT_EQ(editor.GetDirectPointer(), g_document + 48);
}

// GetEndAtLastLine is expected to pass 5 through unchanged, while GetCaretSticky,
// GetIndentationGuides and CanUndo are expected to answer 1 for 2, 3 and 5.
TEST(ResultShapes, YesNoValuesThatAreNotNormalised)
{
	RecordingEditor editor;
	editor.answers[2278] = 5;  // SCI_GETENDATLASTLINE
	editor.answers[2457] = 2;  // SCI_GETCARETSTICKY: whitespace-sticky mode
	editor.answers[2133] = 3;  // SCI_GETINDENTATIONGUIDES: look-forward guides
	editor.answers[2174] = 5;  // SCI_CANUNDO
	EXPECT_EQ(editor.GetEndAtLastLine(), 5);
	EXPECT_EQ(editor.GetCaretSticky(), 1);
	EXPECT_EQ(editor.GetIndentationGuides(), 1);
	EXPECT_EQ(editor.CanUndo(), 1);
}

// 0xFFEEDD comes back unchanged as an unsigned value, and the request carries the style number in
// wParam with lParam 0.
TEST(ResultShapes, ColourAnswersComeBackWhole)
{
	RecordingEditor editor;
	editor.answers[2481] = 0xFFEEDD;  // SCI_STYLEGETFORE
	EXPECT_EQ(editor.StyleGetFore(3), 0xFFEEDDu);
	EXPECT_EQ(editor.sent[0], (SentMessage{2481, 3, 0}));
}

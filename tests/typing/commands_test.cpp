// The comment commands' results on their own, the box comment, the fold operations and the
// notifications no user input raises here (dwell, call-tip arrows), on a real editor.
#include <functional>

#include "TypingFixture.h"

namespace {

// Builds the C-style markers the tests below pass to every command; the box's middle and end
// markers start with a blank, which shows in the box test's expected text.
CommentMarkers CStyle() {
	CommentMarkers markers;
	CommentMarkers::Set(markers.lineComment, "//");
	CommentMarkers::Set(markers.streamStart, "/*");
	CommentMarkers::Set(markers.streamEnd, "*/");
	CommentMarkers::Set(markers.boxMiddle, " * ");
	CommentMarkers::Set(markers.boxStart, "/*");
	CommentMarkers::Set(markers.boxEnd, " */");
	return markers;
}

TEST_F(TypingTest, CommentCommandsAnswerWhyTheyDidNothing) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	CommentMarkers none;
	const CommentMarkers c = CStyle();
	CommentMarkers noEnd = c;
	CommentMarkers::Set(noEnd.streamEnd, "");

	Show("abc", 0, 3);
	// With no markers set, the line and box commands answer -1; the stream command does so too
	// when only its end marker is empty.
	EXPECT_EQ(Editor().CommentLines(none), -1);
	EXPECT_EQ(Editor().StreamComment(noEnd), -1);
	EXPECT_EQ(Editor().BoxComment(none), -1);
	// A selection that holds no marker to remove answers -2 rather than -1.
	EXPECT_EQ(Editor().Uncomment(c), -2);
	// An empty selection leaves the stream command and Uncomment nothing to act on, so both answer
	// -1.
	Show("abc", 1, 1);
	EXPECT_EQ(Editor().StreamComment(c), -1);
	EXPECT_EQ(Editor().Uncomment(c), -1);
	// None of these refusals changed the text or left a step to undo.
	EXPECT_EQ(Text(), "abc");
	EXPECT_FALSE(Editor().CanUndo());

	// Without a selection only the caret's line is commented.
	Show("a\nb\nc", 2, 2);
	EXPECT_EQ(Editor().CommentLines(c), 0);
	EXPECT_EQ(Text(), "a\n//b\nc");
}

// On a read-only text no command can change anything: each says so and the selection stays.
TEST_F(TypingTest, CommentCommandsOnAReadOnlyTextDoNothing) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	const CommentMarkers c = CStyle();
	// Each case pairs a command with a text and a selection it would act on if the text were
	// writable; the lambdas capture the markers by reference.
	const struct {
		const char* name;
		const char* text;
		Int32 anchor, caret;
		std::function<Int32()> command;
	} cases[] = {
		{"CommentLines", "a\nb", 0, 3, [&] { return Editor().CommentLines(c); }},
		{"StreamComment", "abc", 1, 2, [&] { return Editor().StreamComment(c); }},
		{"UncommentLines", "//a\n//b", 0, 7, [&] { return Editor().Uncomment(c); }},
		{"UncommentStream", "/*a*/", 0, 5, [&] { return Editor().Uncomment(c); }},
		{"BoxComment", "a\nb", 0, 3, [&] { return Editor().BoxComment(c); }},
	};
	for (const auto& one : cases) {
		SCOPED_TRACE(one.name);
		// Read-only is lifted first so that Show can replace the previous case's text, then set
		// again before the command runs.
		Editor().SetReadOnly(false);
		Show(one.text, one.anchor, one.caret);
		Editor().SetReadOnly(true);
		// Any nonzero answer counts as the refusal; the exact code is not checked.
		EXPECT_NE(one.command(), 0);
		EXPECT_EQ(Text(), one.text);
		EXPECT_EQ(Editor().GetAnchor(), one.anchor);
		EXPECT_EQ(Editor().GetCurrentPos(), one.caret);
	}
	Editor().SetReadOnly(false);
	Show("/*a*/", 0, 5);
	Editor().SetReadOnly(true);
	// The helpers beneath the commands refuse as well, answering false.
	EXPECT_FALSE(Editor().StreamUncomment(c));
	EXPECT_FALSE(Editor().RemoveTextAt("/*", 0));
	EXPECT_EQ(Text(), "/*a*/");
}

TEST_F(TypingTest, UncommentRemovesMarkersWhereTheyAre) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	// The selection from 0 to 11 covers all three lines; the unmarked line stays as it is, and the
	// indented marker goes while its indentation stays.
	Show("//a\nb\n  //c", 0, 11);
	EXPECT_EQ(Editor().Uncomment(CStyle()), 0);
	EXPECT_EQ(Text(), "a\nb\n  c");
	// A single undo restores all three lines, so the removal is one undo step.
	Undo();
	EXPECT_EQ(Text(), "//a\nb\n  //c");
}

// `removed` is StreamUncomment's expected answer and `textAfter` the text it leaves.
struct StreamCase {
	const char* text;
	Int32 anchor, caret;
	bool removed;
	const char* textAfter;
};

class StreamUncomment : public TypingTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamUncomment, RemovesMarkersThatEncloseTheSelectionExactly) {
	const StreamCase& c = GetParam();
	OpenEditor(LANGUAGE_INDEX_CPP);
	Show(c.text, c.anchor, c.caret);
	EXPECT_EQ(Editor().StreamUncomment(CStyle()), c.removed);
	EXPECT_EQ(Text(), c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(Selections, StreamUncomment, ::testing::Values(
	StreamCase{"/**/", 0, 4, true, ""},
	StreamCase{"/*/", 0, 3, false, "/*/"},
	StreamCase{"x/*a*/", 1, 6, true, "xa"},
	StreamCase{"/*a*/ ", 0, 6, false, "/*a*/ "},
	StreamCase{"/*a\nb*/", 0, 7, true, "a\nb"}));

TEST_F(TypingTest, BoxCommentFramesWholeLinesAtTheLeastIndentation) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	// Blanks, so the expected box indentation is counted in spaces.
	Editor().SetUseTabs(false);
	Show("    a\n  b\nc", 6, 7);  // from "b" into line 1 only
	EXPECT_EQ(Editor().BoxComment(CStyle()), 0);
	EXPECT_EQ(Text(), "    a\n  /*\n *   b\n   */\nc");
	Undo();
	EXPECT_EQ(Text(), "    a\n  b\nc");

	// A selection ending at the start of a line leaves that line out of the box.
	Show("a\nb\n", 0, 2);
	EXPECT_EQ(Editor().BoxComment(CStyle()), 0);
	EXPECT_EQ(Text(), "/*\n * a\n */\nb\n");
}

TEST_F(TypingTest, RemoveTextAtTakesTextFromTheIndentation) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	Show("  //a\n//b", 7, 7);
	EXPECT_FALSE(Editor().RemoveTextAt("#", 0));
	EXPECT_TRUE(Editor().RemoveTextAt("//", 0));
	EXPECT_EQ(Text(), "  a\n//b");
	// Without a line argument the caret's line is used, and its "//" at the start goes.
	EXPECT_TRUE(Editor().RemoveTextAtLineIndent("//"));
	EXPECT_EQ(Text(), "  a\nb");
	// An empty text counts as found and changes nothing.
	EXPECT_TRUE(Editor().RemoveTextAt("", 0));
	EXPECT_EQ(Text(), "  a\nb");
}

TEST_F(TypingTest, TopLevelFoldsCollapseAndExpand) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	Editor().SetProperty("fold", "1");
	Show("{\n{\n}\n}\nx");
	Editor().CollapseTopLevelFolds();
	EXPECT_TRUE(Editor().GetLineVisible(0));
	for (Int32 line = 1; line <= 3; ++line)
		EXPECT_FALSE(Editor().GetLineVisible(line)) << line;
	EXPECT_TRUE(Editor().GetLineVisible(4));
	EXPECT_FALSE(Editor().GetFoldExpanded(0));

	Editor().ExpandTopLevelFolds();
	for (Int32 line = 0; line <= 4; ++line)
		EXPECT_TRUE(Editor().GetLineVisible(line)) << line;
	EXPECT_TRUE(Editor().GetFoldExpanded(0));

	// Toggling on an inner line folds its parent.
	Editor().GotoLine(2);
	Editor().ToggleFoldAtCaret();
	EXPECT_FALSE(Editor().GetLineVisible(2));
	EXPECT_TRUE(Editor().GetLineVisible(1));
}

TEST_F(TypingTest, BracketOperationsFindPartnersAndEnclosingBrackets) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	Show("f(a[1], {b})", 8, 8);  // caret before "{"
	Int32 brace = -1, match = -1;
	// The answer is false here, yet both positions are filled: 8 for the brace and 10 for its
	// partner.
	EXPECT_FALSE(Editor().FindBraceMatch(brace, match));  // "{" at the caret, partner after it
	EXPECT_EQ(brace, 8);
	EXPECT_EQ(match, 10);
	// The search starts after the caret, so the "{" at the caret is passed over.
	EXPECT_EQ(Editor().FindEnclosingBracket(), 10);
	// With false it answers 1, the "(" that is still open before the caret.
	EXPECT_EQ(Editor().FindUnmatchedBracket(false), 1);
	// With the caret at 8, before "{", it jumps to the partner at 10.
	Editor().GoToMatchingBrace();
	EXPECT_EQ(Editor().GetCurrentPos(), 10);
	Editor().GotoPos(5);  // inside "a[1]" after "1": no bracket before, "]" at the caret
	Editor().GoToMatchingBrace();
	// The "]" at 5 pairs with the "[" at 3.
	EXPECT_EQ(Editor().GetCurrentPos(), 3);
	EXPECT_EQ(Editor().LeastIndentedLine(0, 0), 0);
}

TEST_F(TypingTest, DwellShowsTheWordUnderTheMouseAsACallTip) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	Show("x = foo.bar;");
	SCNotification dwell{};
	dwell.nmhdr.code = SCN_DWELLSTART;
	// Position 5 lies inside "foo".
	dwell.position = 5;
	Editor().HandleNotification(dwell);
	EXPECT_TRUE(Editor().CallTipActive());
	dwell.nmhdr.code = SCN_DWELLEND;
	Editor().HandleNotification(dwell);
	EXPECT_FALSE(Editor().CallTipActive());

	// Nothing under the mouse, or no position: no tip.
	dwell.nmhdr.code = SCN_DWELLSTART;
	// Position 2 is the "=", which is no word character.
	dwell.position = 2;
	Editor().HandleNotification(dwell);
	// -1 stands for no position.
	dwell.position = -1;
	Editor().HandleNotification(dwell);
	EXPECT_FALSE(Editor().CallTipActive());
}

TEST_F(TypingTest, ALongDwellWordIsCutAtACharacterBoundary) {
	OpenEditor(LANGUAGE_INDEX_TEXT);
	std::string word(198, 'a');
	word += "\xC3\xA9\xC3\xA9";  // the 199th byte starts a two-byte character
	Show(word + " rest");
	char buffer[200];
	// A 200-byte buffer holds at most 199 bytes and the terminator; byte 199 would split the first
	// two-byte character, so the cut falls back to 198.
	const Int32 length = Editor().GetWordTextAt(buffer, 200, 3, 3, Editor().GetLength(), IsDwellWordChar, true);
	EXPECT_EQ(length, 198);
	EXPECT_EQ(std::string(buffer), std::string(198, 'a'));
	// A buffer of size 0 gets nothing, and the answer is 0.
	EXPECT_EQ(Editor().GetWordTextAt(buffer, 0, 3, 3, Editor().GetLength(), IsDwellWordChar, true), 0);

	Show("line\r\nnext");
	// With no character test, the range from 0 to 6 still yields only "line", without the CR LF.
	EXPECT_EQ(Editor().GetWordTextAt(buffer, 200, 0, 6, 0, nullptr, true), 4);
	EXPECT_EQ(std::string(buffer), "line");
}

TEST_F(TypingTest, CallTipArrowsStepTheOverloadWithinItsCount) {
	OpenEditor(LANGUAGE_INDEX_CPP);
	SCNotification click{};
	click.nmhdr.code = SCN_CALLTIPCLICK;
	// Position 1 steps back, but the overload stays at 0, its lowest value.
	click.position = 1;
	Editor().HandleNotification(click);
	EXPECT_EQ(Editor().callTipOverload, 0);
	// Position 2 steps forward from 0 to 1.
	click.position = 2;
	Editor().HandleNotification(click);
	EXPECT_EQ(Editor().callTipOverload, 1);
	// From 255 a further forward step leaves the value unchanged.
	Editor().callTipOverload = 255;
	Editor().HandleNotification(click);
	EXPECT_EQ(Editor().callTipOverload, 255);
}

TEST(DwellWordCharacters, EndAtBlanksAndPunctuationButNotUnderscoresOrUtf8) {
	for (char c : std::string(" \t\r\n.,;()[]{}<>=+-*/\\\"'`~!@#$%^&|?:"))
		EXPECT_FALSE(IsDwellWordChar(c)) << c;
	// Letters, digits, the underscore, every byte of a UTF-8 sequence and DEL all count as word
	// characters.
	for (char c : std::string("_azAZ09\xC3\xA9\x7F"))
		EXPECT_TRUE(IsDwellWordChar(c)) << static_cast<int>(c);
	// The terminating zero ends a word.
	EXPECT_FALSE(IsDwellWordChar('\0'));
}

}  // namespace

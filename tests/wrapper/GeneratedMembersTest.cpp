// The generated one-message members against the component's own header and the member list.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CScintillaMemberTable.h"
#include "RecordingEditor.h"

namespace
{

// A file that cannot be opened gives an empty string rather than an error; the callers notice this
// only through the counts they check.
std::string ReadFile(const std::string& path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// Every "#define SCI_NAME number" of the component's Scintilla.h.
std::map<std::string, long> MessageNumbersOfHeader()
{
	// QUENZIL_SOURCE_DIR must be a string literal, since it is joined to the relative path by
	// literal concatenation.
	const std::string header = ReadFile(QUENZIL_SOURCE_DIR "/third_party/scintilla/include/Scintilla.h");
	std::map<std::string, long> numbers;
	std::istringstream lines(header);
	std::string line;
	while (std::getline(lines, line))
	{
		std::istringstream fields(line);
		std::string directive, name, value;
		// Splits on whitespace, so "#define SCI_X 2001" yields three fields; a line with fewer
		// fields leaves the rest empty.
		fields >> directive >> name >> value;
		// Only plain decimal values are kept; hex numbers, negative values and expressions fail
		// the digit check and are left out.
		if (directive == "#define" && name.compare(0, 4, "SCI_") == 0 && !value.empty()
		    && value.find_first_not_of("0123456789") == std::string::npos)
			numbers[name] = std::stol(value);
	}
	return numbers;
}

// The members the wrapper offers: "Name number" lines of tools/wrapper_members.txt.
std::map<std::string, long> ListedMembers()
{
	std::istringstream lines(ReadFile(QUENZIL_SOURCE_DIR "/tools/wrapper_members.txt"));
	std::map<std::string, long> members;
	std::string line;
	while (std::getline(lines, line))
	{
		// Blank lines and lines starting with '#' are skipped as comments.
		if (line.empty() || line[0] == '#')
			continue;
		std::istringstream fields(line);
		std::string name;
		long number = 0;
		// A number that fails to parse stays 0, and a repeated name keeps the number from its last
		// line.
		fields >> name >> number;
		members[name] = number;
	}
	return members;
}

// Builds the header's name by upper-casing the member name behind "SCI_", so "GetReadOnly" becomes
// "SCI_GETREADONLY".
std::string MessageName(const std::string& member)
{
	std::string name = "SCI_";
	for (char c : member)
		name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return name;
}

}  // namespace

TEST(GeneratedMembers, EachSendsItsMessageUnderTheHeadersNameAndNumber)
{
	const std::map<std::string, long> header = MessageNumbersOfHeader();
	// More than 400 defines shows the header was found and parsed; an unread file would otherwise
	// make the loop below fail for every member.
	ASSERT_GT(header.size(), 400u) << "Scintilla.h could not be read";

	for (const CScintillaMemberInfo& member : g_cscintillaMembers)
	{
		SCOPED_TRACE(member.name);
		const auto define = header.find(MessageName(member.name));
		ASSERT_NE(define, header.end()) << "no " << MessageName(member.name) << " in Scintilla.h";
		EXPECT_EQ(define->second, static_cast<long>(member.message));

		// Each member, called on a fresh recorder, must send exactly one message, and it must
		// carry the number the header gives the member's upper-cased name.
		RecordingEditor editor;
		member.call(editor);
		ASSERT_EQ(editor.sent.size(), 1u);
		EXPECT_EQ(editor.sent[0].message, member.message);
	}
}

TEST(GeneratedMembers, AreExactlyTheListedMembersWithTheListedNumbers)
{
	const std::map<std::string, long> listed = ListedMembers();
	std::map<std::string, long> generated;
	for (const CScintillaMemberInfo& member : g_cscintillaMembers)
		EXPECT_TRUE(generated.emplace(member.name, member.message).second) << "twice: " << member.name;

	// The list must hold 455 members; comparing the maps then checks names and numbers both ways,
	// catching missing and extra members.
	EXPECT_EQ(listed.size(), 455u);
	EXPECT_EQ(generated, listed);

	// Two members sharing one message number would pass the name checks, so the numbers are
	// checked for uniqueness separately.
	std::set<UInt32> numbers;
	for (const CScintillaMemberInfo& member : g_cscintillaMembers)
		EXPECT_TRUE(numbers.insert(member.message).second) << "number used twice: " << member.message;
}

TEST(GeneratedMembers, YesNoGettersAreExactlyTheNormalisedOnes)
{
	const std::set<std::string> yesNoGetters = {
		"CanRedo", "GetUndoCollection", "GetBufferedDraw", "GetCaretLineVisible", "AutoCActive",
		"AutoCGetCancelAtStart", "AutoCGetChooseSingle", "AutoCGetIgnoreCase", "AutoCGetAutoHide",
		"GetUseTabs", "GetHScrollBar", "GetIndentationGuides", "GetReadOnly", "GetModify", "CanPaste",
		"CanUndo", "GetOvertype", "CallTipActive", "GetLineVisible", "GetFoldExpanded",
		"GetMarginSensitiveN", "GetTabIndents", "GetBackSpaceUnIndents", "AutoCGetDropRestOfWord",
		"GetVScrollBar", "GetTwoPhaseDraw", "GetViewEOL", "SelectionIsRectangle", "GetFocus",
		"GetMouseDownCaptures", "GetCaretSticky", "GetPasteConvertEndings", "GetAdditionalCaretsBlink"};

	// Collects the members whose result kind is "yesno"; this set must equal the list above
	// exactly.
	std::set<std::string> normalised;
	for (const CScintillaMemberInfo& member : g_cscintillaMembers)
		if (std::string(member.result) == "yesno")
			normalised.insert(member.name);
	EXPECT_EQ(normalised, yesNoGetters);
}

// Every member answers what the component answers, except that yes/no getters answer 0 or 1
// and pointer-sized answers keep their full width.
TEST(GeneratedMembers, ResultsComeBackUnchangedOrNormalised)
{
	// A value needing more than 32 bits, so a pointer answer cut to 32 bits would not compare
	// equal.
	const sptr_t wide = static_cast<sptr_t>(0x123456789AB0);
	for (const CScintillaMemberInfo& member : g_cscintillaMembers)
	{
		SCOPED_TRACE(member.name);
		const std::string kind = member.result;
		RecordingEditor editor;
		// The answer 2 is neither 0 nor 1. A yes/no getter that passed it through unchanged would
		// return 2 instead of 1, and a void member must still return 0.
		editor.answers[member.message] = kind == "pointer" ? wide : 2;
		const sptr_t result = member.call(editor);
		if (kind == "void")
			EXPECT_EQ(result, 0);
		else if (kind == "yesno")
			EXPECT_EQ(result, 1);
		else if (kind == "pointer")
			EXPECT_EQ(result, wide);
		else
			EXPECT_EQ(result, 2);

		// A zero answer must come back as 0 from every member that has a result, yes/no getters
		// included.
		editor.answers[member.message] = 0;
		if (kind != "void")
		{
			EXPECT_EQ(member.call(editor), 0);
		}
	}
}

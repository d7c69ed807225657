/*
 * Checks the JSON-like text ContainerToJson builds from a BaseContainer, and the helpers it relies
 * on: DataTypeName and DataToJson for each entry's type and value, FourCCToString for the
 * id_string line and EscapeJsonString for quoted text. The tests compare whole dumps built by
 * Entry and Dump, so any change in the tabs, commas or newlines of the real output must be
 * mirrored in those two helpers. Values whose type has no name also put an "Unknown:" line on the
 * host console, which the fixture keeps from echoing and clears by resetting the host world before
 * and after each test.
 */
#include "ContainerToJson.h"
#include "c4d_description.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Lets a GeData carry any type id that has no matching setter; Clone gives a new empty instance
// and IsEqual reports every pair equal, so the value has no content of its own.
class OpaqueData : public CustomDataType
{
public:
	CustomDataType* Clone() const override { return new OpaqueData(); }
	Bool IsEqual(const CustomDataType&) const override { return true; }
};

// The result's GetType is the given id, which is all the dump code can look at for these values.
GeData OfType(Int32 type)
{
	return GeData(type, OpaqueData());
}

// One entry at depth 0 as the dump writes it, the optional extra line included.
std::string Entry(Int32 id, const std::string& type, const std::string& extra, const std::string& value)
{
	// Entry lines stand one tab in, the key is the decimal id, and the value line has no trailing
	// comma; callers join entries with ",\n" as the dump does.
	return "\t\"" + std::to_string(id) + "\":\t {\n\t\"type\":\t\"" + type + "\",\n" + extra + "\t\"value\":\t" + value +
		"\n\t}";
}

std::string Dump(const std::string& entries)
{
	// The outer braces carry no indentation and the text ends in a newline; with no entries this
	// gives "{\n\n}\n", as NullAndEmpty expects.
	return "{\n" + entries + "\n}\n";
}

std::string DumpOf(const BaseContainer& bc)
{
	// Depth 0 is the top level, whose entries stand one tab in.
	return ContainerToJson(&bc, 0).ToUtf8();
}

class ContainerDump : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::ResetWorld();
		host::SetConsoleEcho(false);
	}
	void TearDown() override { host::ResetWorld(); }
};
} // namespace

TEST_F(ContainerDump, NullAndEmpty)
{
	// A null container yields an empty text rather than empty braces.
	EXPECT_EQ(ContainerToJson(nullptr, 0).ToUtf8(), "");
	BaseContainer empty;
	EXPECT_EQ(DumpOf(empty), "{\n\n}\n");
}

TEST_F(ContainerDump, TwoEntriesWithAFourCharacterId)
{
	BaseContainer bc;
	bc.SetInt32(1001, 5);
	// The key is the decimal value 1684174183, and because that id lies above four blanks it also
	// gets an id_string line with its four characters; 1001 is too small for one.
	bc.SetInt32(FourCC("dbug"), 2);
	EXPECT_EQ(DumpOf(bc),
		"{\n\t\"1001\":\t {\n\t\"type\":\t\"Int32\",\n\t\"value\":\t5\n\t},\n\t\"1684174183\":\t {\n\t\"type\":\t"
		"\"Int32\",\n\t\"id_string\":\t\"dbug\",\n\t\"value\":\t2\n\t}\n}\n");
	// Int32 has a type name, so nothing is reported on the console.
	EXPECT_TRUE(host::ConsoleLines().empty());
}

TEST_F(ContainerDump, NestedContainersIndentTwoTabsDeeper)
{
	BaseContainer inner;
	inner.SetInt32(1, 3);
	BaseContainer bc;
	bc.SetContainer(7, inner);
	// The nested dump opens on the value line, its entries stand three tabs in, two deeper than
	// their parent, and its closing brace starts an unindented line followed by a blank line
	// before the parent entry closes.
	EXPECT_EQ(DumpOf(bc),
		"{\n\t\"7\":\t {\n\t\"type\":\t\"CONTAINER\",\n\t\"value\":\t{\n\t\t\t\"1\":\t {\n\t\t\t\"type\":\t\"Int32\",\n"
		"\t\t\t\"value\":\t3\n\t\t\t}\n}\n\n\t}\n}\n");

	// Two levels down the entries stand five tabs in.
	BaseContainer deepest;
	deepest.SetInt32(9, 1);
	BaseContainer middle;
	middle.SetContainer(8, deepest);
	BaseContainer top;
	top.SetContainer(7, middle);
	const std::string text = DumpOf(top);
	// Each level adds two tabs: 1 for the top entry, 3 for id 8, then 5 for the entry with id 9.
	EXPECT_NE(text.find("\n\t\t\t\t\t\"9\":\t {\n\t\t\t\t\t\"type\":\t\"Int32\",\n\t\t\t\t\t\"value\":\t1\n\t\t\t\t\t}\n}\n"),
		std::string::npos)
		<< text;
}

TEST_F(ContainerDump, IdStringOnlyAboveFourBlanksAndNotForContainers)
{
	struct Case
	{
		Int32 id;
		bool hasIdString;
		const char* idString;
	};
	// 538976289 is one above the four-blank id and its lowest byte reads as '!', so it is the
	// smallest id shown with an id_string; -5 compares below as a signed number although its high
	// byte is set.
	const Case cases[] = {
		{538976288, false, ""},       // four blanks
		{538976289, true, "   !"},
		{FourCC("slda"), false, ""},  // a container: no id_string
		{-5, false, ""},              // high bit set: below as a signed number
		{1000, false, ""},
	};
	for (const Case& c : cases)
	{
		BaseContainer bc;
		// The FourCC case is stored as a container to show that containers get no id_string even
		// when their id is large enough.
		if (c.id == FourCC("slda"))
			bc.SetContainer(c.id, BaseContainer());
		else
			bc.SetInt32(c.id, 1);
		const std::string text = DumpOf(bc);
		const std::string line = std::string("\t\"id_string\":\t\"") + c.idString + "\",\n";
		// When an id_string is expected the exact line is searched for, otherwise just the key, so
		// a line that is wrongly missing or wrongly present both fail.
		EXPECT_EQ(text.find(c.hasIdString ? line : std::string("id_string")) != std::string::npos, c.hasIdString)
			<< c.id << "\n"
			<< text;
	}
}

TEST_F(ContainerDump, PluginNameForContainersUnderRegisteredPluginIds)
{
	host::RegisterTestPlugin(1015694, PLUGINTYPE_CUSTOMGUI, String("Quenzil"), Filename("/plugins/quenzil"));
	host::RegisterTestPlugin(1000001, PLUGINTYPE_CUSTOMGUI, String("Nameless"), Filename());
	host::RegisterTestPlugin(999999, PLUGINTYPE_CUSTOMGUI, String("Low"), Filename("/plugins/low"));

	BaseContainer bc;
	bc.SetContainer(1015694, BaseContainer());
	bc.SetContainer(1000001, BaseContainer());
	bc.SetContainer(999999, BaseContainer());
	bc.SetContainer(1234567, BaseContainer());
	bc.SetInt32(1015694 + 1, 0);

	const std::string empty = "{\n\n}\n";
	// Only 1015694 gets a plugin_name line, holding its plugin's path with each slash escaped;
	// 1000001 has an empty filename, 999999 gets none despite its path, 1234567 is not registered
	// and the Int32 at 1015695 is no container. Entries keep the order they were set in.
	EXPECT_EQ(DumpOf(bc),
		Dump(Entry(1015694, "CONTAINER", "\t\"plugin_name\":\t\"\\/plugins\\/quenzil\",\n", empty) + ",\n" +
			Entry(1000001, "CONTAINER", "", empty) + ",\n" + Entry(999999, "CONTAINER", "", empty) + ",\n" +
			Entry(1234567, "CONTAINER", "", empty) + ",\n" +
			Entry(1015695, "Int32", "", "0")));
}

TEST_F(ContainerDump, ValueAndTypeTextsByType)
{
	struct Case
	{
		GeData value;
		const char* type;
		const char* text;
	};
	Matrix m(Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9), Vector(0, 0, 1));
	// A BaseTime prints as numerator over denominator, 1/4 = 0.25, and 0 when the denominator is
	// zero; strings and filenames are quoted with quote, slash and backslash escaped; a DescID
	// prints only its first level's id, so -7 wins over 9, while an empty DescID or a value of
	// that type holding no DescID falls back to the type name.
	const Case cases[] = {
		{GeData(), "NIL", "\"DA_NIL\""},
		{GeData(Int32(-3)), "Int32", "-3"},
		{GeData(Float64(2.5)), "REAL", "2.5000000"},
		{GeData(BaseTime(1.0, 4.0)), "BASETIME ", "0.2500000"},
		{GeData(BaseTime(7.0, 0.0)), "BASETIME ", "0.0000000"},
		{GeData(Vector(1, -2, 0.5)), "VECTOR", "[1.0000000, -2.0000000, 0.5000000]"},
		{GeData(m), "MATRIX",
			"[\n [1.0000000, 2.0000000, 3.0000000],\n[4.0000000, 5.0000000, 6.0000000],\n[7.0000000, 8.0000000, "
			"9.0000000],\n[0.0000000, 0.0000000, 1.0000000]\n]"},
		{GeData(String("a\"b/c")), "STRING", "\"a\\\"b\\/c\""},
		{GeData(Filename("C:\\x")), "FILENAME", "\"C:\\\\x\""},
		{OfType(DA_BYTEARRAY), "BYTEARRAY", "\"DA_BYTEARRAY\""},
		{OfType(DA_ALIASLINK), "ALIASLINK", "\"DTYPE_BASELISTLINK\""},
		{OfType(DA_MARKER), "MARKER", "\"DA_MARKER\""},
		{OfType(DA_MISSINGPLUG), "MISSINGPLUG", "\"DA_MISSINGPLUG\""},
		{OfType(200000266), "CUSTOMDATATYPE_COLORPROFILE", "\"CUSTOMDATATYPE_COLORPROFILE\""},
		{OfType(200000275), "CUSTOMDATATYPE_UNITSCALE", "\"CUSTOMDATATYPE_UNITSCALE\""},
		{GeData(CUSTOMDATATYPE_DESCID, DescID(DescLevel(1234, DA_LONG, 0))), "CUSTOMDATATYPE_DESCID", "\"DescID 1234\""},
		{GeData(CUSTOMDATATYPE_DESCID, DescID(DescLevel(-7), DescLevel(9))), "CUSTOMDATATYPE_DESCID", "\"DescID -7\""},
		{GeData(CUSTOMDATATYPE_DESCID, DescID()), "CUSTOMDATATYPE_DESCID", "\"CUSTOMDATATYPE_DESCID\""},
		{OfType(CUSTOMDATATYPE_DESCID), "CUSTOMDATATYPE_DESCID", "\"CUSTOMDATATYPE_DESCID\""},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(DataTypeName(c.value).ToUtf8(), c.type) << c.value.GetType();
		EXPECT_EQ(DataToJson(c.value, 0).ToUtf8(), c.text) << c.value.GetType();
	}
	EXPECT_TRUE(host::ConsoleLines().empty());
}

TEST_F(ContainerDump, TypesWithoutANameAreReportedOnTheConsole)
{
	struct Case
	{
		GeData value;
		const char* text;
		const char* console;
	};
	int object = 0;
	GeData pointer;
	pointer.SetVoid(&object);
	const Case cases[] = {
		{GeData(Int64(1) << 40), "\"Unknown 26\"", "Unknown:26"},
		{pointer, "\"Unknown 14\"", "Unknown:14"},
		{OfType(1000), "\"Unknown 1000\"", "Unknown:1000"},
	};
	for (const Case& c : cases)
	{
		host::ClearConsole();
		EXPECT_EQ(DataTypeName(c.value).ToUtf8(), "");
		EXPECT_EQ(DataToJson(c.value, 0).ToUtf8(), c.text);
		// Clearing the console before each case makes this an exact one-line check.
		EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{c.console});
	}

	// A colour has a value, unquoted like a vector, but no type name.
	host::ClearConsole();
	const GeData colour = OfType(DTYPE_COLOR);
	EXPECT_EQ(DataTypeName(colour).ToUtf8(), "");
	// Though OpaqueData holds nothing, the colour still prints as three zero components and
	// reports its type id once.
	EXPECT_EQ(DataToJson(colour, 0).ToUtf8(), "[0.0000000, 0.0000000, 0.0000000]");
	EXPECT_EQ(host::ConsoleLines(), std::vector<std::string>{"Unknown:3"});

	// Each dump of such a value prints the line again.
	host::ClearConsole();
	BaseContainer bc;
	bc.SetInt64(5, 7);
	// The type field is empty but still written.
	EXPECT_EQ(DumpOf(bc), Dump(Entry(5, "", "", "\"Unknown 26\"")));
	EXPECT_EQ(DumpOf(bc), Dump(Entry(5, "", "", "\"Unknown 26\"")));
	// Two dumps give two console lines: nothing remembers that the type was already reported.
	EXPECT_EQ(host::ConsoleLines(), (std::vector<std::string>{"Unknown:26", "Unknown:26"}));
}

TEST_F(ContainerDump, RepeatedIdsShowTheirOwnValues)
{
	BaseContainer bc;
	bc.InsData(3, GeData(Int32(1)));
	bc.InsData(3, GeData(Int32(2)));
	// InsData adds a second entry with the same id instead of replacing the first, and the dump
	// shows both in insertion order with their own values.
	EXPECT_EQ(DumpOf(bc), Dump(Entry(3, "Int32", "", "1") + ",\n" + Entry(3, "Int32", "", "2")));
}

TEST(FourCCToString, HighByteFirstSkippingLeadingZeros)
{
	// Bytes are read from the highest down; leading zero bytes are skipped, the first zero after a
	// character ends the text (0x61006263 gives only "a"), zero gives an empty text, and bytes
	// above 0x7F become code points of the same value.
	const struct
	{
		Int32 id;
		std::vector<Int32> chars;
	} cases[] = {
		{0x61626364, {'a', 'b', 'c', 'd'}},
		{0x00616263, {'a', 'b', 'c'}},
		{0x00006100, {'a'}},
		{0x61006263, {'a'}},
		{0, {}},
		{static_cast<Int32>(0xE9FF2041u), {0xE9, 0xFF, ' ', 'A'}},
	};
	for (const auto& c : cases)
	{
		const String text = FourCCToString(c.id);
		std::vector<Int32> chars;
		for (Int32 i = 0; i < text.GetLength(); ++i)
			chars.push_back(static_cast<Int32>(text[i]));
		EXPECT_EQ(chars, c.chars) << c.id;
	}
}

TEST(EscapeJsonString, EscapesOnlyTheEightCharacters)
{
	// Only quote, slash, backslash and the five named control characters are escaped; other
	// control bytes such as 0x01 and 0x7F pass through raw, as do UTF-8 sequences, and the result
	// is always wrapped in quotes.
	const struct
	{
		String in;
		const char* out;
	} cases[] = {
		{String(""), "\"\""},
		{String("a\"b/c"), "\"a\\\"b\\/c\""},
		{String("\b\t\n\f\r\\"), "\"\\b\\t\\n\\f\\r\\\\\""},
		{String("\x01\x1f\x7f"), "\"\x01\x1f\x7f\""},
		{String("\xC3\xA9\xE2\x82\xAC"), "\"\xC3\xA9\xE2\x82\xAC\""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(EscapeJsonString(c.in).ToUtf8(), c.out);
}

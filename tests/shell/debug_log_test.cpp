// At debug level 2 a new editor writes "<<<iScintillaGui>>>" and the dump of its settings to
// the debug log in the host's start-up folder; below that it writes nothing.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "ShellFixture.h"
#include "scratch_folder.h"

namespace {

std::string Decimal(Int32 id) {
	return std::to_string(id);
}

// One Int32 entry of a top-level dump, as it stands between the braces.
std::string Int32Entry(Int32 id, Int32 value, const char* idString) {
	// Builds one entry in the dump's layout: the decimal id as the key, a space before the opening
	// brace, then the type, the optional id_string and the value, with no trailing comma. Callers
	// add the ",\n" between entries. Passing a null idString leaves the id_string line out.
	std::string entry = "\t\"" + Decimal(id) + "\":\t {\n\t\"type\":\t\"Int32\",\n";
	if (idString)
		entry += "\t\"id_string\":\t\"" + std::string(idString) + "\",\n";
	return entry + "\t\"value\":\t" + std::to_string(value) + "\n\t}";
}

class DebugLogTest : public ShellTest {
protected:
	// Each test points the host's start-up folder at its own scratch folder, so the log starts
	// absent and nothing from an earlier test can leak into the comparison.
	void SetUp() override {
		ShellTest::SetUp();
		ASSERT_FALSE(scratch.Path().empty());
		host::SetStartupPath(Filename(String(folder.c_str())));
	}
	std::string LogPath() const { return folder + "/LogC4D.log"; }
	// Opening the stream fails when no log file was written.
	bool LogExists() const { return std::ifstream(LogPath()).good(); }
	// Reads the log in binary so the expected text is compared byte for byte, line feeds included.
	std::string Log() const {
		std::ifstream in(LogPath(), std::ios::binary);
		std::ostringstream bytes;
		bytes << in.rdbuf();
		return bytes.str();
	}
	const host::testing::ScratchFolder scratch;
	// Declared after scratch, so scratch is already constructed when this is bound.
	const std::string& folder = scratch.Path();
};

// The font name holds a slash and quotes so the test can check that the dump writes '/' as "\/"
// and '"' as "\"". The whole dump ends with "\n}\n" and one blank line.
TEST_F(DebugLogTest, LevelTwoLogsTheBannerAndTheSettingsDump) {
	auto dialog = OpenParameter({{"LANGUAGE", "1"}, {"DEBUG_MODE", "2"}, {"FONT_NAME", "Mono/\"Sans\""}}, "x");
	ASSERT_NE(dialog, nullptr);
	const std::string expected = "<<<iScintillaGui>>>\n"
		"{\n" +
		Int32Entry(FourCC("lang"), 1, "lang") + ",\n" +
		Int32Entry(1684174183, 2, "dbug") + ",\n" +
		"\t\"" + Decimal(FourCC("font")) + "\":\t {\n\t\"type\":\t\"STRING\",\n\t\"id_string\":\t\"font\",\n"
		"\t\"value\":\t\"Mono\\/\\\"Sans\\\"\"\n\t}"
		"\n}\n"
		"\n";
	EXPECT_EQ(Log(), expected);
	CloseParameter(*dialog);
}

// The first dialog leaves view state for parameter 77 in the host. Deleting its log means only the
// second dialog's dump is read, and that dump carries the stored state as the nested 'slda'
// container.
TEST_F(DebugLogTest, TheViewStateOfANewEditorIsDumpedAsANestedContainer) {
	const Int32 parameter = 77;
	auto first = OpenParameter({{"DEBUG_MODE", "2"}}, "x", 600, 400, parameter);
	CloseParameter(*first);
	std::remove(LogPath().c_str());

	auto second = OpenParameter({{"DEBUG_MODE", "2"}}, "x", 600, 400, parameter);
	const std::string log = Log();
	const std::string head = "<<<iScintillaGui>>>\n{\n" + Int32Entry(1684174183, 2, "dbug") + ",\n";
	ASSERT_EQ(log.compare(0, head.size(), head), 0) << log;
	// 'slda' holds a container: no id_string, no plugin name, its entries two levels deeper.
	const std::string nested = "\t\"" + Decimal(FourCC("slda")) + "\":\t {\n\t\"type\":\t\"CONTAINER\",\n"
		"\t\"value\":\t{\n\t\t\t\"1\":\t {\n\t\t\t\"type\":\t\"Int32\",\n\t\t\t\"value\":\t0\n\t\t\t},\n";
	EXPECT_EQ(log.compare(head.size(), nested.size(), nested), 0) << log;
	// The container's last entry, 1030, must hold the foreground colour of style 30 as the second
	// editor reports it.
	const std::string tail = "\t\t\t\"1030\":\t {\n\t\t\t\"type\":\t\"Int32\",\n\t\t\t\"value\":\t" +
		std::to_string(GuiOf(*second)->m_edit.m_scintilla.StyleGetFore(30)) + "\n\t\t\t}\n}\n\n\t}\n}\n\n";
	ASSERT_GE(log.size(), tail.size());
	EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
	CloseParameter(*second);
}

// Levels 0 and 1 must not create the file at all, not just leave it empty.
TEST_F(DebugLogTest, LowerLevelsWriteNoLog) {
	for (const char* level : {"0", "1"}) {
		auto dialog = OpenParameter({{"DEBUG_MODE", level}}, "x");
		CloseParameter(*dialog);
	}
	EXPECT_FALSE(LogExists());
}

}  // namespace

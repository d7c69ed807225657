// After "Build Symbols for AutoComplete.", typing in a Python editor offers the built names:
// the c4d listings and the text's own classes and functions.
#include <string>
#include <vector>

#include "../typing/TypingFixture.h"

namespace {

const char* const SOURCE =
	"class Shape(object):\n"
	"    def area(self):\n"
	"        return 0\n"
	"def make_shape():\n"
	"    return Shape()\n";

class BuiltSymbolsTest : public TypingTest {
protected:
	// Types `prefix` on a new last line and asks for the completion list.
	std::vector<std::string> WordsFor(const std::string& prefix) {
		Editor().AutoCCancel();
		Show(std::string(SOURCE) + "\n");
		Editor().GotoPos(Editor().GetLength());
		Type(prefix);
		if (!Editor().AutoCActive())
			Ctrl(KEY_SPACE, " ");
		return ListWords();
	}
};

TEST_F(BuiltSymbolsTest, CompletionOffersTheBuiltNames) {
	OpenEditor(LANGUAGE_INDEX_PYTHON, 0);
	EXPECT_EQ(WordsFor("make_"), std::vector<std::string>{});
	Show(SOURCE);
	ASSERT_EQ(Editor().editor.BuildSymbols(2), 1);
	EXPECT_EQ(WordsFor("make_"), std::vector<std::string>{"make_shape"});
	EXPECT_EQ(WordsFor("BaseB"), std::vector<std::string>{"BaseBitmap"});
	EXPECT_EQ(WordsFor("Shap"), std::vector<std::string>{"Shape"});
	EXPECT_EQ(WordsFor("GetActiveD"), std::vector<std::string>{"GetActiveDocument"});
}

TEST_F(BuiltSymbolsTest, TheListOpensByItselfAfterTheThreshold) {
	OpenEditor(LANGUAGE_INDEX_PYTHON, 3);
	Show(SOURCE);
	ASSERT_EQ(Editor().editor.BuildSymbols(2), 1);
	Editor().GotoPos(Editor().GetLength());
	Type("mak");
	EXPECT_EQ(ListWords(), std::vector<std::string>{"make_shape"});
}

}  // namespace

// The nine languages: lexer, properties, keyword lists and colours, on a fresh editor and
// after a switch from another language; inactive preprocessor text painted in its own colours.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "LexPython.h"
#include "ProgramLexerStyles.h"
#include "SciLexer.h"

namespace {

using Property = std::pair<std::string, std::string>;
using KeywordSet = std::pair<int, std::string>;

// The lists each language hands to its lexer, quoted as the editor must send them.
const char* const PYTHON_0 =
	"and as assert break class continue def del elif else except exec finally for global if in is lambda "
	"not or pass print raise return try while with yield";
const char* const PYTHON_1 = "False None True";
const char* const PYTHON_2 =
	"abs divmod input open staticmethod all enumerate ord any eval isinstance pow sum basestring execfile "
	"issubclass super bin file iter property bool filter len range bytearray list raw_input unichr callable "
	"format locals reduce chr frozenset reload vars classmethod getattr map repr xrange cmp globals max "
	"reversed zip compile hasattr memoryview round hash min set apply delattr help next setattr buffer dict "
	"hex object slice coerce dir id oct sorted intern self";
// Python sends no set 3; this list goes to set 4.
const char* const PYTHON_4 = "int str tuple type float unicode long complex";
const char* const PYTHON_5 = "from import";
// The doubled and trailing blanks are part of the expected message, since the recorded lists are
// compared as whole strings.
const char* const CPP_0 =
	"class struct union enum auto const static inline friend mutable template typename virtual volatile "
	"private protected public explicit export extern register asm if else for while do break continue "
	"switch case default goto return  this sizeof namespace operator typedef typeid  using compl "
	"static_cast const_cast dynamic_cast  reinterpret_cast new delete try catch throw static_assert nullptr "
	"alignas alignof constexpr decltype noexcept thread_local ";
const char* const CPP_1 =
	"void bool char float double int long short signed unsigned size_t Bool LONG ULONG Real SReal LReal "
	"CHAR UCHAR UINT INT SWORD UWORD Vector Matrix String and and_eq xor xor_eq bitand bitor not not_eq  "
	"or or_eq true TRUE ";
// The third C++ list is checked as documentation keywords inside a doc comment, not as plain
// words.
const char* const CPP_2 = "false FALSE ";
const char* const COFFEE_0 =
	"var const struct class enum this if else switch case do while for break continue return new try catch ";
const char* const COFFEE_1 =
	"void bool char float double int long short signed unsigned size_t bytes array string anytype custom "
	"vector Matrix and and_eq xor xor_eq bitand bitor not not_eq  or or_eq true TRUE ";
const char* const COFFEE_2 = "false FALSE ";
// COFFEE's fourth list goes into set 3, the set the C++ set-up sends empty.
const char* const COFFEE_3 = "extends include ";

// Every property any language sets.
const char* const PROPERTY_KEYS[] = {"fold", "fold.compact", "fold.comment", "fold.comment.python",
	pythonTabNannyProperty, "lexer.python.keywords2.no.sub.identifiers", "fold.preprocessor",
	"fold.perl.pod", "fold.perl.package", "fold.coffeescript.comment"};

// language is the value put in the editor's m_language, lexer the one SCI_SETLEXER must carry, and
// properties and keywords the messages expected, in the order sent.
struct LanguageCase {
	const char* name;
	Int32 language;
	Int32 lexer;
	int useTabs;  // -1: left as it was
	std::vector<Property> properties;
	std::vector<KeywordSet> keywords;
};

const std::vector<Property> CPP_PROPERTIES = {
	{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"}, {"fold.preprocessor", "1"}};

// Text, HTML, ErrorList, Lua and RegExp send only the lexer. Only Python and Cpp send a tab
// setting, Python 0 and Cpp 1; COFFEE shares the C++ lexer but sends none.
const std::vector<LanguageCase> LANGUAGES = {
	{"Text", 0, SCLEX_CONTAINER, -1, {}, {}},
	{"Python", 2, SCLEX_PYTHON, 0,
		{{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment.python", "1"}, {pythonTabNannyProperty, "4"},
			{"lexer.python.keywords2.no.sub.identifiers", "0"}},
		{{0, PYTHON_0}, {1, PYTHON_1}, {2, PYTHON_2}, {4, PYTHON_4}, {5, PYTHON_5}}},
	// The C++ set-up also empties set 3, which COFFEE fills on the same lexer.
	{"Cpp", 3, SCLEX_CPP, 1, CPP_PROPERTIES, {{0, CPP_0}, {1, CPP_1}, {2, CPP_2}, {3, ""}}},
	{"HTML", 4, SCLEX_HTML, -1, {}, {}},
	{"SeExpr", 6, SCLEX_PERL, -1,
		{{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"}, {"fold.perl.pod", "1"},
			{"fold.perl.package", "1"}},
		{}},
	{"ErrorList", 10, SCLEX_ERRORLIST, -1, {}, {}},
	{"Lua", 15, SCLEX_LUA, -1, {}, {}},
	{"COFFEE", 102, SCLEX_CPP, -1,
		{{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"}, {"fold.preprocessor", "1"},
			{"fold.coffeescript.comment", "1"}},
		{{0, COFFEE_0}, {1, COFFEE_1}, {2, COFFEE_2}, {3, COFFEE_3}}},
	{"RegExp", 105, SCLEX_REGEXP, -1, {}, {}},
};

void PrintTo(const LanguageCase& language, std::ostream* out) {
	*out << language.name;
}

// Names each instantiated test after its language.
std::string CaseName(const ::testing::TestParamInfo<LanguageCase>& info) {
	return info.param.name;
}

// A wrapper that records the lexer, property, keyword and tab messages the set-up sends.
class RecordingWrapper : public CScintillaImpl {
public:
	// Each watched message is recorded and then always passed on, so the wrapped editor still
	// changes state and GetLexer reflects the call. The key, value and list pointers are copied
	// into std::string while the call lasts.
	sptr_t SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam) override {
		switch (message) {
		case SCI_SETLEXER:
			lexers.push_back(static_cast<Int32>(wParam));
			break;
		case SCI_SETPROPERTY:
			properties.emplace_back(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
			break;
		case SCI_SETKEYWORDS:
			keywords.emplace_back(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
			break;
		case SCI_SETUSETABS:
			useTabs.push_back(static_cast<int>(wParam));
			break;
		default:
			break;
		}
		return CScintillaImpl::SendEditorMessage(message, wParam, lParam);
	}
	// Drops everything recorded so far, so a second set-up can be checked on its own.
	void Forget() {
		lexers.clear();
		properties.clear();
		keywords.clear();
		useTabs.clear();
	}
	std::vector<Int32> lexers;
	std::vector<Property> properties;
	std::vector<KeywordSet> keywords;
	std::vector<int> useTabs;
};

class LanguageSetupTest : public ::testing::TestWithParam<LanguageCase> {};

// Exactly one SCI_SETLEXER is expected, and properties and keyword lists must match in both order
// and count.
TEST_P(LanguageSetupTest, SendsTheLexerPropertiesAndKeywordListsOfTheLanguage) {
	const LanguageCase& language = GetParam();
	RecordingWrapper wrapper;
	wrapper.editor.m_language = language.language;
	wrapper.editor.SetupLanguage(-1);
	EXPECT_EQ(wrapper.lexers, std::vector<Int32>{language.lexer});
	EXPECT_EQ(wrapper.properties, language.properties);
	EXPECT_EQ(wrapper.keywords, language.keywords);
	if (language.useTabs < 0)
		EXPECT_TRUE(wrapper.useTabs.empty());
	else
		EXPECT_EQ(wrapper.useTabs, std::vector<int>{language.useTabs});
	EXPECT_EQ(wrapper.GetLexer(), language.lexer);
}

// The same wrapper runs every language and then the one under test. Each property key any language
// sets must then read as the tested language's own value, or as empty when it sets none: for Cpp
// after Python, fold.comment.python must be empty while fold.comment reads 1.
TEST_P(LanguageSetupTest, ASwitchClearsThePropertiesOfEveryOtherLanguage) {
	const LanguageCase& language = GetParam();
	RecordingWrapper wrapper;
	for (const LanguageCase& before : LANGUAGES) {
		wrapper.editor.m_language = before.language;
		wrapper.editor.SetupLanguage(-1);
		wrapper.editor.m_language = language.language;
		wrapper.editor.SetupLanguage(-1);
		for (const char* key : PROPERTY_KEYS) {
			std::string expected;
			for (const Property& own : language.properties)
				if (own.first == key)
					expected = own.second;
			EXPECT_EQ(LexerProperty(wrapper, key), expected) << before.name << " then " << language.name << ": " << key;
		}
		EXPECT_EQ(wrapper.GetLexer(), language.lexer) << before.name << " then " << language.name;
	}
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSetupTest, ::testing::ValuesIn(LANGUAGES), CaseName);

// In minimal mode the Cpp set-up still selects its lexer and sends all four lists, but
// completionAutoStart stays false while completionMinChars keeps the 3 set beforehand.
TEST(LanguageSetup, MinimalModeSelectsTheLexerButNoCompletion) {
	RecordingWrapper wrapper;
	wrapper.editor.SetFlag(SCIFLAG_MINIMAL_MODE, true);
	wrapper.editor.m_autoCompleteMinChars = 3;
	wrapper.editor.m_language = 3;
	wrapper.editor.SetupLanguage(-1);
	EXPECT_EQ(wrapper.GetLexer(), SCLEX_CPP);
	EXPECT_EQ(wrapper.keywords.size(), 4u);
	EXPECT_FALSE(wrapper.completionAutoStart);
	EXPECT_EQ(wrapper.completionMinChars, 3);
}

// Forget isolates the COFFEE set-up: it sends no tab message, so the 1 that C++ set stays in
// force, and its fourth list replaces the empty set 3 that C++ sent.
TEST(LanguageSetup, CppToCoffeeKeepsTheTabSettingAndAddsTheClassList) {
	RecordingWrapper wrapper;
	wrapper.editor.m_language = 3;
	wrapper.editor.SetupLanguage(-1);
	wrapper.Forget();
	wrapper.editor.m_language = 102;
	wrapper.editor.SetupLanguage(-1);
	EXPECT_TRUE(wrapper.useTabs.empty());
	EXPECT_TRUE(wrapper.GetUseTabs());
	ASSERT_EQ(wrapper.keywords.size(), 4u);
	EXPECT_EQ(wrapper.keywords[3], KeywordSet(3, COFFEE_3));
}

// ---- Through the custom GUI ---------------------------------------------------------------

std::vector<std::string> Words(const std::string& list) {
	// Splitting on whitespace drops the doubled and trailing blanks in the lists, so no empty word
	// is tested.
	std::istringstream in(list);
	std::vector<std::string> words;
	for (std::string word; in >> word;)
		words.push_back(word);
	return words;
}

// Where a keyword list shows: the text around a word and the style its first character gets.
struct ListStyle {
	const char* before;
	const char* after;
	int style;
};

// The style of `word` when it stands alone in the editor, framed by `how`.
int StyleOfWord(CScintillaImpl& editor, const std::string& word, const ListStyle& how) {
	const std::string text = how.before + word + how.after;
	editor.SetText(text.c_str());
	editor.Colourise(0, -1);
	return editor.GetStyleAt(static_cast<Int32>(std::string(how.before).size()));
}

// Each list is paired with the frame and style it must show in; identifierStyle is what words from
// other languages' lists must get instead.
struct StyledLists {
	const char* name;
	Int32 language;
	std::vector<std::pair<const char*, ListStyle>> lists;
	std::vector<std::string> plainWords;  // words of other languages' lists, styled as identifiers
	int identifierStyle;
};

const ListStyle CPP_WORD{"", "\n", 5};
const ListStyle CPP_WORD2{"", "\n", 16};
const ListStyle CPP_DOC_KEYWORD{"/** @", " */\n", 17};
const ListStyle CPP_GLOBAL_CLASS{"", "\n", 19};

// Plain words come from other lists: under Cpp, var, extends, include and anytype from the COFFEE
// lists and lambda from Python; under COFFEE, namespace and virtual from the first C++ list and
// Vector and String from the second, so COFFEE's lists must replace the C++ ones on the shared
// lexer.
const std::vector<StyledLists> STYLED_LISTS = {
	{"Python", 2,
		{{PYTHON_0, {"", "\n", 5}}, {PYTHON_1, {"", "\n", 14}}, {PYTHON_2, {"", "\n", 16}},
			{PYTHON_4, {"", "\n", 18}}, {PYTHON_5, {"", "\n", 19}}},
		{"namespace", "extends", "var"}, 11},
	{"Cpp", 3, {{CPP_0, CPP_WORD}, {CPP_1, CPP_WORD2}, {CPP_2, CPP_DOC_KEYWORD}},
		{"var", "extends", "include", "anytype", "lambda"}, 11},
	{"COFFEE", 102,
		{{COFFEE_0, CPP_WORD}, {COFFEE_1, CPP_WORD2}, {COFFEE_2, CPP_DOC_KEYWORD}, {COFFEE_3, CPP_GLOBAL_CLASS}},
		{"namespace", "Vector", "String", "virtual"}, 11},
};

class ShellLanguageTest : public OpenParameterTest {
protected:
	// Opens a parameter whose LANGUAGE is the index of the given language, keeps it in dialog and
	// returns the GUI's edit control; callers close and reset dialog before opening again.
	CodeEditC4D& Open(Int32 language, const std::string& text = std::string()) {
		dialog = OpenParameter({{"LANGUAGE", LanguageIndex(language)}}, text);
		EXPECT_NE(dialog, nullptr);
		return GuiOf(*dialog)->m_edit;
	}
};

// Each language gets its own editor, closed and reset before the next, so one language's lists
// cannot carry into the next check.
TEST_F(ShellLanguageTest, EveryWordOfEveryListGetsTheListsStyle) {
	for (const StyledLists& language : STYLED_LISTS) {
		CScintillaImpl& editor = Open(language.language).m_scintilla;
		for (const auto& [list, how] : language.lists)
			for (const std::string& word : Words(list))
				EXPECT_EQ(StyleOfWord(editor, word, how), how.style) << language.name << ": " << word;
		for (const std::string& word : language.plainWords)
			EXPECT_EQ(StyleOfWord(editor, word, {"", "\n", 0}), language.identifierStyle) << language.name << ": " << word;
		CloseParameter(*dialog);
		dialog.reset();
	}
}

// Every word of every list, one per line, and a doc comment naming the documentation keywords.
std::string ProbeText() {
	// The prefix adds a doc comment whose @bogus is in no list and an #if 0 block, so the probe
	// also compares doc-keyword and inactive-preprocessor styles. The two false/FALSE lists stay
	// out of the loop because the doc comment already names their words.
	std::string text = "/** @false @FALSE @bogus */\n#if 0\nint hidden;\n#endif\n";
	for (const char* list : {PYTHON_0, PYTHON_1, PYTHON_2, PYTHON_4, PYTHON_5, CPP_0, CPP_1, COFFEE_0, COFFEE_1,
			 COFFEE_3})
		for (const std::string& word : Words(list))
			text += word + " = 1\n";
	return text;
}

std::vector<int> Styles(CScintillaImpl& editor) {
	// The text is restyled before reading, so every position reflects the current lexer and lists.
	editor.Colourise(0, -1);
	std::vector<int> styles;
	for (Int32 i = 0; i < editor.GetLength(); ++i)
		styles.push_back(editor.GetStyleAt(i));
	return styles;
}

// First, each language's styles of the probe in a freshly opened editor become the reference. Then
// one editor per starting language is switched to before and then to each after, and every byte's
// style must equal the reference for after. The same probe text keeps both vectors the same
// length.
TEST_F(ShellLanguageTest, ASwitchLeavesNoListsOrStylesOfThePreviousLanguage) {
	const std::string probe = ProbeText();
	std::map<Int32, std::vector<int>> fresh;
	for (const LanguageCase& language : LANGUAGES) {
		fresh[language.language] = Styles(Open(language.language, probe).m_scintilla);
		CloseParameter(*dialog);
		dialog.reset();
	}
	for (const LanguageCase& before : LANGUAGES) {
		CodeEditC4D& edit = Open(before.language, probe);
		for (const LanguageCase& after : LANGUAGES) {
			// Setting before again on each pass makes every after follow the starting language
			// directly, not the previous after.
			edit.SetLanguage(before.language);
			edit.SetLanguage(after.language);
			EXPECT_EQ(edit.m_scintilla.GetLexer(), after.lexer) << before.name << " then " << after.name;
			const std::vector<int> styles = Styles(edit.m_scintilla);
			const auto differ = std::mismatch(styles.begin(), styles.end(), fresh[after.language].begin(),
				fresh[after.language].end());
			EXPECT_TRUE(differ.first == styles.end()) << before.name << " then " << after.name << ": style "
				<< *differ.first << " at " << (differ.first - styles.begin()) << " instead of " << *differ.second;
		}
		CloseParameter(*dialog);
		dialog.reset();
	}
}

// ---- Colours --------------------------------------------------------------------------------

// The foreground every language gives styles 1 to 28 unless it replaces them.
std::map<int, UInt32> CommonForegrounds() {
	// Styles 10 and 11 and the comment and number entries take host colours; the rest are fixed
	// values in 0xBBGGRR form.
	const UInt32 comment = HostColour(1154), number = HostColour(1156);
	return {{1, 0x8C8C8C}, {2, 0x8C8C8C}, {3, 0x8C8C8C}, {4, number}, {5, number}, {6, number}, {7, number},
		{8, number}, {9, comment}, {10, HostColour(1003)}, {11, HostColour(1231)}, {12, comment},
		{13, 0x8C8CF0}, {14, 0x8CF08C}, {15, comment}, {16, 0x148CF0}, {17, 0x8CB48C},
		{18, 0x6464F0}, {19, 0xF08CF0}, {20, 0xF08C14}, {21, 0xF00AF0}, {22, 0x148CF0}, {23, 0x3333FA},
		{24, 0xFA64C8}, {25, 0x474747}, {26, 0xC86433}, {27, 0x64C8FA}, {28, 0x647814}};
}

// Python replaces styles 0 to 19, ErrorList 19 to 23, and RegExp 0 to 19 except 15, which keeps
// its common value. All but RegExp then set style 0 to the text colour. The three extra HostColour
// arguments shift the channels, as the clamping test shows.
std::map<int, UInt32> ExpectedForegrounds(Int32 language) {
	std::map<int, UInt32> fore = CommonForegrounds();
	if (language == 2) {
		const UInt32 text = HostColour(1003), number = HostColour(1156);
		for (int style : {0, 10, 11})
			fore[style] = text;
		for (int style : {1, 12})
			fore[style] = HostColour(1154);
		for (int style : {2, 3, 4, 6, 7, 13})
			fore[style] = number;
		fore[5] = HostColour(1152);
		fore[8] = HostColour(1201);
		fore[9] = HostColour(1200);
		fore[14] = HostColour(1004);
		fore[15] = 0xFF5147;
		fore[16] = HostColour(1200);
		fore[17] = HostColour(1202);
		fore[18] = HostColour(1201);
		fore[19] = HostColour(1153);
	} else if (language == 10) {
		fore[19] = HostColour(1003);
		fore[20] = 0xEED15E;
		fore[21] = 0x0BB7C3;
		fore[22] = 0x8B8BFF;
		fore[23] = 0x003FFF;
	} else if (language == 105) {
		const std::map<int, UInt32> regexp = {{0, 0x010101}, {1, 0x6F6F6F}, {2, 0xABABAB}, {3, 0xCF88F6},
			{4, 0xC9C9C9}, {5, 0x4ABAEF}, {6, 0x54F8D2}, {7, 0x0CC79E}, {8, 0xF7C9EC}, {9, 0x69CAF9},
			{10, 0x0BB754}, {11, 0xFF8070}, {12, 0x0043FF}, {13, 0x4ABAEF}, {14, 0x0077F7}, {16, 0x0CE7F0},
			{17, 0xA0E080}, {18, 0x0CB7F0}, {19, 0xA0B080}};
		for (const auto& [style, colour] : regexp)
			fore[style] = colour;
	}
	const UInt32 text = HostColour(1003);
	if (language != 105)
		fore[0] = text;
	fore[STYLE_DEFAULT] = text;
	fore[STYLE_BRACELIGHT] = HostColour(1003, -77, 70, -70);
	fore[STYLE_BRACEBAD] = HostColour(1003, 0, 20, 20);
	fore[STYLE_CONTROLCHAR] = HostColour(1003, 0, 0, 30);
	fore[STYLE_INDENTGUIDE] = HostColour(1003, 0, 0, 20);
	fore[STYLE_CALLTIP] = HostColour(1003, 0, 0, 20);
	fore[39] = HostColour(1003, 20, 20, 40);
	// Styles above the predefined ones have no colour of their own: the theme's text (the
	// inactive preprocessor range aside, see below).
	for (int style = 40; style <= STYLE_MAX; ++style)
		if (style < 64 || style >= 96)
			fore[style] = text;
	return fore;
}

// Every style checked shares the host background except the brace-light and brace-bad styles,
// which shift it; styles the map leaves out, such as 31, go unchecked.
std::map<int, UInt32> ExpectedBackgrounds() {
	std::map<int, UInt32> back;
	const UInt32 background = HostColour(1101);
	for (int style = 0; style <= 30; ++style)
		back[style] = background;
	back[STYLE_DEFAULT] = background;
	back[STYLE_BRACELIGHT] = HostColour(1101, 14, 14, 34);
	back[STYLE_BRACEBAD] = HostColour(1101, 75, 0, 0);
	// This range includes the inactive-preprocessor styles, which keep the plain background.
	for (int style = 36; style <= STYLE_MAX; ++style)
		back[style] = background;
	return back;
}

class ShellColourTest : public ShellLanguageTest, public ::testing::WithParamInterface<LanguageCase> {};

// Every language is checked against the full foreground and background maps, the same bold,
// italic, filled and underlined styles, and the same caret colour, caret line, width and
// stickiness.
TEST_P(ShellColourTest, AFreshEditorHasTheLanguagesColours) {
	const Int32 language = GetParam().language;
	CScintillaImpl& editor = Open(language).m_scintilla;
	for (const auto& [style, colour] : ExpectedForegrounds(language))
		EXPECT_EQ(editor.StyleGetFore(style), colour) << "foreground of style " << style;
	for (const auto& [style, colour] : ExpectedBackgrounds())
		EXPECT_EQ(static_cast<UInt32>(Send(editor, SCI_STYLEGETBACK, style)), colour) << "background of style " << style;
	EXPECT_EQ(Send(editor, SCI_STYLEGETBOLD, 23), 1);
	EXPECT_EQ(Send(editor, SCI_STYLEGETITALIC, 28), 1);
	EXPECT_EQ(Send(editor, SCI_STYLEGETEOLFILLED, 24), 1);
	EXPECT_EQ(Send(editor, SCI_STYLEGETUNDERLINE, 26), 1);
	EXPECT_EQ(editor.GetCaretFore(), HostColour(1134));
	EXPECT_EQ(editor.GetCaretLineBack(), HostColour(1101, 5, 5, 9));
	EXPECT_EQ(Send(editor, SCI_GETCARETWIDTH), 1);
	EXPECT_EQ(Send(editor, SCI_GETCARETSTICKY), SC_CARETSTICKY_WHITESPACE);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellColourTest, ::testing::ValuesIn(LANGUAGES), CaseName);

// Both host overrides come before Open, so the editor is set up with them. The shifted green,
// 200+70, stops at 255 while red 30-77 and blue 40-70 stop at 0; the caret colour that cannot be
// fetched becomes 0xC8C8C8.
TEST_F(ShellLanguageTest, ThemeOffsetsStopAtTheChannelsEndsAndAMissingCaretColourFallsBack) {
	host::SetInterfaceColor(1003, 30, 200, 40);
	host::FailInterfaceColor(1134);
	CScintillaImpl& editor = Open(3).m_scintilla;
	EXPECT_EQ(editor.StyleGetFore(STYLE_BRACELIGHT), 0u | 255u << 8 | 0u << 16);
	EXPECT_EQ(editor.GetCaretFore(), 0xC8C8C8u);
}

// Contrast of two 0xBBGGRR colours as the ratio of their relative luminances (1 to 21).
double Contrast(UInt32 a, UInt32 b) {
	// Each channel, low byte first (red, green, blue), is linearised and weighted as sRGB relative
	// luminance; black against white gives (1 + 0.05) / (0 + 0.05) = 21.
	const auto luminance = [](UInt32 colour) {
		double sum = 0.0;
		const double weights[3] = {0.2126, 0.7152, 0.0722};
		for (int c = 0; c < 3; ++c) {
			const double v = static_cast<double>(colour >> (8 * c) & 0xFF) / 255.0;
			sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
		}
		return sum;
	};
	const double la = luminance(a), lb = luminance(b);
	return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme's text shifted for a matched brace must still stand out from the brace background.
TEST_F(ShellLanguageTest, AMatchedBraceStandsOutFromItsBackground) {
	const std::string text = "x = (a + [b, c])";
	CodeEditC4D& edit = Open(2, text);
	CScintillaImpl& editor = edit.m_scintilla;
	// The caret goes after the final ), so the outer parenthesis pair is the one matched, and both
	// its ends are checked below.
	editor.GotoPos(editor.GetLength());
	Pump();
	const UInt32 ink = editor.StyleGetFore(STYLE_BRACELIGHT);
	const UInt32 background = static_cast<UInt32>(Send(editor, SCI_STYLEGETBACK, STYLE_BRACELIGHT));
	// 3.0 is the least contrast accepted between the shifted text colour and the brace background.
	EXPECT_GE(Contrast(ink, background), 3.0) << std::hex << ink << " on " << background;
	const host::Canvas& canvas = Pixels();
	for (const size_t brace : {text.find('('), text.rfind(')')}) {
		const Int32 at = static_cast<Int32>(brace);
		const CellBox cells = CellsOf(edit, at, at + 1);
		// Each brace cell must show both the brace background and ink in the brace-light colour.
		EXPECT_GT(PixelsNear(canvas, cells, background), 0) << "brace at " << at;
		EXPECT_GT(PixelsInked(canvas, cells, ink, background), 0) << "brace at " << at;
	}
}

// Python gives style 5 its own colour. HTML and Lua, each entered from Python, must bring style 5
// back to the common value HostColour(1156).
TEST_F(ShellLanguageTest, HtmlAndLuaRecolourFromTheDialogWhenSwitchedTo) {
	CodeEditC4D& edit = Open(2);
	const UInt32 pythonKeyword = HostColour(1152);
	EXPECT_EQ(edit.m_scintilla.StyleGetFore(5), pythonKeyword);
	edit.SetLanguage(3);
	// C++ leaves the colours the previous language gave.
	EXPECT_EQ(edit.m_scintilla.StyleGetFore(5), pythonKeyword);
	for (Int32 language : {4, 15}) {
		edit.SetLanguage(2);
		edit.SetLanguage(language);
		EXPECT_EQ(edit.m_scintilla.StyleGetFore(5), HostColour(1156)) << language;
	}
}

// HTML's embedded JavaScript (styles 40 and up) is painted on the theme's background in its
// text colour, not black on white.
TEST_F(ShellLanguageTest, EmbeddedScriptIsPaintedInTheThemesColours) {
	// The script's word must carry a style of 40 or more; its cells then show the host background,
	// no pure white, and ink in the host text colour.
	const std::string text = "<p>x</p>\n<script>\nvar answer = 42;\n</script>\n";
	CodeEditC4D& edit = Open(4, text);
	CScintillaImpl& editor = edit.m_scintilla;
	Pump();
	const Int32 script = static_cast<Int32>(text.find("answer"));
	ASSERT_GE(editor.GetStyleAt(script), 40);
	const host::Canvas& canvas = Pixels();
	const CellBox cells = CellsOf(edit, script, script + 6);
	const UInt32 background = HostColour(1101);
	EXPECT_GT(PixelsNear(canvas, cells, background), 0);
	EXPECT_EQ(PixelsNear(canvas, cells, 0xFFFFFF), 0);
	EXPECT_GT(PixelsInked(canvas, cells, HostColour(1003), background), 0);
}

// ---- Inactive preprocessor text --------------------------------------------------------------

TEST_F(ShellLanguageTest, InactivePreprocessorTextIsPaintedInItsOwnColours) {
	const std::string text = "#if 0\nint hidden = 1;\n#endif\nint shown = 2;\n";
	CodeEditC4D& edit = Open(3, text);
	CScintillaImpl& editor = edit.m_scintilla;
	Pump();
	const Int32 hidden = static_cast<Int32>(text.find("hidden"));
	const Int32 shown = static_cast<Int32>(text.find("shown"));
	// The identifier style 11 inside #if 0 is shifted by 64, into the range that
	// ExpectedForegrounds leaves out.
	ASSERT_EQ(editor.GetStyleAt(hidden), 64 + 11);
	ASSERT_EQ(editor.GetStyleAt(shown), 11);

	const UInt32 text1003 = HostColour(1003), background = HostColour(1101);
	// dimmed averages each channel of text and background with integer division: a text channel of
	// 201 over a background of 40 gives 120.
	const UInt32 dimmed = ((text1003 & 0xFF) + (background & 0xFF)) / 2 |
		(((text1003 >> 8 & 0xFF) + (background >> 8 & 0xFF)) / 2) << 8 |
		(((text1003 >> 16 & 0xFF) + (background >> 16 & 0xFF)) / 2) << 16;
	// A sample of inactive styles must all use the dimmed ink on the plain background.
	for (int style : {64, 64 + 5, 64 + 11, 64 + 16, 64 + 9}) {
		EXPECT_EQ(editor.StyleGetFore(style), dimmed) << style;
		EXPECT_EQ(static_cast<UInt32>(Send(editor, SCI_STYLEGETBACK, style)), background) << style;
	}

	const host::Canvas& canvas = Pixels();
	const CellBox hiddenCells = CellsOf(edit, hidden, hidden + 6);
	const CellBox shownCells = CellsOf(edit, shown, shown + 5);
	const UInt32 identifier = HostColour(1231);
	EXPECT_GT(PixelsNear(canvas, hiddenCells, background), 0);
	EXPECT_GT(PixelsInked(canvas, hiddenCells, dimmed, background), 0);
	// The hidden word must show dimmed ink and no ink in the identifier colour, while the shown
	// word still uses that colour.
	EXPECT_EQ(PixelsInked(canvas, hiddenCells, identifier, background), 0);
	EXPECT_GT(PixelsInked(canvas, shownCells, identifier, background), 0);
}

}  // namespace

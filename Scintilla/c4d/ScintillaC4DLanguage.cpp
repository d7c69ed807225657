// Language set-up: lexer, properties, keyword lists and completion defaults per language, and
// the style colours taken from the host's interface colours.
#include "ScintillaC4D.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "SciLexer.h"

#include "LexPython.h"
#include "LexRegExp.h"
#include "ProgramLexerStyles.h"
#include "ScintillaImpl.h"

namespace {

// Values match the language numbers the context menu stores in m_language, so they are not
// consecutive; SetupLanguage and ThemeColours compare against them directly.
enum LanguageId : Int32 {
	LANGUAGE_TEXT = 0,
	LANGUAGE_PYTHON = 2,
	LANGUAGE_CPP = 3,
	LANGUAGE_HTML = 4,
	LANGUAGE_SEEXPR = 6,
	LANGUAGE_ERRORLIST = 10,
	LANGUAGE_LUA = 15,
	LANGUAGE_COFFEE = 102,
	LANGUAGE_REGEXP = 105,
};

const char* const PYTHON_KEYWORDS =
	"and as assert break class continue def del elif else except exec finally for global if in is "
	"lambda not or pass print raise return try while with yield";
const char* const PYTHON_CONSTANTS = "False None True";
const char* const PYTHON_BUILTINS =
	"abs divmod input open staticmethod all enumerate ord any eval isinstance pow sum basestring "
	"execfile issubclass super bin file iter property bool filter len range bytearray list "
	"raw_input unichr callable format locals reduce chr frozenset reload vars classmethod getattr "
	"map repr xrange cmp globals max reversed zip compile hasattr memoryview round hash min set "
	"apply delattr help next setattr buffer dict hex object slice coerce dir id oct sorted intern "
	"self";
const char* const PYTHON_TYPES = "int str tuple type float unicode long complex";
const char* const PYTHON_IMPORTS = "from import";

// Scintilla splits a keyword list at whitespace, so the doubled blanks and the trailing blank add
// no empty word.
const char* const CPP_KEYWORDS =
	"class struct union enum auto const static inline friend mutable template typename virtual "
	"volatile private protected public explicit export extern register asm if else for while do "
	"break continue switch case default goto return  this sizeof namespace operator typedef "
	"typeid  using compl static_cast const_cast dynamic_cast  reinterpret_cast new delete try "
	"catch throw static_assert nullptr alignas alignof constexpr decltype noexcept thread_local ";
// Set 1 of the C++ lexer; the alternative operator spellings and true sit here too, so they share
// its style instead of the keyword style.
const char* const CPP_TYPES =
	"void bool char float double int long short signed unsigned size_t Bool LONG ULONG Real SReal "
	"LReal CHAR UCHAR UINT INT SWORD UWORD Vector Matrix String and and_eq xor xor_eq bitand "
	"bitor not not_eq  or or_eq true TRUE ";
const char* const CPP_DOC_KEYWORDS = "false FALSE ";

const char* const COFFEE_KEYWORDS =
	"var const struct class enum this if else switch case do while for break continue return new "
	"try catch ";
const char* const COFFEE_TYPES =
	"void bool char float double int long short signed unsigned size_t bytes array string "
	"anytype custom vector Matrix and and_eq xor xor_eq bitand bitor not not_eq  or or_eq true "
	"TRUE ";
const char* const COFFEE_DOC_KEYWORDS = "false FALSE ";
// Set 3 of the C++ lexer, which only COFFEE fills; SetupCpp empties it again.
const char* const COFFEE_CLASSES = "extends include ";

// Foreground colours of the Reg.Exp. styles; style 15 keeps its colour.
struct StyleColour {
	Int32 style;
	UInt32 colour;
};
// Applied by ThemeColours after everything else, so these colours win over restored user colours
// for a Reg.Exp. editor.
constexpr StyleColour REGEXP_COLOURS[] = {
	{0, 0x010101}, {1, 0x6F6F6F}, {2, 0xABABAB}, {3, 0xCF88F6}, {4, 0xC9C9C9},
	{5, 0x4ABAEF}, {6, 0x54F8D2}, {7, 0x0CC79E}, {8, 0xF7C9EC}, {9, 0x69CAF9},
	{10, 0x0BB754}, {11, 0xFF8070}, {12, 0x0043FF}, {13, 0x4ABAEF}, {14, 0x0077F7},
	{16, 0x0CE7F0}, {17, 0xA0E080}, {18, 0x0CB7F0}, {19, 0xA0B080},
};

// Colour read when the host has no interface colour of an id.
constexpr UInt32 MISSING_HOST_COLOUR = 0xC8C8C8;

// A host interface colour as 0xBBGGRR, each component shifted and held to 0..255: a shift
// that wrapped round would turn a light text's highlight dark against its background.
template <typename Source>
UInt32 HostColour(Source* source, Int32 id, Int32 dr = 0, Int32 dg = 0, Int32 db = 0) {
	Int32 r = 0, g = 0, b = 0;
	if (!source->GetColorRGB(id, r, g, b))
		return MISSING_HOST_COLOUR;
	// Widening to Int64 before adding keeps the sum from overflowing; e.g. a green of 100 with a
	// shift of 70 gives 170, and a blue of 50 with a shift of -70 gives 0, not a wrapped value.
	const auto channel = [](Int32 value, Int32 shift) {
		return static_cast<UInt32>(std::clamp<Int64>(static_cast<Int64>(value) + shift, 0, 255));
	};
	// Red goes to the low byte; e.g. r=123, g=170, b=0 gives 0x00AA7B.
	return channel(r, dr) | channel(g, dg) << 8 | channel(b, db) << 16;
}

// The colour halfway between two 0xBBGGRR colours.
constexpr UInt32 HalfwayColour(UInt32 a, UInt32 b) {
	UInt32 mixed = 0;
	// Each of the three bytes is averaged on its own and rounded down, so no carry crosses into
	// the next byte; e.g. 0xC8C8C8 and 0x333333 give (200+51)/2=125 per byte, 0x7D7D7D.
	for (int shift = 0; shift <= 16; shift += 8)
		mixed |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
	return mixed;
}

// Foreground colours per style number. ThemeColours runs after this in SetupLanguage and may
// override styles 1..30 with restored colours, so the order of the two calls matters.
template <typename Source>
void StyleColours(CScintilla& editor, Int32 language, Source* source) {
	// A null source leaves every style as it was.
	if (!source)
		return;
	// Sets one colour on every listed style.
	auto fore = [&editor](std::initializer_list<Int32> styles, UInt32 colour) {
		for (Int32 style : styles)
			editor.StyleSetFore(style, colour);
	};
	// Read once and reused for styles 12, 15 and 9.
	const UInt32 comment = HostColour(source, 1154);
	fore({1, 2, 3}, 0x8C8C8C);
	fore({12, 15}, comment);
	fore({17}, 0x8CB48C);
	fore({18}, 0x6464F0);
	fore({23}, 0x3333FA);
	fore({24}, 0xFA64C8);
	fore({25}, 0x474747);
	fore({26}, 0xC86433);
	fore({27}, 0x64C8FA);
	fore({28}, 0x647814);
	// These attributes are set here only and never reset, so they stay when another language is
	// chosen.
	editor.StyleSetBold(23, true);
	editor.StyleSetItalic(28, true);
	editor.StyleSetEOLFilled(24, true);
	editor.StyleSetUnderline(26, true);
	fore({9}, comment);
	fore({4, 5}, HostColour(source, 1156));
	fore({6, 7, 8}, HostColour(source, 1156));
	fore({10}, HostColour(source, 1003));
	fore({11}, HostColour(source, 1231));
	fore({13}, 0x8C8CF0);
	fore({14}, 0x8CF08C);
	fore({16}, 0x148CF0);
	fore({19}, 0xF08CF0);
	fore({20}, 0xF08C14);
	fore({21}, 0xF00AF0);
	fore({22}, 0x148CF0);
	// The language blocks run after the shared assignments, so their colours replace the shared
	// ones for the same styles.
	if (language == LANGUAGE_PYTHON) {
		fore({0}, HostColour(source, 1003));
		fore({1, 12}, HostColour(source, 1154));
		fore({2}, HostColour(source, 1156));
		fore({3, 4, 6}, HostColour(source, 1156));
		fore({7}, HostColour(source, 1156));
		fore({13}, HostColour(source, 1156));
		fore({8}, HostColour(source, 1201));
		fore({9}, HostColour(source, 1200));
		fore({10}, HostColour(source, 1003));
		fore({11}, HostColour(source, 1003));
		fore({15}, 0xFF5147);
		fore({5}, HostColour(source, 1152));
		fore({14}, HostColour(source, 1004));
		fore({16}, HostColour(source, 1200));
		fore({17}, HostColour(source, 1202));
		fore({18}, HostColour(source, 1201));
		fore({19}, HostColour(source, 1153));
	} else if (language == LANGUAGE_ERRORLIST) {
		// Only styles 19..23 change for the error list; the rest keep the shared colours above.
		const UInt32 text = HostColour(source, 1003);
		fore({23}, 0x003FFF);
		fore({22}, 0x8B8BFF);
		fore({21}, 0x0BB7C3);
		fore({20}, 0xEED15E);
		fore({19}, text);
	}
}

template <typename Source>
void ThemeColours(ScintillaC4D& control, CScintilla& editor, Source* source) {
	if (!source)
		return;
	// This colour serves style 0, the default style and every style above the predefined ones.
	const UInt32 text = HostColour(source, 1003);
	editor.StyleSetFore(0, text);
	editor.StyleSetFore(STYLE_DEFAULT, text);
	// Each shift is clamped per channel by HostColour, so a light text colour gives a tinted, not
	// a wrapped, brace highlight.
	editor.StyleSetFore(STYLE_BRACELIGHT, HostColour(source, 1003, -77, 70, -70));
	editor.StyleSetFore(STYLE_BRACEBAD, HostColour(source, 1003, 0, 20, 20));
	editor.StyleSetFore(STYLE_CONTROLCHAR, HostColour(source, 1003, 0, 0, 30));
	editor.StyleSetFore(STYLE_INDENTGUIDE, HostColour(source, 1003, 0, 0, 20));
	editor.StyleSetFore(STYLE_CALLTIP, HostColour(source, 1003, 0, 0, 20));
	editor.StyleSetFore(39, HostColour(source, 1003, 20, 20, 40));

	const UInt32 background = HostColour(source, 1101);
	editor.StyleSetBack(0, background);
	editor.StyleSetBack(STYLE_DEFAULT, background);
	// Style 0 was set above; styles 1..30 cover the lexer styles StyleColours colours.
	for (Int32 style = 1; style <= 30; ++style)
		editor.StyleSetBack(style, background);
	editor.StyleSetBack(STYLE_BRACELIGHT, HostColour(source, 1101, 14, 14, 34));
	editor.StyleSetBack(STYLE_BRACEBAD, HostColour(source, 1101, 75, 0, 0));
	for (Int32 style : {36, 37, 38, 39})
		editor.StyleSetBack(style, background);
	// Styles above the predefined ones (HTML's embedded scripts, Perl's interpolated strings)
	// get no colour of their own: they take the theme's text and background rather than the
	// component's black on white.
	for (Int32 style = STYLE_LASTPREDEFINED + 1; style <= STYLE_MAX; ++style) {
		editor.StyleSetFore(style, text);
		editor.StyleSetBack(style, background);
	}

	// The selection's background is the text colour.
	editor.SetSelFore(true, HostColour(source, 1100));
	editor.SetSelBack(true, HostColour(source, 1003));
	editor.SetCaretLineBack(HostColour(source, 1101, 5, 5, 9));
	editor.SetCaretFore(HostColour(source, 1134));
	editor.SetCaretWidth(1);
	// With CARET_SLOP the 50 is a margin in pixels that the caret is kept out of at each side
	// before the view scrolls.
	editor.SetXCaretPolicy(CARET_SLOP | CARET_EVEN, 50);
	editor.SetYCaretPolicy(CARET_EVEN, 0);
	editor.SetCaretSticky(SC_CARETSTICKY_WHITESPACE);

	// Only styles 1..30 are restored; a negative entry leaves the colour the style already has.
	if (control.HasFlag(SCIFLAG_STYLE_COLOURS_RESTORED)) {
		for (Int32 style = 1; style <= 30; ++style)
			if (control.m_styleColors[style] >= 0)
				editor.StyleSetFore(style, static_cast<UInt32>(control.m_styleColors[style]));
	}
	if (control.m_language == LANGUAGE_REGEXP) {
		for (const StyleColour& entry : REGEXP_COLOURS)
			editor.StyleSetFore(entry.style, entry.colour);
	}

	// Text in an inactive preprocessor section: the text colour dimmed halfway to the background.
	const UInt32 inactive = HalfwayColour(text, background);
	// One inactive variant for each base style below STYLE_DEFAULT. This runs after the loop over
	// styles above the predefined ones, which also covers these numbers, so they end with the
	// dimmed colour.
	for (Int32 style = SCE_C_INACTIVEFLAG; style < SCE_C_INACTIVEFLAG + STYLE_DEFAULT; ++style) {
		editor.StyleSetFore(style, inactive);
		editor.StyleSetBack(style, background);
	}
}


// Selects a lexer and gives the document the style bits it needs: inactive preprocessor text
// and the 8-bit lexers need more than the default 5. A different lexer starts from unstyled
// text: style bits of the previous one beyond the new count would show as indicators, and its
// indicators and fold levels would stay on the text.
void SelectLexer(CScintillaImpl& editor, Int32 lexer) {
	LinkProgramLexers();
	// Compared before SetLexer, after which the two would always be equal.
	const bool otherLexer = editor.GetLexer() != lexer;
	editor.SetLexer(lexer);
	// Asked after SetLexer, since the number of style bits depends on the lexer just chosen.
	editor.SetStyleBits(static_cast<Int32>(editor.SendEditorMessage(SCI_GETSTYLEBITSNEEDED, 0, 0)));
	if (otherLexer) {
		editor.ClearDocumentStyle();
		// Clearing marks the text as styled; the new lexer styles it again from the start.
		editor.StartStyling(0, 0);
	}
}

struct LexerProperty {
	const char* key;
	const char* value;
};

// Every property some language sets. The component keeps properties across lexers, so a
// language clears those of the others before it sets its own.
const char* const LANGUAGE_PROPERTY_KEYS[] = {
	"fold", "fold.compact", "fold.comment", "fold.comment.python", pythonTabNannyProperty,
	"lexer.python.keywords2.no.sub.identifiers", "fold.preprocessor", "fold.perl.pod",
	"fold.perl.package", "fold.coffeescript.comment",
};

// Properties set by no language in the list are never touched.
void SetLexerProperties(CScintillaImpl& editor, std::initializer_list<LexerProperty> properties) {
	// With a null buffer SCI_GETPROPERTY returns the value's length, so only non-empty properties
	// the new language does not set are cleared. Going from Python to C++ clears the Python fold
	// and tab-nanny keys, while fold is set to "1" again by the second loop.
	for (const char* key : LANGUAGE_PROPERTY_KEYS) {
		const bool own = std::any_of(properties.begin(), properties.end(),
			[key](const LexerProperty& p) { return std::strcmp(p.key, key) == 0; });
		if (!own && editor.SendEditorMessage(SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key), 0) > 0)
			editor.SetProperty(key, "");
	}
	for (const LexerProperty& property : properties)
		editor.SetProperty(property.key, property.value);
}

}  // namespace

// A negative language re-applies m_language. Only HTML, Lua and unlisted numbers reach the colour
// step; the other languages return from their own set-up.
Bool ScintillaC4D::SetupLanguage(Int32 language) {
	if (!m_wrapper)
		return false;
	if (language < 0)
		language = m_language;
	// Completion is off in minimal mode or when the minimum character count is zero or below,
	// whatever the language.
	m_wrapper->SetAutoCompleteDefaults(!HasFlag(SCIFLAG_MINIMAL_MODE) && m_autoCompleteMinChars > 0,
		m_autoCompleteMinChars);

	switch (language) {
	case LANGUAGE_TEXT:
		return SetupText();
	case LANGUAGE_PYTHON:
		return SetupPython();
	case LANGUAGE_CPP:
		return SetupCpp();
	case LANGUAGE_SEEXPR:
		return SetupSeExpr();
	case LANGUAGE_ERRORLIST:
		return SetupErrorList();
	case LANGUAGE_COFFEE:
		return SetupCoffee();
	case LANGUAGE_REGEXP:
		return SetupRegExp();
	case LANGUAGE_HTML:
		SelectLexer(*m_wrapper, SCLEX_HTML);
		// An empty list clears every listed property that holds a value, so no folding property of
		// the previous language stays on.
		SetLexerProperties(*m_wrapper, {});
		break;
	case LANGUAGE_LUA:
		SelectLexer(*m_wrapper, SCLEX_LUA);
		SetLexerProperties(*m_wrapper, {});
		break;
	default:
		break;
	}
	// Style colours come first because ThemeColours replaces some of them with restored colours
	// and the Reg.Exp. table.
	if (m_parentDialog) {
		ApplyStyleColours(m_parentDialog);
		ApplyThemeColours(m_parentDialog);
		NeedWrapping();
	}
	return true;
}

Bool ScintillaC4D::SetupText() {
	if (!m_wrapper)
		return false;
	// SCLEX_CONTAINER leaves styling to the container, so plain text gets no lexer colouring.
	SelectLexer(*m_wrapper, SCLEX_CONTAINER);
	SetLexerProperties(*m_wrapper, {});
	return true;
}

Bool ScintillaC4D::SetupPython() {
	if (!m_wrapper)
		return false;
	CScintillaImpl& editor = *m_wrapper;
	SelectLexer(editor, SCLEX_PYTHON);
	// Indentation uses spaces here, while SetupCpp switches tabs on.
	editor.SetUseTabs(false);
	SetLexerProperties(editor, {{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment.python", "1"},
		{pythonTabNannyProperty, "4"}, {"lexer.python.keywords2.no.sub.identifiers", "0"}});
	// BuildSymbols later replaces sets 1 and 4 with its own lists, starting from these same
	// constant and type words.
	editor.SetKeyWords(0, PYTHON_KEYWORDS);
	editor.SetKeyWords(1, PYTHON_CONSTANTS);
	editor.SetKeyWords(2, PYTHON_BUILTINS);
	editor.SetKeyWords(4, PYTHON_TYPES);
	editor.SetKeyWords(5, PYTHON_IMPORTS);
	return true;
}

Bool ScintillaC4D::SetupCpp() {
	if (!m_wrapper)
		return false;
	CScintillaImpl& editor = *m_wrapper;
	SelectLexer(editor, SCLEX_CPP);
	editor.SetUseTabs(true);
	SetLexerProperties(editor, {{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"},
		{"fold.preprocessor", "1"}});
	editor.SetKeyWords(0, CPP_KEYWORDS);
	editor.SetKeyWords(1, CPP_TYPES);
	editor.SetKeyWords(2, CPP_DOC_KEYWORDS);
	// COFFEE shares this lexer: drop the global classes it may have left.
	editor.SetKeyWords(3, "");
	return true;
}

Bool ScintillaC4D::SetupSeExpr() {
	if (!m_wrapper)
		return false;
	// SeExpr is coloured by the Perl lexer, hence the Perl fold properties.
	SelectLexer(*m_wrapper, SCLEX_PERL);
	SetLexerProperties(*m_wrapper, {{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"},
		{"fold.perl.pod", "1"}, {"fold.perl.package", "1"}});
	return true;
}

Bool ScintillaC4D::SetupErrorList() {
	if (!m_wrapper)
		return false;
	SelectLexer(*m_wrapper, SCLEX_ERRORLIST);
	SetLexerProperties(*m_wrapper, {});
	return true;
}

Bool ScintillaC4D::SetupCoffee() {
	if (!m_wrapper)
		return false;
	CScintillaImpl& editor = *m_wrapper;
	// COFFEE shares the C++ lexer, so switching between the two keeps the document's styling and
	// only changes words and properties.
	SelectLexer(editor, SCLEX_CPP);
	SetLexerProperties(editor, {{"fold", "1"}, {"fold.compact", "1"}, {"fold.comment", "1"},
		{"fold.preprocessor", "1"}, {"fold.coffeescript.comment", "1"}});
	editor.SetKeyWords(0, COFFEE_KEYWORDS);
	editor.SetKeyWords(1, COFFEE_TYPES);
	editor.SetKeyWords(2, COFFEE_DOC_KEYWORDS);
	editor.SetKeyWords(3, COFFEE_CLASSES);
	return true;
}

Bool ScintillaC4D::SetupRegExp() {
	if (!m_wrapper)
		return false;
	SelectLexer(*m_wrapper, SCLEX_REGEXP);
	SetLexerProperties(*m_wrapper, {});
	return true;
}

// Both overloads route to the same template, which needs only GetColorRGB from the source.
void ScintillaC4D::ApplyStyleColours(GeUserArea* source) {
	if (m_wrapper)
		StyleColours(*m_wrapper, m_language, source);
}

void ScintillaC4D::ApplyStyleColours(GeDialog* source) {
	if (m_wrapper)
		StyleColours(*m_wrapper, m_language, source);
}

// Takes the control itself as well, since the theme step reads its flags, restored colours and
// language.
void ScintillaC4D::ApplyThemeColours(GeUserArea* source) {
	if (m_wrapper)
		ThemeColours(*this, *m_wrapper, source);
}

void ScintillaC4D::ApplyThemeColours(GeDialog* source) {
	if (m_wrapper)
		ThemeColours(*this, *m_wrapper, source);
}

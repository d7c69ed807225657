// The program's C/C++ lexer: options, word lists and styling.
#include "LexCPP.h"
#include "LexCPPPass.h"

using namespace Scintilla;

namespace {

const char *const cppWordLists[] = {
	"Primary keywords and identifiers",
	"Secondary keywords and identifiers",
	"Documentation comment keywords",
	"Global classes and typedefs",
	"Preprocessor definitions",
	nullptr,
};

constexpr int inactiveFlag = SCE_C_INACTIVEFLAG;
constexpr char styleMask = 0x7F;
constexpr int maxRawDelimiter = 16;

int MaskActive(int style) {
	return style & ~inactiveFlag;
}

// A line comment's style from the marker that opens it; the cursor stands on the first '/'.
template <typename Pass>
int LineCommentStyle(Pass &pass) {
	if (pass.Match("///") && !pass.Match("////"))
		return SCE_C_COMMENTLINEDOC;
	// Most comments carry no marker: the character after "//" starts none.
	const char third = pass.styler.SafeGetCharAt(pass.PastSplices(pass.PastSplices(pass.sc.currentPos + 1) + 1));
	if (third != '!' && third != '?' && third != 'x' && third != 'T' && third != 'H' && third != 'U')
		return SCE_C_COMMENTLINE;
	static const struct {
		const char *marker;
		int style;
	} markers[] = {
		{"//! ", SCE_C_COMMENTBANG},   {"//? ", SCE_C_COMMENTQUESTION}, {"//x ", SCE_C_COMMENTCROSS},
		{"//TODO:", SCE_C_COMMENTTODO}, {"//HACK:", SCE_C_COMMENTHACK},  {"//UNDONE:", SCE_C_COMMENTUNDONE},
	};
	for (const auto &m : markers) {
		if (pass.Match(m.marker))
			return m.style;
	}
	return SCE_C_COMMENTLINE;
}

// True when the text before `pos`, past spaces and tabs on its line, ends in "return".
bool FollowsReturnKeyword(int pos, LexAccessor &styler) {
	const int lineStartPos = styler.LineStart(styler.GetLine(pos));
	while (--pos > lineStartPos) {
		const char ch = styler.SafeGetCharAt(pos);
		if (ch != ' ' && ch != '\t')
			break;
	}
	const char *reversed = "nruter";
	while (*reversed && pos >= lineStartPos && styler.SafeGetCharAt(pos) == *reversed) {
		reversed++;
		pos--;
	}
	return *reversed == '\0';
}

// True when the nearest '+' or '-' before `pos` is doubled ("++" or "--").
bool FollowsPostfixOperator(int pos, LexAccessor &styler) {
	while (--pos > 0) {
		const char ch = styler[pos];
		if (ch == '+' || ch == '-')
			return styler[pos - 1] == ch;
	}
	return false;
}

// The character a '/' at the start of a Lex call follows: the last one before it past blanks,
// comments and line-continuing backslashes, read from the styles a pass before left there.
int PreviousOperandBefore(int pos, LexAccessor &styler) {
	while (--pos >= 0) {
		const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(pos));
		if (IsASpace(ch))
			continue;
		if (ch == '\\') {
			const char next = styler.SafeGetCharAt(pos + 1);
			if (next == '\n' || next == '\r')
				continue;
		}
		if (!IsCommentForOperand(static_cast<unsigned char>(styler.StyleAt(pos))))
			return ch;
	}
	return ' ';
}

// The length of a raw string's delimiter that starts at pos (just after the opening quote),
// or -1 when the text there is no valid delimiter: at most 16 characters, none of them a
// space, a control character, a backslash or ')', ended by '(' or the end of the document.
int RawDelimiterLength(LexAccessor &styler, int pos) {
	const int lengthDoc = styler.Length();
	for (int length = 0; length <= maxRawDelimiter; length++) {
		if (pos + length >= lengthDoc)
			return length;
		const unsigned char ch = static_cast<unsigned char>(styler.SafeGetCharAt(pos + length));
		if (ch == '(')
			return length;
		if (ch <= ' ' || ch == 0x7F || ch == ')' || ch == '\\')
			return -1;
	}
	return -1;
}

// True when the line before `line` ends in a backslash (before LF, CR or CR LF).
bool PreviousLineContinues(LexAccessor &styler, int line) {
	int lineEnd = styler.LineStart(line) - 1;
	if (lineEnd > 0 && styler.SafeGetCharAt(lineEnd) == '\n' && styler.SafeGetCharAt(lineEnd - 1) == '\r')
		lineEnd--;
	return lineEnd > 0 && styler.SafeGetCharAt(lineEnd - 1) == '\\';
}

// Takes the splices (a backslash and a line end) out of a token's text.
void RemoveSplices(char *s) {
	char *out = s;
	for (const char *in = s; *in;) {
		if (in[0] == '\\' && (in[1] == '\n' || in[1] == '\r')) {
			in += (in[1] == '\r' && in[2] == '\n') ? 3 : 2;
			continue;
		}
		*out++ = *in++;
	}
	*out = '\0';
}

}  // namespace

bool IsLineCommentStyle(int style) {
	return style == SCE_C_COMMENTLINE || style == SCE_C_COMMENTLINEDOC ||
		(style >= SCE_C_COMMENTBANG && style <= SCE_C_COMMENTUNDONE);
}

bool IsSpaceEquiv(int style) {
	return style <= SCE_C_COMMENTDOC || style == SCE_C_COMMENTLINEDOC || style == SCE_C_COMMENTDOCKEYWORD ||
		style == SCE_C_COMMENTDOCKEYWORDERROR;
}

OptionSetCPP::OptionSetCPP() {
	DefineProperty("styling.within.preprocessor", &OptionsCPP::stylingWithinPreprocessor,
		"For C++ code, determines whether all preprocessor code is styled in the "
		"preprocessor style (0, the default) or only from the initial # to the end "
		"of the command word(1).");
	DefineProperty("lexer.cpp.allow.dollars", &OptionsCPP::identifiersAllowDollars,
		"Set to 0 to disallow the '$' character in identifiers with the cpp lexer.");
	DefineProperty("lexer.cpp.track.preprocessor", &OptionsCPP::trackPreprocessor,
		"Set to 1 to interpret #if/#else/#endif to grey out code that is not active.");
	DefineProperty("lexer.cpp.update.preprocessor", &OptionsCPP::updatePreprocessor,
		"Set to 1 to update preprocessor definitions when #define found.");
	DefineProperty("lexer.cpp.triplequoted.strings", &OptionsCPP::triplequotedStrings,
		"Set to 1 to enable highlighting of triple-quoted strings.");
	DefineProperty("lexer.cpp.hashquoted.strings", &OptionsCPP::hashquotedStrings,
		"Set to 1 to enable highlighting of hash-quoted strings.");
	DefineProperty("fold", &OptionsCPP::fold);
	DefineProperty("fold.cpp.syntax.based", &OptionsCPP::foldSyntaxBased,
		"Set this property to 0 to disable syntax based folding.");
	DefineProperty("fold.comment", &OptionsCPP::foldComment,
		"This option enables folding multi-line comments and explicit fold points when using the C++ lexer. "
		"Explicit fold points allows adding extra folding by placing a //{ comment at the start and a //} "
		"at the end of a section that should fold.");
	DefineProperty("fold.cpp.comment.multiline", &OptionsCPP::foldCommentMultiline,
		"Set this property to 0 to disable folding multi-line comments when fold.comment=1.");
	DefineProperty("fold.cpp.comment.explicit", &OptionsCPP::foldCommentExplicit,
		"Set this property to 0 to disable folding explicit fold points when fold.comment=1.");
	DefineProperty("fold.cpp.explicit.start", &OptionsCPP::foldExplicitStart,
		"The string to use for explicit fold start points, replacing the standard //{.");
	DefineProperty("fold.cpp.explicit.end", &OptionsCPP::foldExplicitEnd,
		"The string to use for explicit fold end points, replacing the standard //}.");
	DefineProperty("fold.cpp.explicit.anywhere", &OptionsCPP::foldExplicitAnywhere,
		"Set this property to 1 to enable explicit fold points anywhere, not just in line comments.");
	DefineProperty("fold.preprocessor", &OptionsCPP::foldPreprocessor,
		"This option enables folding preprocessor directives when using the C++ lexer. "
		"Includes C#'s explicit #region and #endregion folding directives.");
	DefineProperty("fold.compact", &OptionsCPP::foldCompact);
	DefineProperty("fold.at.else", &OptionsCPP::foldAtElse,
		"This option enables C++ folding on a \"} else {\" line of an if statement.");
	DefineWordListSets(cppWordLists);
}

LexerCPP::LexerCPP(bool caseSensitive_)
	: caseSensitive(caseSensitive_),
	  setNegationOp(CharacterSet::setNone, "!"),
	  setArithmeticOp(CharacterSet::setNone, "+-/*%"),
	  setRelOp(CharacterSet::setNone, "=!<>"),
	  setLogicalOp(CharacterSet::setNone, "|&"),
	  setOKBeforeRE(CharacterSet::setNone, "([{=,:;!%^&*|?~+-"),
	  setCouldBePostOp(CharacterSet::setNone, "+-"),
	  setDoxygen(CharacterSet::setAlpha, "$@\\&<>#{}[]"),
	  rawStringTerminators(-1) {
	BuildWordCharacters();
}

void LexerCPP::BuildWordCharacters() {
	setWord.reset(new CharacterSet(CharacterSet::setAlphaNum, "._", 0x80, true));
	setWordStart.reset(new CharacterSet(CharacterSet::setAlpha, "_", 0x80, true));
	if (options.identifiersAllowDollars) {
		setWord->Add('$');
		setWordStart->Add('$');
	}
}

ILexer *LexerCPP::LexerFactoryCPP() {
	return new LexerCPP(true);
}

ILexer *LexerCPP::LexerFactoryCPPInsensitive() {
	return new LexerCPP(false);
}

int SCI_METHOD LexerCPP::Version() const {
	return lvOriginal;
}

void SCI_METHOD LexerCPP::Release() {
	delete this;
}

const char *SCI_METHOD LexerCPP::PropertyNames() {
	return osCPP.PropertyNames();
}

int SCI_METHOD LexerCPP::PropertyType(const char *name) {
	return osCPP.PropertyType(name);
}

const char *SCI_METHOD LexerCPP::DescribeProperty(const char *name) {
	return osCPP.DescribeProperty(name);
}

int SCI_METHOD LexerCPP::PropertySet(const char *key, const char *val) {
	if (!osCPP.PropertySet(&options, key, val))
		return -1;
	if (strcmp(key, "lexer.cpp.allow.dollars") == 0)
		BuildWordCharacters();
	return 0;
}

const char *SCI_METHOD LexerCPP::DescribeWordListSets() {
	return osCPP.DescribeWordListSets();
}

int SCI_METHOD LexerCPP::WordListSet(int n, const char *wl) {
	WordList *lists[] = {&keywords, &keywords2, &keywords3, &keywords4, &ppDefinitions};
	if (n < 0 || n >= static_cast<int>(sizeof(lists) / sizeof(lists[0])))
		return -1;
	WordList replacement;
	replacement.Set(wl ? wl : "");
	if (!(*lists[n] != replacement))
		return -1;
	lists[n]->Set(wl ? wl : "");
	if (lists[n] == &ppDefinitions)
		RebuildStartDefinitions();
	return 0;
}

void *SCI_METHOD LexerCPP::PrivateCall(int, void *) {
	return nullptr;
}

void SCI_METHOD LexerCPP::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
	LexAccessor styler(pAccess);
	int firstLine = styler.GetLine(startPos);
	// A line that a backslash continues is one line with the line before it: styling starts
	// where the run of continued lines starts, so that it reads the text as a whole pass does.
	if (firstLine > 0 && PreviousLineContinues(styler, firstLine)) {
		while (firstLine > 0 && PreviousLineContinues(styler, firstLine))
			firstLine--;
		const unsigned int runStart = styler.LineStart(firstLine);
		length += startPos - runStart;
		startPos = runStart;
		initStyle = runStart > 0 ? static_cast<unsigned char>(styler.StyleAt(runStart - 1)) : SCE_C_DEFAULT;
	}

	LexPass pass(styler, vlls, startPos, length, initStyle, styleMask, firstLine);
	StyleContext &sc = pass.sc;
	// The context starts with no previous character; a whole pass would have the line end
	// before this line there (a documentation keyword at a line start depends on it).
	if (startPos > 0)
		sc.chPrev = static_cast<unsigned char>(styler.SafeGetCharAt(startPos - 1));
	pass.chPrevOperand = PreviousOperandBefore(static_cast<int>(startPos), styler);
	PrepareDefinitions(pass);
	pass.rawStringTerminator = rawStringTerminators.ValueAt(firstLine - 1);

	while (sc.More()) {
		// Only a line end without a backslash before it starts a new line of the program.
		if (sc.atLineStart && !pass.continuationLine) {
			pass.visibleChars = 0;
			pass.lastWordWasUUID = false;
			pass.isIncludePreprocessor = false;
			if (pass.preproc.IsInactive()) {
				pass.activitySet = inactiveFlag;
				sc.SetState(sc.state | pass.activitySet);
			}
		}

		if (sc.atLineEnd) {
			pass.NextLine();
			pass.KeepRawStringOpen();
		}

		// A backslash before a line end continues the line in the same state.
		if (pass.AtSplice()) {
			pass.PassSplices();
			continue;
		}

		const bool atLineEndBefore = sc.atLineEnd;
		EndState(pass);
		if (sc.atLineEnd && !atLineEndBefore)
			pass.NextLine();

		if (MaskActive(sc.state) == SCE_C_DEFAULT) {
			const bool atLineEndBeforeStart = sc.atLineEnd;
			StartState(pass);
			// A preprocessor line of only '#' moves onto its line end: count that line end too.
			if (sc.atLineEnd && !atLineEndBeforeStart && sc.More())
				pass.NextLine();
		}

		if (!IsASpace(sc.ch) && !IsSpaceEquiv(sc.state)) {
			pass.visibleChars++;
			pass.NoteVisible();
		}
		pass.continuationLine = false;
		sc.Forward();
		SkipPlainText(pass);
	}

	const bool rawStringsChanged = rawStringTerminators.Merge(pass.rawSTNew, pass.lineCurrent);
	if (pass.definitionsChanged || rawStringsChanged)
		styler.ChangeLexerState(startPos, startPos + length);
	sc.Complete();
}

// Passes the characters that change nothing but the cursor's place, which make up most of a
// text: the rest of an identifier, the plain text of a comment, blanks between tokens. Each
// stops where the full step could do more: a line start or end, or a character that may end
// the state. Inactive text is left to the full step, which counts its comments as visible.
LEXCPP_STEP void LexerCPP::SkipPlainText(LexPass &pass) {
	StyleContext &sc = pass.sc;
	switch (sc.state) {
	case SCE_C_IDENTIFIER:
		while (!sc.atLineStart && !sc.atLineEnd && IsWordCharacter(sc.ch) && sc.ch != '.') {
			pass.visibleChars++;
			pass.chPrevOperand = sc.ch;
			sc.Forward();
		}
		break;
	case SCE_C_NUMBER:
		while (!sc.atLineStart && !sc.atLineEnd && IsWordCharacter(sc.ch)) {
			pass.visibleChars++;
			pass.chPrevOperand = sc.ch;
			sc.Forward();
		}
		break;
	case SCE_C_DEFAULT:
		while (!sc.atLineStart && !sc.atLineEnd && (sc.ch == ' ' || sc.ch == '\t'))
			sc.Forward();
		break;
	case SCE_C_COMMENT:
		while (!sc.atLineStart && !sc.atLineEnd && sc.ch != '*' && sc.ch != '\\')
			sc.Forward();
		break;
	case SCE_C_COMMENTDOC:
		while (!sc.atLineStart && !sc.atLineEnd && sc.ch != '*' && sc.ch != '@' && sc.ch != '\\')
			sc.Forward();
		break;
	case SCE_C_COMMENTLINE:
		while (!sc.atLineStart && !sc.atLineEnd && sc.ch != '\\')
			sc.Forward();
		break;
	}
}

// Ends the current state where its text ends.
LEXCPP_STEP void LexerCPP::EndState(LexPass &pass) {
	StyleContext &sc = pass.sc;
	switch (MaskActive(sc.state)) {
	case SCE_C_OPERATOR:
		pass.SetState(SCE_C_DEFAULT);
		break;
	case SCE_C_NUMBER:
		// Exponents: the sign after 'e' belongs to the number.
		if (!IsWordCharacter(sc.ch) && !((sc.ch == '+' || sc.ch == '-') && (sc.chPrev == 'e' || sc.chPrev == 'E')))
			pass.SetState(SCE_C_DEFAULT);
		break;
	case SCE_C_IDENTIFIER:
		if (!IsWordCharacter(sc.ch) || sc.ch == '.')
			ClassifyIdentifier(pass);
		break;
	case SCE_C_PREPROCESSOR:
		if (sc.atLineStart && !pass.continuationLine) {
			pass.SetState(SCE_C_DEFAULT);
		} else if (options.stylingWithinPreprocessor) {
			if (IsASpace(sc.ch))
				pass.SetState(SCE_C_DEFAULT);
		} else if (sc.ch == '/' && (pass.Next() == '*' || pass.Next() == '/')) {
			pass.SetState(SCE_C_DEFAULT);
		}
		break;
	case SCE_C_COMMENT:
		if (pass.Match('*', '/')) {
			pass.Forward();
			pass.ForwardSetState(SCE_C_DEFAULT);
		}
		break;
	case SCE_C_COMMENTDOC:
		if (pass.Match('*', '/')) {
			pass.Forward();
			pass.ForwardSetState(SCE_C_DEFAULT);
		} else if ((sc.ch == '@' || sc.ch == '\\') && (IsASpace(sc.chPrev) || sc.chPrev == '*') &&
			!IsASpace(pass.Next())) {
			pass.styleBeforeDCKeyword = SCE_C_COMMENTDOC;
			pass.SetState(SCE_C_COMMENTDOCKEYWORD);
		}
		break;
	case SCE_C_COMMENTLINE:
	case SCE_C_COMMENTBANG:
	case SCE_C_COMMENTQUESTION:
	case SCE_C_COMMENTCROSS:
	case SCE_C_COMMENTTODO:
	case SCE_C_COMMENTHACK:
	case SCE_C_COMMENTUNDONE:
		if (sc.atLineStart && !pass.continuationLine)
			pass.SetState(SCE_C_DEFAULT);
		break;
	case SCE_C_COMMENTLINEDOC:
		if (sc.atLineStart && !pass.continuationLine) {
			pass.SetState(SCE_C_DEFAULT);
		} else if ((sc.ch == '@' || sc.ch == '\\') &&
			(IsASpace(sc.chPrev) || sc.chPrev == '/' || sc.chPrev == '!') && !IsASpace(pass.Next())) {
			pass.styleBeforeDCKeyword = SCE_C_COMMENTLINEDOC;
			pass.SetState(SCE_C_COMMENTDOCKEYWORD);
		}
		break;
	case SCE_C_COMMENTDOCKEYWORD:
		if (pass.styleBeforeDCKeyword == SCE_C_COMMENTDOC && pass.Match('*', '/')) {
			pass.ChangeState(SCE_C_COMMENTDOCKEYWORDERROR);
			pass.Forward();
			pass.ForwardSetState(SCE_C_DEFAULT);
		} else if (!setDoxygen.Contains(sc.ch)) {
			char s[100];
			if (caseSensitive)
				sc.GetCurrent(s, sizeof(s));
			else
				sc.GetCurrentLowered(s, sizeof(s));
			RemoveSplices(s);
			if (!IsASpace(sc.ch) || !keywords3.InList(s + 1))
				pass.ChangeState(SCE_C_COMMENTDOCKEYWORDERROR);
			pass.SetState(pass.styleBeforeDCKeyword);
		}
		break;
	case SCE_C_STRING:
		if (sc.atLineEnd) {
			pass.ChangeState(SCE_C_STRINGEOL);
		} else if (pass.isIncludePreprocessor) {
			if (sc.ch == '>') {
				pass.ForwardSetState(SCE_C_DEFAULT);
				pass.isIncludePreprocessor = false;
			}
		} else if (sc.ch == '\\') {
			const int next = pass.Next();
			if (next == '"' || next == '\'' || next == '\\')
				pass.Forward();
		} else if (sc.ch == '"') {
			pass.ForwardSetState(SCE_C_DEFAULT);
		}
		break;
	case SCE_C_CHARACTER:
		if (sc.atLineEnd) {
			pass.ChangeState(SCE_C_STRINGEOL);
		} else if (sc.ch == '\\') {
			const int next = pass.Next();
			if (next == '"' || next == '\'' || next == '\\')
				pass.Forward();
		} else if (sc.ch == '\'') {
			pass.ForwardSetState(SCE_C_DEFAULT);
		}
		break;
	case SCE_C_STRINGEOL:
		if (sc.atLineStart && !pass.continuationLine)
			pass.SetState(SCE_C_DEFAULT);
		break;
	case SCE_C_UUID:
		if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ')')
			pass.SetState(SCE_C_DEFAULT);
		break;
	case SCE_C_VERBATIM:
		if (sc.ch == '"') {
			if (pass.Next() == '"')
				pass.Forward();
			else
				pass.ForwardSetState(SCE_C_DEFAULT);
		}
		break;
	case SCE_C_REGEX:
		if (sc.atLineStart && !pass.continuationLine) {
			pass.SetState(SCE_C_DEFAULT);
		} else if (sc.ch == '/') {
			pass.Forward();
			while (sc.ch < 0x80 && islower(sc.ch))
				pass.Forward();  // the flags
			pass.SetState(SCE_C_DEFAULT);
		} else if (sc.ch == '\\' && (pass.Next() == '\\' || pass.Next() == '/')) {
			pass.Forward();
		}
		break;
	case SCE_C_STRINGRAW:
		if (!pass.rawStringTerminator.empty() && sc.Match(pass.rawStringTerminator.c_str())) {
			pass.Forward(static_cast<int>(pass.rawStringTerminator.size()));
			pass.SetState(SCE_C_DEFAULT);
			pass.rawStringTerminator.clear();
		}
		break;
	case SCE_C_TRIPLEVERBATIM:
		if (pass.Match("\"\"\"")) {
			while (sc.Match('"'))
				pass.Forward();
			pass.SetState(SCE_C_DEFAULT);
		}
		break;
	case SCE_C_HASHQUOTEDSTRING:
		if (sc.ch == '\\') {
			const int next = pass.Next();
			if (next == '"' || next == '\'' || next == '\\')
				pass.Forward();
		} else if (sc.ch == '"') {
			pass.ForwardSetState(SCE_C_DEFAULT);
		}
		break;
	}
}

// An identifier ended: keyword classes, and literal prefixes before a quote.
void LexerCPP::ClassifyIdentifier(LexPass &pass) {
	StyleContext &sc = pass.sc;
	char s[1000];
	if (caseSensitive)
		sc.GetCurrent(s, sizeof(s));
	else
		sc.GetCurrentLowered(s, sizeof(s));
	RemoveSplices(s);
	if (keywords.InList(s)) {
		pass.lastWordWasUUID = strcmp(s, "uuid") == 0;
		pass.ChangeState(SCE_C_WORD);
	} else if (keywords2.InList(s)) {
		pass.ChangeState(SCE_C_WORD2);
	} else if (keywords4.InList(s)) {
		pass.ChangeState(SCE_C_GLOBALCLASS);
	}
	const bool beforeString = sc.ch == '"';
	if (beforeString || sc.ch == '\'') {
		// A literal's prefix is case-sensitive in either lexer: 'r' or 'l' open no raw or wide
		// literal, so the text's own characters are read, not the lowered copy.
		if (!caseSensitive) {
			sc.GetCurrent(s, sizeof(s));
			RemoveSplices(s);
		}
		size_t lengthPrefix = strlen(s);
		const bool raw = beforeString && lengthPrefix > 0 && s[lengthPrefix - 1] == 'R';
		if (raw)
			lengthPrefix--;
		bool valid = lengthPrefix == 0 || (lengthPrefix == 1 && (s[0] == 'L' || s[0] == 'u' || s[0] == 'U')) ||
			(beforeString && lengthPrefix == 2 && s[0] == 'u' && s[1] == '8');
		// A raw string needs a sound delimiter; otherwise the quote opens a plain string.
		if (valid && raw && RawDelimiterLength(pass.styler, sc.currentPos + 1) < 0)
			valid = false;
		if (valid) {
			pass.rawPrefix = raw;
			if (beforeString)
				pass.ChangeState(raw ? SCE_C_STRINGRAW : SCE_C_STRING);
			else
				pass.ChangeState(SCE_C_CHARACTER);
		}
	}
	pass.SetState(SCE_C_DEFAULT);
}

// In the default state: the construct that opens at the cursor, if any.
bool LexerCPP::OpensRegex(const LexPass &pass) const {
	const int previous = pass.chPrevOperand;
	const int pos = static_cast<int>(pass.sc.currentPos);
	// "return" can only be the operand when its 'n' is: the text is read back only then.
	return (setOKBeforeRE.Contains(previous) || (previous == 'n' && FollowsReturnKeyword(pos, pass.styler))) &&
		!(setCouldBePostOp.Contains(previous) && FollowsPostfixOperator(pos, pass.styler));
}

LEXCPP_STEP void LexerCPP::StartState(LexPass &pass) {
	StyleContext &sc = pass.sc;
	LexAccessor &styler = pass.styler;
	// Set by the identifier that ended at this character, if any.
	const bool rawPrefix = pass.rawPrefix;
	pass.rawPrefix = false;
	if (pass.Match('@', '"')) {
		pass.SetState(SCE_C_VERBATIM);
		pass.Forward();
	} else if (options.triplequotedStrings && pass.Match("\"\"\"")) {
		pass.SetState(SCE_C_TRIPLEVERBATIM);
		pass.Forward(2);
	} else if (options.hashquotedStrings && pass.Match('#', '"')) {
		pass.SetState(SCE_C_HASHQUOTEDSTRING);
		pass.Forward();
	} else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(pass.Next()))) {
		if (pass.lastWordWasUUID) {
			pass.SetState(SCE_C_UUID);
			pass.lastWordWasUUID = false;
		} else {
			pass.SetState(SCE_C_NUMBER);
		}
	} else if (setWordStart->Contains(sc.ch) || sc.ch == '@') {
		if (pass.lastWordWasUUID) {
			pass.SetState(SCE_C_UUID);
			pass.lastWordWasUUID = false;
		} else {
			pass.SetState(SCE_C_IDENTIFIER);
		}
	} else if (pass.Match('/', '*')) {
		if (pass.Match("/**") || pass.Match("/*!"))
			pass.SetState(SCE_C_COMMENTDOC);
		else
			pass.SetState(SCE_C_COMMENT);
		pass.Forward();  // so that "/*/" does not end the comment
	} else if (pass.Match('/', '/')) {
		pass.SetState(LineCommentStyle(pass));
	} else if (sc.ch == '/' && OpensRegex(pass)) {
		pass.SetState(SCE_C_REGEX);
	} else if (sc.ch == '"') {
		const int delimiterLength = rawPrefix ? RawDelimiterLength(styler, sc.currentPos + 1) : -1;
		if (delimiterLength >= 0) {
			pass.SetState(SCE_C_STRINGRAW);
			pass.rawStringTerminator = ")";
			for (int i = 0; i < delimiterLength; i++)
				pass.rawStringTerminator += styler.SafeGetCharAt(sc.currentPos + 1 + i);
			pass.rawStringTerminator += '"';
		} else {
			pass.SetState(SCE_C_STRING);
		}
		pass.isIncludePreprocessor = false;  // so that '>' does not end this string
	} else if (pass.isIncludePreprocessor && sc.ch == '<') {
		pass.SetState(SCE_C_STRING);
	} else if (sc.ch == '\'') {
		pass.SetState(SCE_C_CHARACTER);
	} else if (sc.ch == '#' && pass.visibleChars == 0) {
		// A preprocessor line: '#', optional blanks, the directive word.
		pass.SetState(SCE_C_PREPROCESSOR);
		do {
			pass.Forward();
		} while ((sc.ch == ' ' || sc.ch == '\t') && sc.More());
		if (sc.atLineEnd) {
			pass.SetState(SCE_C_DEFAULT);
		} else if (pass.Match("include")) {
			pass.isIncludePreprocessor = true;
		} else if (options.trackPreprocessor) {
			TrackDirective(pass);
		}
	} else if (isoperator(sc.ch)) {
		pass.SetState(SCE_C_OPERATOR);
	}
}

LexerModule lmCPP(SCLEX_CPP, LexerCPP::LexerFactoryCPP, "cpp", cppWordLists, 8);
LexerModule lmCPPNoCase(SCLEX_CPPNOCASE, LexerCPP::LexerFactoryCPPInsensitive, "cppnocase", cppWordLists, 8);

// The C/C++ lexer's folding: braces, multi-line comments, explicit fold comments and
// preprocessor directives.
#include "LexCPP.h"

using namespace Scintilla;

namespace {

// Drops the inactive-section flag, so text in a disabled preprocessor branch folds the same way as
// active text.
int BaseStyle(int style) {
	return style & ~SCE_C_INACTIVEFLAG;
}

bool IsStreamCommentStyle(int style) {
	return style == SCE_C_COMMENT || style == SCE_C_COMMENTDOC || style == SCE_C_COMMENTDOCKEYWORD ||
		style == SCE_C_COMMENTDOCKEYWORDERROR;
}

// Keeps a fold level inside the document's level field, however unbalanced the text.
int ClampLevel(int level) {
	return std::max(0, std::min(level, static_cast<int>(SC_FOLDLEVELNUMBERMASK)));
}

// Packs the line's own level into the low 16 bits and the next line's level into the high bits.
// For example, 0x400 and 0x401 give 0x04010400.
int LevelValue(int levelUse, int levelNext) {
	return levelUse | (levelNext << 16);
}

}  // namespace

void SCI_METHOD LexerCPP::Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
	if (!options.fold)
		return;
	LexAccessor styler(pAccess);
	const unsigned int endPos = startPos + length;
	const bool userDefinedFoldMarkers = !options.foldExplicitStart.empty() && !options.foldExplicitEnd.empty();
	const bool foldMultilineComments = options.foldComment && options.foldCommentMultiline;
	const bool foldExplicitPoints = options.foldComment && options.foldCommentExplicit;
	const bool foldExplicitAnywhere = options.foldExplicitAnywhere;
	const bool foldPreprocessor = options.foldPreprocessor;
	const bool foldSyntaxBased = options.foldSyntaxBased;
	const bool foldAtElse = foldSyntaxBased && options.foldAtElse;
	const bool foldCompact = options.foldCompact;
	int visibleChars = 0;
	// Resumes from the next-line level stored in the high half of the previous line, so a fold can
	// start in the middle of the document.
	int lineCurrent = styler.GetLine(startPos);
	int levelCurrent = SC_FOLDLEVELBASE;
	if (lineCurrent > 0)
		levelCurrent = ClampLevel(styler.LevelAt(lineCurrent - 1) >> 16);
	int levelMinCurrent = levelCurrent;
	int levelNext = levelCurrent;
	char chNext = styler.SafeGetCharAt(startPos);
	int styleNext = BaseStyle(styler.StyleAt(startPos));
	int style = BaseStyle(initStyle);
	for (unsigned int i = startPos; i < endPos; i++) {
		const char ch = chNext;
		chNext = styler.SafeGetCharAt(i + 1);
		const int stylePrev = style;
		style = styleNext;
		styleNext = BaseStyle(styler.StyleAt(i + 1));
		// A CR LF pair counts as one line end, at its LF.
		const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');

		if (foldMultilineComments && IsStreamCommentStyle(style)) {
			if (!IsStreamCommentStyle(stylePrev) && stylePrev != SCE_C_COMMENTLINEDOC) {
				levelNext++;
			} else if (!IsStreamCommentStyle(styleNext) && styleNext != SCE_C_COMMENTLINEDOC && !atEOL) {
				levelNext--;
			}
		}
		if (foldExplicitPoints && (style == SCE_C_COMMENTLINE || foldExplicitAnywhere)) {
			// Only when both user markers are set are they matched; otherwise the markers are
			// "//{" and "//}".
			if (userDefinedFoldMarkers) {
				if (styler.Match(i, options.foldExplicitStart.c_str()))
					levelNext++;
				else if (styler.Match(i, options.foldExplicitEnd.c_str()))
					levelNext--;
			} else if (ch == '/' && chNext == '/') {
				const char chNext2 = styler.SafeGetCharAt(i + 2);
				if (chNext2 == '{')
					levelNext++;
				else if (chNext2 == '}')
					levelNext--;
			}
		}
		if (foldPreprocessor && style == SCE_C_PREPROCESSOR && ch == '#') {
			unsigned int j = i + 1;
			// The search for blanks after '#' stops at endPos. "if" also matches "ifdef" and
			// "ifndef", and "end" matches "endif" and "endregion".
			while (j < endPos && IsASpaceOrTab(styler.SafeGetCharAt(j)))
				j++;
			if (styler.Match(j, "region") || styler.Match(j, "if"))
				levelNext++;
			else if (styler.Match(j, "end"))
				levelNext--;
		}
		if (foldSyntaxBased && style == SCE_C_OPERATOR) {
			if (ch == '{') {
				// The lowest level on the line lets "} else {" fold.
				if (levelMinCurrent > levelNext)
					levelMinCurrent = levelNext;
				// Worked example for "} else {" at level 5: '}' makes levelNext 4, then '{' lowers
				// levelMinCurrent to 4 and raises levelNext to 5. With foldAtElse, levelUse is 4,
				// which is below 5, so the line becomes a header.
				levelNext++;
			} else if (ch == '}') {
				levelNext--;
			}
		}
		if (!IsASpace(ch))
			visibleChars++;
		// The last character of the range closes its line even when it is not a line end.
		if (atEOL || i == endPos - 1) {
			levelNext = ClampLevel(levelNext);
			int levelUse = levelCurrent;
			if (foldAtElse)
				levelUse = ClampLevel(levelMinCurrent);
			int lev = LevelValue(levelUse, levelNext);
			if (visibleChars == 0 && foldCompact)
				lev |= SC_FOLDLEVELWHITEFLAG;
			if (levelUse < levelNext)
				lev |= SC_FOLDLEVELHEADERFLAG;
			// Lines whose level is unchanged are not written.
			if (lev != styler.LevelAt(lineCurrent))
				styler.SetLevel(lineCurrent, lev);
			lineCurrent++;
			levelCurrent = levelNext;
			levelMinCurrent = levelCurrent;
			// The loop never reaches the empty line after a final line end, so it is given the
			// carried level, marked white.
			if (atEOL && static_cast<int>(i) == styler.Length() - 1) {
				// The empty line after a final line end.
				styler.SetLevel(lineCurrent, LevelValue(levelCurrent, levelCurrent) | SC_FOLDLEVELWHITEFLAG);
			}
			visibleChars = 0;
		}
	}
}

// The editing component's lexer library, included in the order its headers expect.
#ifndef LEXERFRAMEWORK_H
#define LEXERFRAMEWORK_H

#include <assert.h>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ILexer.h"
#include "Scintilla.h"
#include "SciLexer.h"

#include "WordList.h"
#include "LexAccessor.h"
#include "Accessor.h"
#include "StyleContext.h"
#include "CharacterSet.h"
#include "LexerModule.h"
#include "OptionSet.h"
#include "SparseState.h"

#include "ProgramLexerStyles.h"

#endif

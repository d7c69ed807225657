// The component's lexer catalogue answers the program's lexers: "RegExp" for id 105 (which the
// component's ECL lexer also uses) and the program's own "python", "cpp" and "cppnocase".

#include <gtest/gtest.h>

#include <cstring>

#include "ScintillaC4D.h"
#include "gui_harness.h"

#include "LexCPP.h"
#include "LexPython.h"
#include "LexRegExp.h"
#include "Catalogue.h"
#include "ProgramLexerStyles.h"
#include "SciLexer.h"

using Scintilla::Catalogue;

TEST(RegExpCatalogue, ProgramLexersAnswerTheirIdsAndNames) {
  LinkProgramLexers();
  LinkProgramLexers();  // a second call adds nothing

  EXPECT_EQ(Catalogue::Find(SCLEX_REGEXP), &lmRegExp);
  EXPECT_EQ(Catalogue::Find("RegExp"), &lmRegExp);
  EXPECT_EQ(Catalogue::Find(SCLEX_PYTHON), &lmPython);
  EXPECT_EQ(Catalogue::Find("python"), &lmPython);
  EXPECT_EQ(Catalogue::Find(SCLEX_CPP), &lmCPP);
  EXPECT_EQ(Catalogue::Find(SCLEX_CPPNOCASE), &lmCPPNoCase);

  // The component's own modules are still there behind them.
  const Scintilla::LexerModule *ecl = Catalogue::Find("ecl");
  ASSERT_NE(ecl, nullptr);
  EXPECT_EQ(ecl->GetLanguage(), SCLEX_ECL);
  ASSERT_NE(Catalogue::Find("lua"), nullptr);
  EXPECT_STREQ(Catalogue::Find(SCLEX_LUA)->languageName, "lua");
}

// Through the editor control's message procedure, as the language set-up selects lexers.
class RegExpEditorLexer : public host::testing::HostTest {};

TEST_F(RegExpEditorLexer, SetLexer105SelectsRegExpAndColours) {
  LinkProgramLexers();
  ScintillaC4D control(nullptr);
  control.WndProc(SCI_SETLEXER, SCLEX_REGEXP, 0);
  EXPECT_EQ(control.WndProc(SCI_GETLEXER, 0, 0), SCLEX_REGEXP);
  char name[32] = {};
  control.WndProc(SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<sptr_t>(name));
  EXPECT_STREQ(name, "RegExp");
  EXPECT_EQ(control.WndProc(SCI_GETSTYLEBITSNEEDED, 0, 0), 5);

  control.WndProc(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("a(?=b)$"));
  control.WndProc(SCI_COLOURISE, 0, -1);
  const int expected[] = {SCE_REGEXP_LITERAL, SCE_REGEXP_GROUP, SCE_REGEXP_LOOKAHEAD,
                          SCE_REGEXP_LOOKAHEAD, SCE_REGEXP_LITERAL, SCE_REGEXP_GROUP,
                          SCE_REGEXP_META};
  for (int i = 0; i < 7; i++)
    EXPECT_EQ(control.WndProc(SCI_GETSTYLEAT, i, 0), expected[i]) << "position " << i;

  control.WndProc(SCI_SETLEXERLANGUAGE, 0, reinterpret_cast<sptr_t>("python"));
  EXPECT_EQ(control.WndProc(SCI_GETLEXER, 0, 0), SCLEX_PYTHON);
}

// The stand-in's COFFEE engine: the front end's rewriting, compiling, calling, results, errors,
// limits, host constants and document links.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "c4d.h"
#include "host/coffee.h"
#include "host/world.h"
#include "scratch_folder.h"

namespace
{
// One error as the handler received it: its number, line, position and text.
struct ReportedError
{
  Int32 number;
  Int32 line;
  Int32 position;
  std::string text;
};

// Error handler for SetErrorHandler: `errors` is the test's vector, and each call appends the
// container's four fields; the handler returns 0.
Int32 RecordError(void* errors, BaseContainer& error)
{
  static_cast<std::vector<ReportedError>*>(errors)->push_back(
      {error.GetInt32(COFFEE_ERROR_NUMBER), error.GetInt32(COFFEE_ERROR_LINE),
       error.GetInt32(COFFEE_ERROR_POSITION), error.GetString(COFFEE_ERROR_TEXT).ToUtf8()});
  return 0;
}

class CoffeeEngineTest : public testing::Test
{
protected:
  // Silences the console and makes a fresh engine whose errors go into the `errors` vector.
  void SetUp() override
  {
    host::ResetWorld();
    host::SetConsoleEcho(false);
    engine = Coffee::Alloc();
    ASSERT_NE(engine, nullptr);
    engine->SetErrorHandler(RecordError, &errors);
  }
  // Frees the engine and resets the world, so the next test starts without this one's limits,
  // clocks or failures.
  void TearDown() override
  {
    Coffee::Free(engine);
    host::ResetWorld();
  }

  // Compiles `source` and calls `name` with the arguments; the result or the error.
  GeData Run(const std::string& source, const char* name, const GeData* a1 = nullptr, const GeData* a2 = nullptr,
             const GeData* a3 = nullptr)
  {
    // A failed compile returns the empty GeData; its error is already in `errors` through the
    // handler.
    GeData result;
    if (!engine->CompileCode(String(source.c_str()))) return result;
    // Finds the function among every definition this engine has compiled so far, not just this
    // source's.
    VALUE* function = engine->FindFunction(String(name));
    EXPECT_NE(function, nullptr) << name;
    engine->ExecuteFunction(function, &result, a1, a2, a3);
    return result;
  }

  Coffee* engine = nullptr;
  std::vector<ReportedError> errors;
};

// ---- The front end

TEST(CoffeeFrontEnd, SplitsDefinitionsAndKeepsTheirLines)
{
  // Two definitions follow two comments; each is rewritten to a JavaScript function, and its line
  // and column are where its name starts.
  const host::CoffeeSource source = host::RewriteCoffeeSource(
      "// tools\nmain(doc) { return 5; }\n/* two */\n  add(a, b)\n{\n  return a + b;\n}\n");
  ASSERT_TRUE(source.ok) << source.errorText;
  ASSERT_EQ(source.definitions.size(), 2u);
  EXPECT_EQ(source.definitions[0].name, "main");
  EXPECT_EQ(source.definitions[0].parameters, std::vector<std::string>{"doc"});
  // The rewrite only puts "function " before the definition, so its body keeps its own line
  // breaks.
  EXPECT_EQ(source.definitions[0].script, "function main(doc) { return 5; }");
  EXPECT_EQ(source.definitions[0].line, 2);
  EXPECT_EQ(source.definitions[1].name, "add");
  EXPECT_EQ(source.definitions[1].parameters, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(source.definitions[1].script, "function add(a, b)\n{\n  return a + b;\n}");
  EXPECT_EQ(source.definitions[1].line, 4);
  EXPECT_EQ(source.definitions[1].column, 3);
}

TEST(CoffeeFrontEnd, BracesInTextsAndCommentsDoNotEndTheBody)
{
  // A "}" inside double quotes, a "{" inside single quotes next to an escaped quote, and braces in
  // both comment forms all leave the body of f open.
  const host::CoffeeSource source =
      host::RewriteCoffeeSource("f() { var s = \"}\"; var t = '{\\''; // }\n /* } */ return s + t; } g() { return 1; }");
  ASSERT_TRUE(source.ok) << source.errorText;
  ASSERT_EQ(source.definitions.size(), 2u);
  EXPECT_EQ(source.definitions[1].name, "g");
}

TEST(CoffeeFrontEnd, LineBreaksAfterReturnMoveBeforeIt)
{
  // Otherwise JavaScript would end the statement after `return` and answer nothing.
  const host::CoffeeSource source = host::RewriteCoffeeSource("f() {\n  return // why\n\r\n 5; }");
  ASSERT_TRUE(source.ok) << source.errorText;
  ASSERT_EQ(source.definitions.size(), 1u);
  // The comment and each line-break character after return become spaces in place (7 for the
  // comment, 3 for the breaks, 1 already before 5: 11 spaces), and one line feed per line end goes
  // before return, so later lines keep their numbers and the last line is 4.
  EXPECT_EQ(source.definitions[0].script, "function f() {\n  \n\nreturn" + std::string(11, ' ') + "5; }");
  EXPECT_EQ(source.definitions[0].lastLine, 4);
  // After a carriage return the moved line feeds do not join it into one line end.
  const host::CoffeeSource afterCr = host::RewriteCoffeeSource("f() {\rreturn\n 5; }");
  ASSERT_TRUE(afterCr.ok) << afterCr.errorText;
  // The moved line feed follows the carriage return, so a space goes between them; otherwise the
  // two would read as one CR LF.
  EXPECT_EQ(afterCr.definitions[0].script, "function f() {\r \nreturn  5; }");
}

// One front-end error: a gtest name, the source, and the line, column and text expected.
struct FrontEndErrorCase
{
  const char* name;
  const char* source;
  Int32 line;
  Int32 column;
  const char* text;
};
// gtest prints the case's name rather than its bytes when a check fails.
void PrintTo(const FrontEndErrorCase& c, std::ostream* out) { *out << c.name; }

class CoffeeFrontEndErrors : public testing::TestWithParam<FrontEndErrorCase>
{
};

// The front end stops at the first error and returns no definitions at all.
TEST_P(CoffeeFrontEndErrors, ReportTheFirstErrorWithItsPlace)
{
  const FrontEndErrorCase& c = GetParam();
  const host::CoffeeSource source = host::RewriteCoffeeSource(c.source);
  EXPECT_FALSE(source.ok);
  EXPECT_TRUE(source.definitions.empty());
  EXPECT_EQ(source.errorLine, c.line);
  EXPECT_EQ(source.errorColumn, c.column);
  EXPECT_EQ(source.errorText, c.text);
}

// Columns count from 1 at the first character: in "f(a b)" the b is column 5, and in "get_id(){
// return ; }" return starts at column 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoffeeFrontEndErrors,
    testing::Values(
        FrontEndErrorCase{"TopLevelStatement", "x = 1;", 1, 3, "SyntaxError: '(' expected after x"},
        FrontEndErrorCase{"TopLevelCall", "f() { return 1; }\nf();", 2, 4,
                          "SyntaxError: '{' expected after the parameters of f"},
        FrontEndErrorCase{"NotAName", "\n  5", 2, 3, "SyntaxError: a function definition was expected"},
        FrontEndErrorCase{"NumberAsParameter", "if (1) { }", 1, 5, "SyntaxError: a parameter name was expected"},
        FrontEndErrorCase{"MissingComma", "f(a b) { }", 1, 5, "SyntaxError: ',' or ')' expected in the parameters"},
        FrontEndErrorCase{"EmptyReturn", "get_id(){  return ; }", 1, 12, "SyntaxError: return needs a value"},
        FrontEndErrorCase{"ReturnBeforeBrace", "f() { if (1) { return } }", 1, 16,
                          "SyntaxError: return needs a value"},
        FrontEndErrorCase{"ReturnBeforeReturn", "f() {\n  return\n  return 1;\n}", 2, 3,
                          "SyntaxError: return needs a value"},
        FrontEndErrorCase{"OpenBody", "f() {\n  if (1) {\n", 1, 5, "SyntaxError: '}' missing at the end of f"},
        FrontEndErrorCase{"OpenComment", "f() { } /* never closed", 1, 9, "SyntaxError: unterminated comment"},
        FrontEndErrorCase{"ColumnsCountCharacters", "f() { var s = \"\xC3\xA9\xC3\xA9\"; return ; }", 1, 21,
                          "SyntaxError: return needs a value"}),
    [](const testing::TestParamInfo<FrontEndErrorCase>& info) { return std::string(info.param.name); });

// Where each definition starts, and the work it took to find out: the columns of a line's
// definitions are counted in one pass along the line, not from its start for each.
struct PlacesCase
{
  const char* name;
  std::string source;
  std::vector<std::pair<Int32, Int32>> places;  // line and column of each definition
};
void PrintTo(const PlacesCase& c, std::ostream* out) { *out << c.name; }

class CoffeeFrontEndPlaces : public testing::TestWithParam<PlacesCase>
{
};

// Joins `times` copies of `piece`.
std::string Repeat(const std::string& piece, size_t times)
{
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Expected places for `perLine` definitions on each of `lines` lines, the columns starting at
// `firstColumn` and `step` apart; "a(){}" is 5 characters, so step 5 gives columns 1, 6, 11 and so
// on.
std::vector<std::pair<Int32, Int32>> Places(Int32 lines, Int32 perLine, Int32 firstColumn, Int32 step)
{
  std::vector<std::pair<Int32, Int32>> places;
  for (Int32 line = 1; line <= lines; ++line)
    for (Int32 i = 0; i < perLine; ++i) places.push_back({line, firstColumn + i * step});
  return places;
}

// Reading the bytes up to each definition from its line's start would read far more than the
// source's size for 2000 definitions on one line; the limit allows one pass.
TEST_P(CoffeeFrontEndPlaces, AreFoundReadingEachByteOnce)
{
  const PlacesCase& c = GetParam();
  const host::CoffeeSource source = host::RewriteCoffeeSource(c.source);
  ASSERT_TRUE(source.ok) << source.errorText;
  std::vector<std::pair<Int32, Int32>> places;
  for (const host::CoffeeDefinition& definition : source.definitions) places.push_back({definition.line, definition.column});
  EXPECT_EQ(places, c.places);
  EXPECT_LE(source.columnBytesRead, static_cast<Int64>(c.source.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoffeeFrontEndPlaces,
    testing::Values(PlacesCase{"ManyOnOneLine", Repeat("a(){}", 2000), Places(1, 2000, 1, 5)},
                    PlacesCase{"ManyOnEachOfSomeLines", Repeat(" f(x) { return x; }" + Repeat("g(){}", 300) + "\n", 3),
                               [] {
                                 std::vector<std::pair<Int32, Int32>> places;
                                 for (Int32 line = 1; line <= 3; ++line) {
                                   places.push_back({line, 2});
                                   for (Int32 i = 0; i < 300; ++i) places.push_back({line, 20 + 5 * i});
                                 }
                                 return places;
                               }()},
                    PlacesCase{"OnePerLine", Repeat("a(){}\r\n", 1000), Places(1000, 1, 1, 0)},
                    PlacesCase{"CharactersNotBytes", Repeat("a() { return \"\xC3\xA9\"; }", 1000), Places(1, 1000, 1, 19)},
                    PlacesCase{"AfterCommentsAndTexts",
                               Repeat("/* \xE2\x82\xAC */ a() { return \"}\"; }", 500),
                               Places(1, 500, 9, 27)}),
    [](const testing::TestParamInfo<PlacesCase>& info) { return std::string(info.param.name); });

// Neither o.return nor a name that begins with "return" is taken for a return statement, so
// neither needs a value.
TEST(CoffeeFrontEnd, ReturnAsAMemberNameIsNoStatement)
{
  EXPECT_TRUE(host::RewriteCoffeeSource("f(o) { o.return; return o.return; }").ok);
  EXPECT_TRUE(host::RewriteCoffeeSource("f() { var returned; returned = 1; return returned; }").ok);
}

// ---- Compiling and calling

TEST_F(CoffeeEngineTest, CompilingRunsNothing)
{
  // A regular expression holding a quote makes the front end end the body of f elsewhere than
  // Duktape: still no code outside a function runs, as each definition compiles as one
  // function expression.
  engine->CompileCode(String("f() { x = /\"/; } ran = 1; g() { \"}"));
  // probe is compiled separately: the top-level assignment never ran, and g, which has no complete
  // body, was not added.
  EXPECT_EQ(Run("probe() { return typeof ran; }", "probe").GetString().ToUtf8(), "undefined");
  EXPECT_EQ(engine->FindFunction(String("g")), nullptr);
}

// One returned value: a gtest name, the source of f, and the GeData type and text expected.
struct ResultCase
{
  const char* name;
  const char* source;
  Int32 type;
  const char* text;  // the value as GeData text: Int32, Float (7 decimals) or String
};
void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

class CoffeeResults : public CoffeeEngineTest, public testing::WithParamInterface<ResultCase>
{
};

// Formats a result for comparison: an Int32 as digits, a Float with seven decimals, a String as
// UTF-8, anything else as an empty text.
std::string ValueText(const GeData& value)
{
  switch (value.GetType()) {
  case DA_LONG: return std::to_string(value.GetInt32());
  case DA_REAL: {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f", value.GetFloat());
    return text;
  }
  case DA_STRING: return value.GetString().ToUtf8();
  default: return "";
  }
}

// Runs f with no arguments; no error may be reported.
TEST_P(CoffeeResults, ConvertTheReturnedValue)
{
  const ResultCase& c = GetParam();
  const GeData result = Run(c.source, "f");
  EXPECT_TRUE(errors.empty()) << errors[0].text;
  EXPECT_EQ(result.GetType(), c.type);
  EXPECT_EQ(ValueText(result), c.text);
}

// An integral number that fits Int32 becomes DA_LONG, 2.5 * 2 included; 2147483648 does not fit
// and stays DA_REAL; a truth value becomes 1; null, no value and an object all give DA_NIL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoffeeResults,
    testing::Values(ResultCase{"Integer", "f() { return 5; }", DA_LONG, "5"},
                    ResultCase{"IntegralSum", "f() { return 2.5 * 2; }", DA_LONG, "5"},
                    ResultCase{"Negative", "f() { return -2147483648; }", DA_LONG, "-2147483648"},
                    ResultCase{"BeyondInt32", "f() { return 2147483648; }", DA_REAL, "2147483648.0000000"},
                    ResultCase{"Fraction", "f() { return 1 / 4; }", DA_REAL, "0.2500000"},
                    ResultCase{"Text", "f() { return \"a\" + 1; }", DA_STRING, "a1"},
                    ResultCase{"NonAsciiText", "f() { return \"\xC3\xA9\xF0\x9F\x98\x80\"; }", DA_STRING,
                               "\xC3\xA9\xF0\x9F\x98\x80"},
                    ResultCase{"Truth", "f() { return 2 > 1; }", DA_LONG, "1"},
                    ResultCase{"NothingReturned", "f() { var a = 1; }", DA_NIL, ""},
                    ResultCase{"Null", "f() { return null; }", DA_NIL, ""},
                    ResultCase{"Object", "f() { return [1, 2]; }", DA_NIL, ""},
                    ResultCase{"HostConstant", "f() { return COLOR_TEXT; }", DA_LONG, "1003"},
                    ResultCase{"ReturnValueOnTheNextLine", "f() {\n  return\n    7;\n}", DA_LONG, "7"},
                    ResultCase{"UndeclaredNameAssigned", "f() { total = 3; return total; }", DA_LONG, "3"}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// An Int64 argument arrives as a number, a nil GeData as undefined, and a missing argument as
// undefined.
TEST_F(CoffeeEngineTest, ArgumentsArriveInOrderAndMissingOnesAreUndefined)
{
  const GeData one(1), two(Int64(2)), text(String("x"));
  const std::string source = "f(a, b, c) { return \"\" + a + \",\" + b + \",\" + c; }";
  EXPECT_EQ(Run(source, "f", &one, &two, &text).GetString().ToUtf8(), "1,2,x");
  EXPECT_EQ(Run(source, "f", &one).GetString().ToUtf8(), "1,undefined,undefined");
  const GeData nil;
  EXPECT_EQ(Run(source, "f", &nil, &one).GetString().ToUtf8(), "undefined,1,undefined");
}

// The active document goes in as an alias link, is seen by the script as an object, and comes back
// as the same link.
TEST_F(CoffeeEngineTest, TheDocumentLinkGoesInAndComesBack)
{
  GeData link;
  link.SetBaseList2D(GetActiveDocument());
  const GeData result = Run("main(doc) { return doc; }", "main", &link);
  EXPECT_EQ(result.GetType(), DA_ALIASLINK);
  EXPECT_EQ(result.GetLink(), GetActiveDocument());
  EXPECT_EQ(Run("main(doc) { return typeof doc; }", "main", &link).GetString().ToUtf8(), "object");
}

// f, compiled later, calls twice from the first compile (2 × 4 + 1 = 9); compiling twice again
// replaces it (3 × 4 = 12).
TEST_F(CoffeeEngineTest, FunctionsCallEachOtherAndAccumulateOverCompiles)
{
  ASSERT_TRUE(engine->CompileCode(String("twice(x) { return 2 * x; }")));
  const GeData four(4);
  EXPECT_EQ(Run("f(x) { return twice(x) + 1; }", "f", &four).GetInt32(), 9);
  EXPECT_EQ(Run("twice(x) { return 3 * x; }", "twice", &four).GetInt32(), 12);
}

// a compiles on its own, but the compile fails at b, so neither is added.
TEST_F(CoffeeEngineTest, AFailedCompileAddsNoneOfItsFunctions)
{
  EXPECT_FALSE(engine->CompileCode(String("a() { return 1; }\nb() { return 1 +; }")));
  EXPECT_EQ(engine->FindFunction(String("a")), nullptr);
  EXPECT_EQ(engine->FindFunction(String("b")), nullptr);
}

// Built-ins, host constants and keywords are not compiled definitions, so none of them is found.
TEST_F(CoffeeEngineTest, OnlyCompiledDefinitionsAreFound)
{
  ASSERT_TRUE(engine->CompileCode(String("f() { return 1; }")));
  EXPECT_EQ(engine->FindFunction(String("parseInt")), nullptr);
  EXPECT_EQ(engine->FindFunction(String("COLOR_TEXT")), nullptr);
  EXPECT_EQ(engine->FindFunction(String("if")), nullptr);
  GeData result(7);
  // Calling null fails and resets the result from 7 to nil.
  EXPECT_FALSE(engine->ExecuteFunction(nullptr, &result));
  EXPECT_EQ(result.GetType(), DA_NIL);
}

// ---- Errors

struct ErrorCase
{
  const char* name;
  const char* source;
  Int32 number;
  Int32 line;
  Int32 position;
  const char* text;
};
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class CoffeeErrors : public CoffeeEngineTest, public testing::WithParamInterface<ErrorCase>
{
};

// Each error reaches the handler once, and GetLastError returns the same text and place
// afterwards.
TEST_P(CoffeeErrors, ReachTheHandlerWithTheirPlace)
{
  const ErrorCase& c = GetParam();
  const GeData result = Run(c.source, "f");
  EXPECT_EQ(result.GetType(), DA_NIL);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, c.number);
  EXPECT_EQ(errors[0].line, c.line);
  EXPECT_EQ(errors[0].position, c.position);
  EXPECT_EQ(errors[0].text, c.text);
  String text;
  Int32 line = 0, position = 0;
  engine->GetLastError(&text, &line, &position);
  EXPECT_EQ(text.ToUtf8(), c.text);
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(position, c.position);
}

// Syntax cases have number 1 and run-time ones 2; in each case the position is the first non-blank
// column of the error line, and a thrown error is placed where it was thrown, inside g, not at the
// call in f.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoffeeErrors,
    testing::Values(
        ErrorCase{"FrontEnd", "\nf() { return ; }", 1, 2, 7, "SyntaxError: return needs a value"},
        ErrorCase{"EngineSyntax", "g() { return 1; }\n\nf() {\n  var a = 1;\n    return a +;\n}", 1, 5, 5,
                  "SyntaxError: empty expression not allowed"},
        ErrorCase{"EngineSyntaxOnTheNameLine", "  f() { return 1 +; }", 1, 1, 3, "SyntaxError: empty expression not allowed"},
        ErrorCase{"UndeclaredName", "f() {\n  a;\n  return 1;\n}", 2, 2, 3,
                  "ReferenceError: identifier 'a' undefined"},
        ErrorCase{"ThrownInAnotherDefinition", "g() {\n  return null.x;\n}\nf() { return g(); }", 2, 2, 3,
                  "TypeError: cannot read property 'x' of null"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A failed compile and then a good one: the last error's text, line and position are all cleared.
TEST_F(CoffeeEngineTest, ASuccessfulCallClearsTheLastError)
{
  EXPECT_FALSE(engine->CompileCode(String("f() { return ; }")));
  ASSERT_TRUE(engine->CompileCode(String("f() { return 1; }")));
  String text("x");
  Int32 line = -1, position = -1;
  engine->GetLastError(&text, &line, &position);
  EXPECT_EQ(text.ToUtf8(), "");
  EXPECT_EQ(line, 0);
  EXPECT_EQ(position, 0);
  // GetLastError accepts null for every output.
  engine->GetLastError(nullptr, nullptr, nullptr);
}

// The handler frees the engine while CompileCode is still running; the compile still returns false
// and calls the handler once.
TEST_F(CoffeeEngineTest, AHandlerMayFreeTheEngine)
{
  struct Owner
  {
    Coffee* engine;
    Int32 calls;
  } owner{engine, 0};
  engine->SetErrorHandler(
      [](void* data, BaseContainer&) -> Int32 {
        auto* o = static_cast<Owner*>(data);
        ++o->calls;
        Coffee::Free(o->engine);
        return 0;
      },
      &owner);
  EXPECT_FALSE(engine->CompileCode(String("f() { return ; }")));
  EXPECT_EQ(owner.calls, 1);
  // Coffee::Free set the owner's pointer to null.
  EXPECT_EQ(owner.engine, nullptr);
  // TearDown must not free the engine a second time.
  engine = nullptr;
}

// ---- Limits: a defined error, and the engine stays usable.

// A match of /(a+)+b/ against this tries every way of splitting the a's before it fails: about
// 2^45 steps, where Duktape's own step limit ends it only after 10^9.
const std::string CATASTROPHIC_TEST = "/(a+)+b/.test(\"" + std::string(45, 'a') + "c\")";

// A script that never ends on its own: a gtest name and source.
struct StoppedCase
{
  const char* name;
  std::string source;  // calls f
};
void PrintTo(const StoppedCase& c, std::ostream* out) { *out << c.name; }

class StoppedScripts : public CoffeeEngineTest, public testing::WithParamInterface<StoppedCase>
{
};

// Each script runs far longer than the limit (most of them for ever): the time limit stops it,
// wherever the time goes, and the engine stays usable.
TEST_P(StoppedScripts, EndAtTheTimeLimitWithTheTimeoutError)
{
  // A limit of 200 ms, which every script below runs past.
  host::SetCoffeeTimeLimit(200);
  EXPECT_EQ(Run(GetParam().source, "f").GetType(), DA_NIL);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_STOPPED);
  EXPECT_EQ(errors[0].text, "the script ran longer than 200 ms and was stopped");
  errors.clear();
  // A later call on the same engine runs normally and reports nothing.
  EXPECT_EQ(Run("f() { return 8; }", "f").GetInt32(), 8);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StoppedScripts,
    testing::Values(
        StoppedCase{"endless_loop", "f() {\n  var i = 0;\n  while (1) { try { i++; } catch (e) { } }\n}"},
        // A script that catches the error and loops on is stopped all the same.
        StoppedCase{"caught_and_looping_on", "f() { while (1) { try { while (1) { } } catch (e) { } } }"},
        // Few instructions, each a built-in call of many milliseconds.
        StoppedCase{"slow_built_in_in_a_short_loop",
                    "f() { return h(); }\nh() { var s = \"a\".repeat(20000000); var n = 0;\n"
                    "  for (var i = 0; i < 200; i++) { n += s.indexOf(\"b\"); }\n  return n; }"},
        // Each addition copies twenty megabytes.
        StoppedCase{"long_string_copies", "f() { var s = \"a\".repeat(20000000); var t;\n"
                                          "  for (var i = 0; i < 2000; i++) t = s + \"b\";\n  return 1; }"},
        StoppedCase{"catastrophic_regular_expression", "f() { return " + CATASTROPHIC_TEST + "; }"},
        StoppedCase{"catastrophic_regular_expression_caught_in_a_loop",
                    "f() { var i;\n  for (i = 0; i < 3; i++) { try { " + CATASTROPHIC_TEST +
                        "; } catch (e) { } }\n  return i; }"},
        // One call of a built-in that walks every index of a huge or sparse array.
        StoppedCase{"join_of_a_huge_array", "f() { return new Array(4000000000).join(\"\").length; }"},
        StoppedCase{"join_building_a_long_string", "f() { return new Array(30000000).join(\"xy\").length; }"},
        StoppedCase{"sort_of_a_huge_length", "f() { var a = []; a.length = 2000000000; a.sort(); return 1; }"},
        StoppedCase{"index_of_in_a_sparse_array", "f() { var a = []; a[2000000000] = 1; return a.indexOf(2); }"},
        StoppedCase{"last_index_of_in_a_sparse_array",
                    "f() { var a = []; a[2000000000] = 1; return a.lastIndexOf(2, -2); }"},
        StoppedCase{"reverse_of_a_sparse_array", "f() { var a = []; a[4000000000] = 1; a.reverse(); return 1; }"},
        StoppedCase{"splice_of_a_sparse_array", "f() { var a = []; a[2000000000] = 1; a.splice(0, 1); return 1; }"},
        StoppedCase{"caught_and_walking_on",
                    "f() { var a = []; a[2000000000] = 1; while (1) { try { a.indexOf(2); } catch (e) { } } }"}),
    [](const testing::TestParamInfo<StoppedCase>& info) { return std::string(info.param.name); });

// A clock that moves one millisecond each time the engine reads it: a limit of 100 ms is 100
// readings, however fast the machine.
Int64 g_clockReadings = 0;
// Each reading adds 1,000,000 to the count it returns, which is one millisecond.
Int64 OneMillisecondPerReading() { return ++g_clockReadings * 1000000; }

// A built-in call that runs long for large n: a gtest name, the source, the long n and the result
// for n = 5.
struct LongBuiltInCase
{
  const char* name;
  std::string source;  // f(n): one built-in over a text or list that grows with n
  Int32 longN;         // long enough to read the clock some hundred times inside the built-in
  Int32 shortResult;   // the result for n = 5
};
void PrintTo(const LongBuiltInCase& c, std::ostream* out) { *out << c.name; }

class LongBuiltIns : public CoffeeEngineTest, public testing::WithParamInterface<LongBuiltInCase>
{
};

// A built-in that converts a long text or parses a long list looks at the time as it works,
// not only when it returns: one such call can take seconds. The script reads the clock a few
// times around the call, so a built-in that looked only at its end would return its result.
TEST_P(LongBuiltIns, AreStoppedInsideTheCall)
{
  // The clock is replaced before the limit is set, so 100 ms is 100 readings.
  host::SetCoffeeClock(OneMillisecondPerReading);
  host::SetCoffeeTimeLimit(100);
  const GeData longN(GetParam().longN);
  EXPECT_EQ(Run(GetParam().source, "f", &longN).GetType(), DA_NIL);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_STOPPED);
  EXPECT_EQ(errors[0].text, "the script ran longer than 100 ms and was stopped");
  errors.clear();
  const GeData shortN(Int32(5));
  // n = 5 finishes within the limit: five "a b" encode to 5 × 5 = 25 characters, and five `a"`
  // stringify to 10 + 5 escapes + 2 quotes = 17.
  EXPECT_EQ(Run(GetParam().source, "f", &shortN).GetInt32(), GetParam().shortResult);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongBuiltIns,
    testing::Values(
        LongBuiltInCase{"json_parse_of_a_long_list",
                        "f(n) { return JSON.parse(\"[\" + \"1,\".repeat(n) + \"1]\").length; }", 500000, 6},
        LongBuiltInCase{"json_parse_of_many_objects",
                        "f(n) { return JSON.parse(\"[\" + \"{\\\"a\\\":1},\".repeat(n) + \"1]\").length; }", 200000, 6},
        LongBuiltInCase{"json_stringify_of_a_long_text", "f(n) { return JSON.stringify(\"a\\\"\".repeat(n)).length; }",
                        10000000, 17},
        LongBuiltInCase{"to_upper_case", "f(n) { return \"ab\".repeat(n).toUpperCase().length; }", 500000, 10},
        LongBuiltInCase{"to_lower_case", "f(n) { return \"AB\".repeat(n).toLowerCase().length; }", 500000, 10},
        LongBuiltInCase{"encode_uri_component", "f(n) { return encodeURIComponent(\"a b\".repeat(n)).length; }", 500000,
                        25},
        LongBuiltInCase{"decode_uri", "f(n) { return decodeURI(\"%41\".repeat(n)).length; }", 500000, 5},
        LongBuiltInCase{"escape", "f(n) { return escape(\"a b\".repeat(n)).length; }", 500000, 25},
        LongBuiltInCase{"unescape", "f(n) { return unescape(\"%41\".repeat(n)).length; }", 500000, 5},
        LongBuiltInCase{"trim", "f(n) { return (\" \".repeat(n) + \"a\" + \" \".repeat(n)).trim().length; }", 500000,
                        1},
        // One large block each: filling fresh memory is mostly the system's work of faulting its
        // pages in, and none of these fills looks at the time.
        LongBuiltInCase{"repeat", "f(n) { return \"xy\".repeat(n).length; }", 8000000, 10},
        LongBuiltInCase{"array_buffer", "f(n) { return new ArrayBuffer(n).byteLength; }", 16000000, 5},
        LongBuiltInCase{"hex_encoding", "f(n) { return Duktape.enc(\"hex\", \"x\".repeat(n)).length; }", 2000000, 10},
        LongBuiltInCase{"base64_encoding", "f(n) { return Duktape.enc(\"base64\", \"x\".repeat(n)).length; }", 3000000,
                        8}),
    [](const testing::TestParamInfo<LongBuiltInCase>& info) { return std::string(info.param.name); });

// Freeing the engine runs the finalizers scripts set: they have what is left of the last call's
// time, none once it has run out.
TEST_F(CoffeeEngineTest, FinalizersRunByFreeingTheEngineAreStopped)
{
  // Each case frees its engine after the call; the finalizer's endless loop must then end at the
  // limit, and in the third case with no time at all, as the call used it up.
  host::SetCoffeeTimeLimit(200);
  const std::pair<const char*, bool> cases[] = {
      // source, whether the call itself runs out of time
      {"f() { var o = {}; Duktape.fin(o, function() { while (1) { } }); return 1; }", false},
      {"f() { keep = {}; Duktape.fin(keep, function() { while (1) { } }); return 1; }", false},
      {"f() { keep = {}; Duktape.fin(keep, function() { while (1) { } }); while (1) { } }", true},
  };
  // Makes a fresh engine with the same handler after each case, so the next case starts with no
  // finalizers waiting.
  for (const auto& [source, stopped] : cases) {
    const GeData result = Run(source, "f");
    if (stopped) {
      ASSERT_EQ(errors.size(), 1u) << source;
      EXPECT_EQ(errors[0].number, COFFEE_ERROR_STOPPED);
    } else {
      EXPECT_TRUE(errors.empty()) << source;
      EXPECT_EQ(result.GetInt32(), 1) << source;
    }
    errors.clear();
    Coffee::Free(engine);  // ends
    engine = Coffee::Alloc();
    ASSERT_NE(engine, nullptr);
    engine->SetErrorHandler(RecordError, &errors);
  }
  // After three frees with endless finalizers, a fresh engine still works.
  EXPECT_EQ(Run("f() { return 3; }", "f").GetInt32(), 3);
}

// One chain case: a gtest name, the source of f, and the chain's length.
struct ChainCase
{
  const char* name;
  const char* source;  // f(n): links n objects into a chain, collects, and walks it back
  Int32 n;
};
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class LongChains : public CoffeeEngineTest, public testing::WithParamInterface<ChainCase>
{
};

// A collection follows a chain of objects by recursion as deep as its stack allows, and what
// lies deeper only by walking the whole heap again, once for every few hundred links: a list of
// 600,000 objects took 18 s. A chain this long is marked without one rescan, and nothing of it
// is lost.
TEST_P(LongChains, AreCollectedWithoutRescanningTheHeap)
{
  // Raises the limit to 60 s, so the time limit cannot end the run before the collection is done.
  host::SetCoffeeTimeLimit(60000);  // building the chain is slow under the sanitizers
  const GeData n(GetParam().n);
  // Walking the chain back counts all n links, so the collection freed none of them.
  EXPECT_EQ(Run(GetParam().source, "f", &n).GetInt32(), GetParam().n);
  EXPECT_TRUE(errors.empty()) << errors[0].text;
  // The collector never walked the heap again to reach the deep part of a chain.
  EXPECT_EQ(host::CoffeeHeapRescans(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongChains,
    testing::Values(
        ChainCase{"properties", "f(n) { var a = {}, x = a;\n  for (var i = 0; i < n; i++) { var b = {}; x.n = b; x = b; }\n"
                                "  Duktape.gc(); var c = 0;\n  for (x = a.n; x; x = x.n) c++;\n  return c; }", 200000},
        ChainCase{"array_elements", "f(n) { var a = [], x = a;\n  for (var i = 0; i < n; i++) { var b = []; x[0] = b; x = b; }\n"
                                    "  Duktape.gc(); var c = 0;\n  for (x = a[0]; x; x = x[0]) c++;\n  return c; }", 200000},
        ChainCase{"prototypes", "f(n) { var a = {}, x = a;\n  for (var i = 0; i < n; i++) x = Object.create(x);\n"
                                "  Duktape.gc(); var c = 0;\n  for (; x !== a; x = Object.getPrototypeOf(x)) c++;\n  return c; }", 30000},
        ChainCase{"closures", "f(n) { var g = function() { return null; };\n"
                              "  for (var i = 0; i < n; i++) g = (function(h) { return function() { return h; }; })(g);\n"
                              "  Duktape.gc(); var c = 0;\n  for (g = g(); g; g = g()) c++;\n  return c; }", 50000}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Endless recursion is a run-time RangeError, 20,000 nested parentheses fail the compile with a
// syntax error, and the engine still works after both.
TEST_F(CoffeeEngineTest, DeepRecursionIsARunTimeError)
{
  Run("f(n) { return f(n + 1) + 1; }", "f");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_RUNTIME);
  EXPECT_EQ(errors[0].text, "RangeError: callstack limit");
  errors.clear();
  const std::string nested = "f() { return " + std::string(20000, '(') + "1" + std::string(20000, ')') + "; }";
  EXPECT_FALSE(engine->CompileCode(String(nested.c_str())));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_SYNTAX);
  errors.clear();
  EXPECT_EQ(Run("f() { return 9; }", "f").GetInt32(), 9);
}

// The 8 MB limit (8 << 20 bytes) is set between freeing the old engine and making the new one.
TEST_F(CoffeeEngineTest, AHeapPastItsLimitIsARunTimeError)
{
  Coffee::Free(engine);
  host::SetCoffeeMemoryLimit(Int64(8) << 20);
  host::SetCoffeeTimeLimit(60000);  // filling the heap is slow under the sanitizers: no time-out first
  engine = Coffee::Alloc();
  ASSERT_NE(engine, nullptr);
  engine->SetErrorHandler(RecordError, &errors);
  // The array grows until the heap limit ends the call with a run-time error.
  Run("f() { var a = []; while (1) a.push('x' + a.length); }", "f");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_RUNTIME);
  errors.clear();
  EXPECT_EQ(Run("f() { return 10; }", "f").GetInt32(), 10);
}

TEST_F(CoffeeEngineTest, NoEngineWhenMemoryRunsOut)
{
  // The engine's first allocation fails, so Alloc returns null, and Free accepts that null.
  host::FailAllocationAfter(1);
  Coffee* none = Coffee::Alloc();
  EXPECT_EQ(none, nullptr);
  Coffee::Free(none);
}

// An allocation failure inside the compile is reported as a syntax error with the text "out of
// memory".
TEST_F(CoffeeEngineTest, MemoryRunningOutWhileCompilingIsAnError)
{
  const String source("f() { return 1; }");
  host::FailAllocationAfter(1);
  EXPECT_FALSE(engine->CompileCode(source));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_SYNTAX);
  EXPECT_EQ(errors[0].text, "out of memory");
  errors.clear();
  EXPECT_EQ(Run("f() { return 2; }", "f").GetInt32(), 2);
}

TEST_F(CoffeeEngineTest, InvalidUtf8IsASyntaxError)
{
  // Bytes that are not valid UTF-8 fail the compile with a syntax error.
  EXPECT_FALSE(engine->CompileCode(String("f() { return \xFF\xFE; }", -1, STRINGENCODING_UTF8)));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, COFFEE_ERROR_SYNTAX);
}

// ---- Host constants and documents

TEST(CoffeeHostConstants, ComeFromTheResourceFoldersSymbolFile)
{
  // Writes a symbol file with CR LF line ends into a scratch folder and makes it the resource
  // folder.
  host::ResetWorld();
  const host::testing::ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  FILE* file = std::fopen((folder + "/coffeesymbols.h").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("enum {\r\n  ID_A = 12,\r\n  ID_B=-3, ID_C = 4,\r\n  HEX = 0x10,\r\n};\r\n", file);
  std::fclose(file);
  host::SetResourcePath(Filename(folder.c_str()));
  Coffee* engine = Coffee::Alloc();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->CompileCode(String("f() { return ID_A * 100 + ID_B * 10 + ID_C; } g() { return typeof HEX; }")));
  GeData result;
  ASSERT_TRUE(engine->ExecuteFunction(engine->FindFunction(String("f")), &result));
  // 12 × 100 + (−3) × 10 + 4 = 1174: several constants on one line and a value without spaces are
  // all read.
  EXPECT_EQ(result.GetInt32(), 1200 - 30 + 4);
  ASSERT_TRUE(engine->ExecuteFunction(engine->FindFunction(String("g")), &result));
  // HEX, whose value is written in hex, is not defined.
  EXPECT_EQ(result.GetString().ToUtf8(), "undefined");
  Coffee::Free(engine);

  // Without the file the engine still works, with no constants.
  host::SetResourcePath(Filename((folder + "/missing").c_str()));
  engine = Coffee::Alloc();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->CompileCode(String("f() { return typeof ID_A; }")));
  ASSERT_TRUE(engine->ExecuteFunction(engine->FindFunction(String("f")), &result));
  EXPECT_EQ(result.GetString().ToUtf8(), "undefined");
  Coffee::Free(engine);
  host::ResetWorld();
}

// A constant named like one of the engine's own globals is left out with one line naming it:
// defining it would fail (every engine would fail to start) or replace a built-in.
TEST(CoffeeHostConstants, NamesOfTheEnginesGlobalsAreLeftOutOnce)
{
  // Writes names that clash with the engine's globals, Math among them twice, and makes two
  // engines in turn.
  host::ResetWorld();
  host::SetConsoleEcho(false);
  const host::testing::ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  FILE* file = std::fopen((folder + "/coffeesymbols.h").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("enum {\n  undefined = 0,\n  NaN = 1,\n  Math = 1,\n  ID_A = 12,\n  Math = 2,\n  toString = 3,\n};\n", file);
  std::fclose(file);
  host::SetResourcePath(Filename(folder.c_str()));
  for (int round = 0; round < 2; ++round) {
    host::ClearConsole();
    Coffee* engine = Coffee::Alloc();
    ASSERT_NE(engine, nullptr);
    // Said when the file is first used, not by every engine.
    const std::vector<std::string> expected =
        round == 0 ? std::vector<std::string>{"COFFEE: coffeesymbols.h: undefined is left out: the engine has a global of that name",
                                              "COFFEE: coffeesymbols.h: NaN is left out: the engine has a global of that name",
                                              "COFFEE: coffeesymbols.h: Math is left out: the engine has a global of that name",
                                              "COFFEE: coffeesymbols.h: toString is left out: the engine has a global of that name"}
                   : std::vector<std::string>{};
    // The first engine logs one line for each clashing name, Math only once; the second engine
    // logs nothing.
    EXPECT_EQ(host::ConsoleLines(), expected);
    ASSERT_TRUE(engine->CompileCode(
        String("f() { return ID_A * 100 + Math.abs(-3) * 10 + (typeof undefined === 'undefined' ? 1 : 0); }")));
    GeData result;
    EXPECT_TRUE(engine->ExecuteFunction(engine->FindFunction(String("f")), &result));
    // 12 × 100 + 3 × 10 + 1 = 1231: Math and undefined keep their built-in meaning.
    EXPECT_EQ(result.GetInt32(), 1231);
    Coffee::Free(engine);
  }
  host::ResetWorld();
}

// A link to the active document is copied, then the world is reset, which ends the document.
TEST(CoffeeDocuments, ALinkAnswersNullOnceTheElementIsGone)
{
  host::ResetWorld();
  BaseDocument* document = GetActiveDocument();
  EXPECT_EQ(document, GetActiveDocument());
  EXPECT_EQ(document->GetName().ToUtf8(), "Untitled 1");
  GeData link;
  link.SetBaseList2D(document);
  EXPECT_EQ(link.GetType(), DA_ALIASLINK);
  EXPECT_EQ(link.GetLink(), document);
  const GeData copy = link;
  EXPECT_EQ(copy, link);
  host::ResetWorld();
  // The link answers null once the document is gone, and a number answers null as well.
  EXPECT_EQ(link.GetLink(), nullptr);
  EXPECT_EQ(GeData(5).GetLink(), nullptr);
}
}  // namespace

// The stand-in's COFFEE front end and the controls of its engine. The engine runs Duktape;
// COFFEE's top level is not JavaScript, so the front end splits a source into its function
// definitions and rewrites each into a JavaScript function expression that Duktape compiles
// on its own (a whole program would run its top level when Duktape defines the functions).
#pragma once

#include <string>
#include <vector>

#include "c4d.h"

namespace host
{
// One function definition `name(p1, p2) { ... }` of a COFFEE source.
struct CoffeeDefinition
{
  std::string name;
  std::vector<std::string> parameters;
  // "function " and the definition's text from its name to its closing brace, with the line
  // breaks between a `return` and its value moved before the `return` as line feeds (so that
  // JavaScript's automatic semicolon does not end the statement early). It spans as many
  // lines as the definition.
  std::string script;
  Int32 line = 0;      // 1-based line of the name in the source
  Int32 column = 0;    // 1-based character column of the name
  Int32 lastLine = 0;  // line of the closing brace
};

struct CoffeeSource
{
  std::vector<CoffeeDefinition> definitions;
  bool ok = true;
  // The first syntax error the front end found (when not ok).
  Int32 errorLine = 0;
  Int32 errorColumn = 0;
  std::string errorText;
  // Bytes the front end read to find the columns of the places above: at most the text's
  // length, however many definitions share a line.
  Int64 columnBytesRead = 0;
};

// Splits UTF-8 COFFEE source into its definitions. Only definitions, blanks and comments may
// stand at the top level; a `return` needs a value. Lines end at LF, CR or CR LF; columns
// count characters. Never fails on any bytes: an error is reported in the answer.
CoffeeSource RewriteCoffeeSource(const std::string& utf8);

// How long one ExecuteFunction may run (real time, whatever the host clock says) before the
// engine stops it with an error; the default is 2000 ms, ResetWorld restores it.
void SetCoffeeTimeLimit(Int32 milliseconds);
// The clock that limit is measured on, in nanoseconds: a monotonic real-time clock unless a test
// gives its own (null restores it, and so does ResetWorld). A clock that moves with each reading
// shows where a run looks at the time, without timing it.
void SetCoffeeClock(Int64 (*nanoseconds)());
// How many bytes one engine's heap may hold; the default is 256 MB.
void SetCoffeeMemoryLimit(Int64 bytes);
// How many times, since ResetWorld, a collection of an engine's heap had to walk the whole heap
// again because the objects it marked were linked deeper than its stack let it follow.
Int64 CoffeeHeapRescans();
}  // namespace host

// Fuzzes the COFFEE front end's rewriting of a source into function expressions. Checks,
// beyond "no crash" on any bytes: an error has a place inside the text and leaves no
// definitions; every definition's script is "function " and its name, starts on a line of
// the text at its name's line and column, and spans as many lines as its text; and the
// rewriting is a fixpoint: the scripts, written back as
// COFFEE, rewrite to themselves. Also runs the editor's search for the function Execute calls
// on the same bytes: on a source the front end reads, it finds the first definition the
// front end found that has at most three parameters and a name that is no keyword.
#include "host/coffee.h"

#include "CoffeeFunctionFinder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void Check(bool condition)
{
  if (!condition)
    std::abort();
}

Int32 LineBreaks(const std::string& text)
{
  Int32 breaks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    if (text[i] == '\r' || text[i] == '\n')
      ++breaks;
  }
  return breaks;
}

// The byte offset of a 1-based line and character column, or npos past the text: the
// column-th byte of the line that is no UTF-8 continuation byte (stray ones in invalid text
// count as nothing).
size_t OffsetOf(const std::string& text, Int32 line, Int32 column)
{
  size_t at = 0;
  for (Int32 l = 1; l < line; ++l) {
    while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
    if (at >= text.size()) return std::string::npos;
    at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
  }
  for (Int32 c = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && ++c == column) return at;
  }
  return std::string::npos;
}

bool IsKeyword(const std::string& name)
{
  for (const char* keyword : {"if", "while", "for", "switch", "catch", "function", "return"})
    if (name == keyword) return true;
  return false;
}

void CheckFunctionFound(const std::string& text, const host::CoffeeSource& source)
{
  CoffeeFunctionHeader header;
  const bool found = FindCoffeeFunction(text, header);
  if (!source.ok) return;
  for (const host::CoffeeDefinition& definition : source.definitions) {
    if (IsKeyword(definition.name) || definition.parameters.size() > COFFEE_CALL_PARAMETERS) continue;
    Check(found && header.name == definition.name);
    for (size_t i = 0; i < COFFEE_CALL_PARAMETERS; ++i)
      Check(header.parameters[i] == (i < definition.parameters.size() ? definition.parameters[i] : std::string()));
    return;
  }
  Check(!found);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const host::CoffeeSource source = host::RewriteCoffeeSource(text);
  CheckFunctionFound(text, source);
  const Int32 lines = LineBreaks(text) + 1;
  if (!source.ok) {
    Check(source.definitions.empty());
    Check(source.errorLine >= 1 && source.errorLine <= lines);
    Check(source.errorColumn >= 1 && static_cast<size_t>(source.errorColumn) <= size + 1);
    Check(source.errorText.rfind("SyntaxError: ", 0) == 0);
    return 0;
  }
  const std::string keyword = "function ";
  std::string again;
  Int32 previousLine = 1;
  for (const host::CoffeeDefinition& definition : source.definitions) {
    Check(definition.script.compare(0, keyword.size() + definition.name.size(), keyword + definition.name) == 0);
    Check(definition.line >= previousLine && definition.line + LineBreaks(definition.script) == definition.lastLine);
    Check(definition.lastLine <= lines);
    Check(definition.column >= 1);
    // The line and column point at the definition's name.
    const size_t at = OffsetOf(text, definition.line, definition.column);
    Check(at != std::string::npos && text.compare(at, definition.name.size(), definition.name) == 0);
    previousLine = definition.line;
    again += definition.script.substr(keyword.size()) + "\n";
  }
  const host::CoffeeSource rewritten = host::RewriteCoffeeSource(again);
  Check(rewritten.ok && rewritten.definitions.size() == source.definitions.size());
  for (size_t i = 0; i < source.definitions.size(); ++i) {
    Check(rewritten.definitions[i].script == source.definitions[i].script);
    Check(rewritten.definitions[i].parameters == source.definitions[i].parameters);
  }
  return 0;
}

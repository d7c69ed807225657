// The host's COFFEE engine: compiles COFFEE source, finds its functions and calls them. One
// engine per task: Coffee::Alloc, then CompileCode, FindFunction and ExecuteFunction, then
// Coffee::Free.
//
// Errors go to the error handler, called synchronously inside CompileCode and
// ExecuteFunction with a container of COFFEE_ERROR_NUMBER, _LINE (1-based line of the
// source), _POSITION (1-based character column, approximate where the engine cannot tell)
// and _TEXT. A function that runs longer than the host's time limit is stopped with an error.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetypes.h"
#include "c4d_gedata.h"
#include "c4d_string.h"

// Ids of the error container.
enum : Int32
{
  COFFEE_ERROR_NUMBER = 1,
  COFFEE_ERROR_LINE = 2,
  COFFEE_ERROR_POSITION = 3,
  COFFEE_ERROR_TEXT = 5,
};

// Error numbers.
enum : Int32
{
  COFFEE_ERROR_SYNTAX = 1,
  COFFEE_ERROR_RUNTIME = 2,
  COFFEE_ERROR_STOPPED = 3,  // ran past the time limit
};

// Answered 0 by convention.
typedef Int32 (*COFFEE_ERRORHANDLER)(void* privateData, BaseContainer& error);

// A function of one engine, valid until the engine is freed.
class VALUE;

struct CoffeeEngineState;

class Coffee
{
public:
  // A fresh engine with the host's constants defined; null when none can be made.
  static Coffee* Alloc();
  // Frees the engine and sets the pointer to null; null is ignored.
  static void Free(Coffee*& engine);

  void SetErrorHandler(COFFEE_ERRORHANDLER handler, void* privateData);

  // Compiles `source`: function definitions `name(p1, p2) { ... }` only, nothing runs. The
  // functions are added to the engine (a name defined again takes the new definition).
  // False after the error handler has been told why; then no function of `source` is added.
  Bool CompileCode(const String& source);

  // The compiled function of that name, or null.
  VALUE* FindFunction(const String& name);

  // Calls `function` with the arguments given (a null argument ends the list). Int32,
  // Int64 and Float arguments become numbers, Strings texts, links objects; any other is
  // undefined. The result: an integral number in Int32 range as Int32, other numbers as
  // Float, texts as String, a link back as link, anything else (also no return value)
  // DA_NIL. False after the error handler has been told why (the result is then DA_NIL).
  Bool ExecuteFunction(VALUE* function, GeData* result, const GeData* argument1 = nullptr,
                       const GeData* argument2 = nullptr, const GeData* argument3 = nullptr);

  // The last error of CompileCode or ExecuteFunction (empty, 0, 0 after a call without
  // error). Null outputs are skipped.
  void GetLastError(String* text, Int32* line, Int32* position) const;

  ~Coffee();
  Coffee(const Coffee&) = delete;
  Coffee& operator=(const Coffee&) = delete;

private:
  Coffee() = default;
  Bool Compile(const String& source);
  Bool Execute(VALUE* function, GeData* result, const GeData* argument1, const GeData* argument2,
               const GeData* argument3);
  void ReportError(Int32 number, Int32 line, Int32 position, const String& text);
  void ReportOutOfMemory(Int32 number);

  CoffeeEngineState* m_state = nullptr;
  COFFEE_ERRORHANDLER m_handler = nullptr;
  void* m_handlerData = nullptr;
  String m_lastErrorText;
  Int32 m_lastErrorLine = 0;
  Int32 m_lastErrorPosition = 0;
};

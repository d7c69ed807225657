// The COFFEE engine on Duktape. Each engine has its own heap, with its own byte budget and a
// deadline that the executor's timeout check reads.
//
// Duktape reports errors by longjmp: every Duktape call that can fail runs inside
// duk_safe_call, in functions that own nothing with a destructor; the results stay on the
// value stack and are read out (with getters that never throw) after the safe call returns.
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duktape.h"

#include "host/coffee.h"
#include "world_state.h"

namespace
{
// Hidden property of the object that stands for a host element inside a script.
const char* const LINK_ADDRESS = DUK_HIDDEN_SYMBOL("linkAddress");
const char* const LINK_SERIAL = DUK_HIDDEN_SYMBOL("linkSerial");
// Compiled definitions carry this file name plus their index, so that a run-time error's
// line can be traced back to its definition.
constexpr const char* DEFINITION_FILE = "coffee#";
constexpr const char* SYMBOL_FILE = "coffeesymbols.h";
}  // namespace

// What the heap's callbacks reach through Duktape's user data.
struct CoffeeEngineState
{
  duk_context* context = nullptr;
  Int64 heapBytes = 0;
  Int64 heapLimit = 0;
  bool deadlineSet = false;
  Int64 deadline = 0;  // nanoseconds of EngineNow()
  bool timedOut = false;
  bool ran = false;  // a function was called: `deadline` is that call's
  UInt32 steps = 0;
  // While the engine runs on its own stack: the lowest stack address mark-and-sweep may
  // recurse down to. Zero on the caller's stack, whose room is unknown.
  uintptr_t markFloor = 0;
  // Each compiled definition: its first line and the text it was compiled from.
  struct Definition
  {
    Int32 line;
    Int32 column;
    std::string script;
  };
  std::vector<Definition> definitions;
  std::map<std::string, std::unique_ptr<VALUE>> functions;
};

class VALUE
{
public:
  explicit VALUE(std::string name) : m_name(std::move(name)) {}
  const std::string& Name() const { return m_name; }

private:
  std::string m_name;
};

namespace
{
// The check below runs after every built-in call and every few hundred instructions: the
// coarse clock costs a few nanoseconds where the precise one costs tens, and its few
// milliseconds of resolution are nothing against a limit of seconds.
Int64 CoarseNow()
{
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<Int64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The time the limit is measured in: the coarse clock unless a test gave its own.
Int64 EngineNow()
{
  const auto clock = host::GetWorld().coffeeClock;
  return clock ? clock() : CoarseNow();
}
}  // namespace

// Duktape asks this while a script runs: in its executor, after each built-in function and
// inside its regular-expression matcher. Once the deadline has passed it keeps answering
// true, so that a script cannot catch the error and go on.
extern "C" int coffee_exec_timeout_check(void* udata)
{
  auto* state = static_cast<CoffeeEngineState*>(udata);
  if (!state || !state->deadlineSet) return 0;
  if (!state->timedOut && EngineNow() >= state->deadline) state->timedOut = true;
  return state->timedOut ? 1 : 0;
}

// Duktape asks this at each step of work inside its built-in functions, where no bytecode runs
// for a long time: every property read, write, test and deletion (one call of
// Array.prototype.join, sort, indexOf or reverse walks every index of an array of up to
// 2^32 - 1 elements), every character a string conversion decodes, every value JSON.parse
// reads and every short chunk of a string JSON.stringify writes. The clock is read once in
// 1024 steps.
extern "C" int coffee_step_timeout_check(void* udata)
{
  auto* state = static_cast<CoffeeEngineState*>(udata);
  if (!state || !state->deadlineSet) return 0;
  if (state->timedOut) return 1;
  if ((++state->steps & 1023u) != 0) return 0;
  return coffee_exec_timeout_check(udata);
}

namespace
{
// Marking depth allowed on a stack whose room is unknown (Duktape's own default).
constexpr duk_uint_t SHALLOW_MARK_DEPTH = 256;
// The stack a run gets: room for mark-and-sweep to follow a chain of millions of objects (a
// few dozen bytes per object, a few hundred under the sanitizers). Only the pages used are
// ever backed by memory, in large pages where the system has them: the first collection of a
// list of two million objects faulted in a hundred megabytes of stack, 0.4 s in small pages.
constexpr size_t RUN_STACK_BYTES = size_t(256) << 20;
// Left free below the deepest marking (the guard page among it): its own small calls, and a
// signal handler's frame.
constexpr size_t RUN_STACK_RESERVE = size_t(1) << 20;
}  // namespace

// Whether marking, at `depth` objects down, must leave the rest of the object for a rescan of
// the heap: on the engine's own stack when that stack is nearly used up, elsewhere at a small
// fixed depth.
extern "C" int coffee_mark_too_deep(void* udata, duk_uint_t depth)
{
  const auto* state = static_cast<const CoffeeEngineState*>(udata);
  if (!state || state->markFloor == 0) return depth >= SHALLOW_MARK_DEPTH ? 1 : 0;
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < state->markFloor ? 1 : 0;
}

extern "C" void coffee_note_heap_rescan(void*) { ++host::GetWorld().coffeeHeapRescans; }

namespace
{
size_t PageSize()
{
  static const size_t page = [] {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : size_t(4096);
  }();
  return page;
}

// ---- Running on the engine's own stack.

struct StackRun
{
  CoffeeEngineState* state;
  void (*body)(void*);
  void* data;
};

void* RunOnThisStack(void* argument)
{
  auto* run = static_cast<StackRun*>(argument);
  run->body(run->data);
  return nullptr;
}

// Runs `body` on a thread with a stack of RUN_STACK_BYTES while the caller waits, so that a
// collection during the run marks a long chain of objects by recursion instead of rescanning
// the heap once for every few hundred links. When no such thread can be made it runs on the
// caller's thread, correct and only slower on such chains. `body` throws nothing.
void RunOnEngineStack(CoffeeEngineState* state, void (*body)(void*), void* data)
{
  StackRun run{state, body, data};
  void* const stack = mmap(nullptr, RUN_STACK_BYTES, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  bool started = false;
  if (stack != MAP_FAILED) {
    madvise(stack, RUN_STACK_BYTES, MADV_HUGEPAGE);
    pthread_attr_t attributes;
    if (mprotect(stack, PageSize(), PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0) {
      state->markFloor = reinterpret_cast<uintptr_t>(stack) + RUN_STACK_RESERVE;
      pthread_t thread;
      started = pthread_attr_setstack(&attributes, stack, RUN_STACK_BYTES) == 0 &&
                pthread_create(&thread, &attributes, RunOnThisStack, &run) == 0;
      pthread_attr_destroy(&attributes);
      if (started) pthread_join(thread, nullptr);
      state->markFloor = 0;
    }
  }
  if (!started) body(data);
  if (stack != MAP_FAILED) munmap(stack, RUN_STACK_BYTES);
}

// ---- Heap memory: the host allocator, with the size in front of each block for the budget.

constexpr size_t BLOCK_HEADER = 16;
// A block from this size up is handed out during a run only after its pages have been
// touched, a piece at a time with a look at the clock after each piece. A fresh page costs far
// more to fault in than to fill, and a built-in fills its block with no check of the time (a
// string of 120 MB or a buffer of 240 MB took seconds, nearly all of them page faults): the
// time limit now ends the run inside the allocation, which then fails.
constexpr size_t TOUCHED_PIECE = size_t(64) << 10;

// False when the time ran out before every page was touched.
bool TouchPages(CoffeeEngineState* state, unsigned char* data, size_t size)
{
  volatile unsigned char* const bytes = data;
  const size_t page = PageSize();
  for (size_t piece = 0; piece < size; piece += TOUCHED_PIECE) {
    const size_t end = std::min(size, piece + TOUCHED_PIECE);
    for (size_t at = piece; at < end; at += page) bytes[at] = 0;
    if (coffee_exec_timeout_check(state)) return false;
  }
  return true;
}

bool TouchedDuringRun(const CoffeeEngineState* state, size_t size)
{
  return state->deadlineSet && size >= TOUCHED_PIECE;
}

// A block outside the budget's check: the callers check it.
void* NewBlock(CoffeeEngineState* state, size_t size)
{
  if (TouchedDuringRun(state, size) && state->timedOut) return nullptr;
  auto* block = static_cast<unsigned char*>(HostAlloc(static_cast<Int64>(size + BLOCK_HEADER), __FILE__, __LINE__));
  if (!block) return nullptr;
  if (TouchedDuringRun(state, size) && !TouchPages(state, block + BLOCK_HEADER, size)) {
    HostFree(block);
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  state->heapBytes += static_cast<Int64>(size);
  return block + BLOCK_HEADER;
}

void* HeapAlloc(void* udata, duk_size_t size)
{
  auto* state = static_cast<CoffeeEngineState*>(udata);
  if (size == 0) return nullptr;
  if (state->heapBytes + static_cast<Int64>(size) > state->heapLimit) return nullptr;
  return NewBlock(state, size);
}

size_t BlockSize(void* pointer)
{
  size_t size = 0;
  std::memcpy(&size, static_cast<unsigned char*>(pointer) - BLOCK_HEADER, sizeof size);
  return size;
}

void HeapFree(void* udata, void* pointer)
{
  if (!pointer) return;
  auto* state = static_cast<CoffeeEngineState*>(udata);
  state->heapBytes -= static_cast<Int64>(BlockSize(pointer));
  HostFree(static_cast<unsigned char*>(pointer) - BLOCK_HEADER);
}

void* HeapRealloc(void* udata, void* pointer, duk_size_t size)
{
  if (!pointer) return HeapAlloc(udata, size);
  if (size == 0) {
    HeapFree(udata, pointer);
    return nullptr;
  }
  auto* state = static_cast<CoffeeEngineState*>(udata);
  const size_t old = BlockSize(pointer);
  if (state->heapBytes - static_cast<Int64>(old) + static_cast<Int64>(size) > state->heapLimit) return nullptr;
  // Growing in place or by the C library's move would fault the new pages in unchecked.
  if (size > old && TouchedDuringRun(state, size)) {
    void* grown = NewBlock(state, size);
    if (!grown) return nullptr;
    std::memcpy(grown, pointer, old);
    HeapFree(udata, pointer);
    return grown;
  }
  auto* block = static_cast<unsigned char*>(
      HostRealloc(static_cast<unsigned char*>(pointer) - BLOCK_HEADER, static_cast<Int64>(size + BLOCK_HEADER), __FILE__, __LINE__));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  state->heapBytes += static_cast<Int64>(size) - static_cast<Int64>(old);
  return block + BLOCK_HEADER;
}

// Only reached for an error outside every protected call, which the engine never makes.
void HeapFatal(void*, const char* message)
{
  std::fprintf(stderr, "COFFEE engine: fatal error: %s\n", message ? message : "");
  std::abort();
}

// ---- Host constants from the resource folder's symbol file, read once per file version.

struct HostConstant
{
  std::string name;
  Int32 value;
};

// Every `NAME = number,` of one line ("=" and "," with optional blanks, an optional "-").
void ReadConstants(const std::string& line, std::vector<HostConstant>& out)
{
  size_t at = 0;
  while (at < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[at]);
    if (!(std::isalpha(c) || c == '_')) {
      ++at;
      continue;
    }
    const size_t start = at;
    while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_')) ++at;
    size_t p = at;
    auto blanks = [&] { while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p; };
    blanks();
    if (p >= line.size() || line[p] != '=') continue;
    ++p;
    blanks();
    const size_t number = p;
    if (p < line.size() && line[p] == '-') ++p;
    const size_t digits = p;
    while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) ++p;
    if (p == digits || p - digits > 10) continue;
    const long long value = std::strtoll(line.substr(number, p - number).c_str(), nullptr, 10);
    blanks();
    if (p >= line.size() || line[p] != ',') continue;
    if (value < std::numeric_limits<Int32>::min() || value > std::numeric_limits<Int32>::max()) continue;
    out.push_back({line.substr(start, at - start), static_cast<Int32>(value)});
    at = p + 1;
  }
}

// The constants of the symbol file as they stand now. A constant of the same name as one of
// the engine's own globals would fail to define (undefined, NaN: every engine would fail to
// start) or would silently replace a built-in (Math): the first engine made after each read
// leaves those out and says so once.
struct HostConstantCache
{
  std::string path;
  Int64 modified = -1;
  Int64 size = -1;
  std::vector<HostConstant> constants;
  bool clashesRemoved = false;
};

HostConstantCache& HostConstants()
{
  static auto* cache = new HostConstantCache();
  const std::string path = (GeGetC4DPath(C4D_PATH_RESOURCE) + Filename(SYMBOL_FILE)).GetString().ToUtf8();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    cache->constants.clear();
    cache->path.clear();
    return *cache;
  }
  const Int64 modified = static_cast<Int64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  if (cache->path == path && cache->modified == modified && cache->size == static_cast<Int64>(info.st_size))
    return *cache;
  cache->path = path;
  cache->modified = modified;
  cache->size = static_cast<Int64>(info.st_size);
  cache->constants.clear();
  cache->clashesRemoved = false;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    std::string line;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
      if (c == EOF || c == '\n' || c == '\r') {
        ReadConstants(line, cache->constants);
        line.clear();
        if (c == EOF) break;
      } else {
        line += static_cast<char>(c);
      }
    }
    std::fclose(file);
  }
  return *cache;
}

// ---- Safe-call bodies. Each owns nothing with a destructor.

struct ConstantList
{
  const HostConstant* items;
  size_t count;
  char* clashes;  // per constant: whether the global object has (or inherits) its name
};

// Asked before any constant is defined, so that only the engine's own globals count.
duk_ret_t FindClashes(duk_context* ctx, void* udata)
{
  const auto* list = static_cast<const ConstantList*>(udata);
  duk_push_global_object(ctx);
  for (size_t i = 0; i < list->count; ++i) list->clashes[i] = duk_has_prop_string(ctx, -1, list->items[i].name.c_str()) ? 1 : 0;
  return 0;
}

duk_ret_t DefineConstants(duk_context* ctx, void* udata)
{
  const auto* list = static_cast<const ConstantList*>(udata);
  duk_push_global_object(ctx);
  for (size_t i = 0; i < list->count; ++i) {
    duk_push_int(ctx, list->items[i].value);
    duk_put_prop_string(ctx, -2, list->items[i].name.c_str());
  }
  return 0;
}

struct CompileJob
{
  const host::CoffeeDefinition* definitions;
  size_t count;
  size_t firstIndex;  // index of the first definition among the engine's compiled ones
  size_t failed;      // the definition that did not compile
};

// Compiles every definition as one function expression, then (only when all compiled)
// makes each a global of its name. On failure the error is left on the stack.
duk_ret_t CompileDefinitions(duk_context* ctx, void* udata)
{
  auto* job = static_cast<CompileJob*>(udata);
  duk_idx_t compiled = duk_push_array(ctx);
  for (size_t i = 0; i < job->count; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "%s%zu", DEFINITION_FILE, job->firstIndex + i);
    duk_push_string(ctx, file);
    const std::string& script = job->definitions[i].script;
    if (duk_pcompile_lstring_filename(ctx, DUK_COMPILE_FUNCTION, script.data(), script.size()) != 0) {
      job->failed = i;
      return duk_throw(ctx);
    }
    duk_put_prop_index(ctx, compiled, static_cast<duk_uarridx_t>(i));
  }
  duk_push_global_object(ctx);
  for (size_t i = 0; i < job->count; ++i) {
    duk_get_prop_index(ctx, compiled, static_cast<duk_uarridx_t>(i));
    duk_put_prop_string(ctx, -2, job->definitions[i].name.c_str());
  }
  return 0;
}

// An argument as the script gets it.
struct Argument
{
  enum Kind { UNDEFINED, NUMBER, TEXT, LINK } kind = UNDEFINED;
  double number = 0.0;
  std::string text;
  const void* address = nullptr;
  UInt64 serial = 0;
};

struct CallJob
{
  const char* name;
  const Argument* arguments;
  size_t count;
};

// Calls the global function and leaves the result as [kind, value, serial]: kind 0 nothing,
// 1 number, 2 text, 3 link (value the address as a pointer, serial a number).
duk_ret_t CallFunction(duk_context* ctx, void* udata)
{
  const auto* job = static_cast<const CallJob*>(udata);
  duk_get_global_string(ctx, job->name);
  for (size_t i = 0; i < job->count; ++i) {
    const Argument& argument = job->arguments[i];
    switch (argument.kind) {
    case Argument::NUMBER: duk_push_number(ctx, argument.number); break;
    case Argument::TEXT: duk_push_lstring(ctx, argument.text.data(), argument.text.size()); break;
    case Argument::LINK:
      duk_push_object(ctx);
      duk_push_pointer(ctx, const_cast<void*>(argument.address));
      duk_put_prop_string(ctx, -2, LINK_ADDRESS);
      duk_push_number(ctx, static_cast<double>(argument.serial));
      duk_put_prop_string(ctx, -2, LINK_SERIAL);
      break;
    default: duk_push_undefined(ctx); break;
    }
  }
  duk_call(ctx, static_cast<duk_idx_t>(job->count));
  const duk_idx_t result = duk_get_top_index(ctx);
  if (duk_is_number(ctx, result)) {
    duk_push_int(ctx, 1);
    duk_dup(ctx, result);
    duk_push_undefined(ctx);
  } else if (duk_is_boolean(ctx, result)) {
    duk_push_int(ctx, 1);
    duk_push_number(ctx, duk_get_boolean(ctx, result) ? 1.0 : 0.0);
    duk_push_undefined(ctx);
  } else if (duk_is_string(ctx, result)) {
    duk_push_int(ctx, 2);
    duk_dup(ctx, result);
    duk_push_undefined(ctx);
  } else if (duk_is_object(ctx, result) && duk_get_prop_string(ctx, result, LINK_ADDRESS) && duk_is_pointer(ctx, -1)) {
    duk_push_int(ctx, 3);
    duk_swap_top(ctx, -2);
    duk_get_prop_string(ctx, result, LINK_SERIAL);
  } else {
    duk_push_int(ctx, 0);
    duk_push_undefined(ctx);
    duk_push_undefined(ctx);
  }
  return 3;
}

// Takes the error and leaves [text, line, file]: its string form and, where it has them,
// the line and file name of the place that threw.
duk_ret_t DescribeError(duk_context* ctx, void*)
{
  const duk_idx_t error = duk_get_top_index(ctx);
  duk_dup(ctx, error);
  duk_safe_to_string(ctx, -1);
  if (duk_is_object(ctx, error)) {
    duk_get_prop_string(ctx, error, "lineNumber");
    duk_get_prop_string(ctx, error, "fileName");
  } else {
    duk_push_undefined(ctx);
    duk_push_undefined(ctx);
  }
  return 3;
}

// Duktape ends a syntax error's message with "(line N)" or "(line N, end of input)",
// counted in the text it compiled: the line is the error's, not the message's.
std::string StripLineSuffix(std::string text, Int32* line)
{
  const size_t open = text.rfind(" (line ");
  if (open != std::string::npos && !text.empty() && text.back() == ')') {
    *line = std::atoi(text.c_str() + open + 7);
    text.erase(open);
  }
  return text;
}

// Where Duktape tells only the line: the 1-based column of the line's first non-blank
// character (the definition's own column on its first line).
Int32 FirstTextColumn(const std::string& script, Int32 line, Int32 firstLineColumn)
{
  if (line <= 1) return firstLineColumn;
  size_t at = 0;
  for (Int32 l = 1; l < line && at < script.size(); ++at)
    if (script[at] == '\n' || (script[at] == '\r' && !(at + 1 < script.size() && script[at + 1] == '\n'))) ++l;
  Int32 column = 1;
  for (; at < script.size() && (script[at] == ' ' || script[at] == '\t'); ++at) ++column;
  return column;
}

Argument ToArgument(const GeData* data)
{
  Argument argument;
  if (!data) return argument;
  switch (data->GetType()) {
  case DA_LONG:
  case DA_LLONG:
  case DA_REAL:
    argument.kind = Argument::NUMBER;
    argument.number = data->GetType() == DA_REAL ? data->GetFloat() : static_cast<double>(data->GetInt64());
    break;
  case DA_STRING:
    argument.kind = Argument::TEXT;
    argument.text = data->GetString().ToUtf8();
    break;
  case DA_ALIASLINK:
    if (BaseList2D* element = data->GetLink()) {
      argument.kind = Argument::LINK;
      argument.address = element;
      argument.serial = element->GetSerial();
    }
    break;
  default: break;
  }
  return argument;
}

// Duktape keeps a character beyond U+FFFF as two surrogates of three bytes each (CESU-8):
// joined into one four-byte UTF-8 character. A lone surrogate stays as it is (and reads as
// U+FFFD later).
std::string FromEngineText(const char* text, size_t length)
{
  std::string utf8;
  utf8.reserve(length);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (size_t i = 0; i < length; ++i) {
    if (i + 5 < length && byte(i) == 0xED && (byte(i + 1) & 0xF0) == 0xA0 && byte(i + 3) == 0xED &&
        (byte(i + 4) & 0xF0) == 0xB0) {
      const unsigned high = ((byte(i + 1) & 0x0Fu) << 6) | (byte(i + 2) & 0x3Fu);
      const unsigned low = ((byte(i + 4) & 0x0Fu) << 6) | (byte(i + 5) & 0x3Fu);
      const unsigned c = 0x10000u + (high << 10) + low;
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
      i += 5;
    } else {
      utf8 += text[i];
    }
  }
  return utf8;
}

String ToHostString(const std::string& utf8)
{
  return String(utf8.c_str(), static_cast<Int32>(utf8.size()), STRINGENCODING_UTF8);
}

// Runs `body` protected on the top `arguments` values; leaves `results` values either way,
// the error first when it threw (then false).
bool Protected(duk_context* ctx, duk_safe_call_function body, void* udata, duk_idx_t arguments, duk_idx_t results)
{
  return duk_safe_call(ctx, body, udata, arguments, results) == DUK_EXEC_SUCCESS;
}

struct ProtectedCall
{
  duk_context* ctx;
  duk_safe_call_function body;
  void* udata;
  duk_idx_t arguments;
  duk_idx_t results;
  bool succeeded;
};

void RunProtectedCall(void* data)
{
  auto* call = static_cast<ProtectedCall*>(data);
  call->succeeded = Protected(call->ctx, call->body, call->udata, call->arguments, call->results);
}

// Protected, on the engine's own stack: for whatever may collect a large heap.
bool ProtectedOnEngineStack(CoffeeEngineState* state, duk_safe_call_function body, void* udata, duk_idx_t arguments,
                            duk_idx_t results)
{
  ProtectedCall call{state->context, body, udata, arguments, results, false};
  RunOnEngineStack(state, RunProtectedCall, &call);
  return call.succeeded;
}

void DestroyHeap(void* context) { duk_destroy_heap(static_cast<duk_context*>(context)); }

// Drops the constants whose names the engine's globals already have, with one console line
// for each such name.
bool RemoveClashingConstants(duk_context* ctx, std::vector<HostConstant>& constants)
{
  std::vector<char> clashes(constants.size(), 0);
  ConstantList list{constants.data(), constants.size(), clashes.data()};
  if (!Protected(ctx, FindClashes, &list, 0, 0)) return false;
  std::vector<HostConstant> kept;
  std::vector<std::string> skipped;
  for (size_t i = 0; i < constants.size(); ++i) {
    if (!clashes[i]) {
      kept.push_back(constants[i]);
    } else if (std::find(skipped.begin(), skipped.end(), constants[i].name) == skipped.end()) {
      skipped.push_back(constants[i].name);
      GePrint(ToHostString("COFFEE: " + std::string(SYMBOL_FILE) + ": " + constants[i].name +
                           " is left out: the engine has a global of that name"));
    }
  }
  constants.swap(kept);
  return true;
}
}  // namespace

namespace host
{
void SetCoffeeTimeLimit(Int32 milliseconds) { GetWorld().coffeeTimeLimitMs = milliseconds; }
void SetCoffeeClock(Int64 (*nanoseconds)()) { GetWorld().coffeeClock = nanoseconds; }
void SetCoffeeMemoryLimit(Int64 bytes) { GetWorld().coffeeMemoryLimit = bytes; }
Int64 CoffeeHeapRescans() { return GetWorld().coffeeHeapRescans; }
}  // namespace host

Coffee* Coffee::Alloc()
{
  try {
    std::unique_ptr<Coffee> engine(new Coffee());
    auto state = std::make_unique<CoffeeEngineState>();
    state->heapLimit = host::GetWorld().coffeeMemoryLimit;
    state->context = duk_create_heap(HeapAlloc, HeapRealloc, HeapFree, state.get(), HeapFatal);
    if (!state->context) return nullptr;
    engine->m_state = state.release();
    HostConstantCache& cache = HostConstants();
    if (!cache.clashesRemoved && !RemoveClashingConstants(engine->m_state->context, cache.constants)) return nullptr;
    cache.clashesRemoved = true;
    ConstantList list{cache.constants.data(), cache.constants.size(), nullptr};
    if (!Protected(engine->m_state->context, DefineConstants, &list, 0, 0)) return nullptr;
    return engine.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Coffee::Free(Coffee*& engine)
{
  delete engine;
  engine = nullptr;
}

// Freeing the heap runs the finalizers that scripts set (Duktape.fin), outside any call: they
// get what is left of the last call's time, or the whole limit when nothing was called, and
// the timeout check cuts them off as it cuts off a call.
Coffee::~Coffee()
{
  if (!m_state) return;
  if (m_state->context) {
    if (!m_state->ran) m_state->deadline = EngineNow() + static_cast<Int64>(host::GetWorld().coffeeTimeLimitMs) * 1000000;
    m_state->timedOut = false;
    m_state->deadlineSet = true;
    RunOnEngineStack(m_state, DestroyHeap, m_state->context);
  }
  delete m_state;
}

void Coffee::SetErrorHandler(COFFEE_ERRORHANDLER handler, void* privateData)
{
  m_handler = handler;
  m_handlerData = privateData;
}

void Coffee::GetLastError(String* text, Int32* line, Int32* position) const
{
  if (text) *text = m_lastErrorText;
  if (line) *line = m_lastErrorLine;
  if (position) *position = m_lastErrorPosition;
}

// Records the error, then tells the handler: last, because the handler may free the engine.
void Coffee::ReportError(Int32 number, Int32 line, Int32 position, const String& text)
{
  m_lastErrorText = text;
  m_lastErrorLine = line;
  m_lastErrorPosition = position;
  if (!m_handler) return;
  BaseContainer error;
  error.SetInt32(COFFEE_ERROR_NUMBER, number);
  error.SetInt32(COFFEE_ERROR_LINE, line);
  error.SetInt32(COFFEE_ERROR_POSITION, position);
  error.SetString(COFFEE_ERROR_TEXT, text);
  m_handler(m_handlerData, error);
}

Bool Coffee::Compile(const String& source)
{
  m_lastErrorText = String();
  m_lastErrorLine = m_lastErrorPosition = 0;
  host::CoffeeSource program = host::RewriteCoffeeSource(source.ToUtf8());
  if (!program.ok) {
    ReportError(COFFEE_ERROR_SYNTAX, program.errorLine, program.errorColumn, ToHostString(program.errorText));
    return false;
  }
  duk_context* ctx = m_state->context;
  CompileJob job{program.definitions.data(), program.definitions.size(), m_state->definitions.size(), 0};
  if (!ProtectedOnEngineStack(m_state, CompileDefinitions, &job, 0, 1)) {
    const host::CoffeeDefinition& failed = program.definitions[job.failed];
    ProtectedOnEngineStack(m_state, DescribeError, nullptr, 1, 3);
    duk_size_t length = 0;
    const char* text = duk_get_lstring(ctx, -3, &length);
    Int32 line = 1;
    const std::string message = StripLineSuffix(FromEngineText(text ? text : "", length), &line);
    duk_pop_n(ctx, 3);
    line = std::max<Int32>(line, 1);
    const Int32 column = FirstTextColumn(failed.script, line, failed.column);
    ReportError(COFFEE_ERROR_SYNTAX, failed.line + line - 1, column, ToHostString(message));
    return false;
  }
  duk_pop(ctx);
  m_state->definitions.reserve(m_state->definitions.size() + program.definitions.size());
  for (host::CoffeeDefinition& definition : program.definitions) {
    m_state->definitions.push_back({definition.line, definition.column, std::move(definition.script)});
    auto& function = m_state->functions[definition.name];
    if (!function) function = std::make_unique<VALUE>(definition.name);
  }
  return true;
}

// The host's calls never throw: running out of memory outside Duktape's heap is reported as an
// error like any other.
Bool Coffee::CompileCode(const String& source)
{
  try {
    return Compile(source);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(COFFEE_ERROR_SYNTAX);
    return false;
  }
}

Bool Coffee::ExecuteFunction(VALUE* function, GeData* result, const GeData* argument1, const GeData* argument2,
                             const GeData* argument3)
{
  try {
    return Execute(function, result, argument1, argument2, argument3);
  } catch (const std::bad_alloc&) {
    m_state->deadlineSet = false;
    ReportOutOfMemory(COFFEE_ERROR_RUNTIME);
    return false;
  }
}

void Coffee::ReportOutOfMemory(Int32 number)
{
  try {
    ReportError(number, 0, 0, String("out of memory"));
  } catch (const std::bad_alloc&) {
    m_lastErrorText = String();
  }
}

VALUE* Coffee::FindFunction(const String& name)
{
  try {
    const auto found = m_state->functions.find(name.ToUtf8());
    return found == m_state->functions.end() ? nullptr : found->second.get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Bool Coffee::Execute(VALUE* function, GeData* result, const GeData* argument1, const GeData* argument2,
                     const GeData* argument3)
{
  m_lastErrorText = String();
  m_lastErrorLine = m_lastErrorPosition = 0;
  if (result) result->SetNil();
  if (!function) return false;
  const auto found = m_state->functions.find(function->Name());
  if (found == m_state->functions.end() || found->second.get() != function) return false;

  std::vector<Argument> arguments;
  for (const GeData* data : {argument1, argument2, argument3}) {
    if (!data) break;
    arguments.push_back(ToArgument(data));
  }
  duk_context* ctx = m_state->context;
  CallJob job{function->Name().c_str(), arguments.data(), arguments.size()};
  const Int32 limit = host::GetWorld().coffeeTimeLimitMs;
  m_state->timedOut = false;
  m_state->deadline = EngineNow() + static_cast<Int64>(limit) * 1000000;
  m_state->deadlineSet = true;
  m_state->ran = true;
  const bool ran = ProtectedOnEngineStack(m_state, CallFunction, &job, 0, 3);
  m_state->deadlineSet = false;
  if (ran) {
    const Int32 kind = duk_get_int(ctx, -3);
    if (result && kind == 1) {
      const double number = duk_get_number(ctx, -2);
      if (std::trunc(number) == number && number >= std::numeric_limits<Int32>::min() &&
          number <= std::numeric_limits<Int32>::max())
        result->SetInt32(static_cast<Int32>(number));
      else
        result->SetFloat(number);
    } else if (result && kind == 2) {
      duk_size_t length = 0;
      const char* text = duk_get_lstring(ctx, -2, &length);
      result->SetString(ToHostString(FromEngineText(text ? text : "", length)));
    } else if (result && kind == 3) {
      const void* address = duk_get_pointer(ctx, -2);
      const auto serial = static_cast<UInt64>(duk_get_number(ctx, -1));
      result->SetBaseList2D(BaseList2D::Resolve(address, serial));
    }
    duk_pop_n(ctx, 3);
    return true;
  }

  const bool stopped = m_state->timedOut;
  m_state->timedOut = false;
  duk_pop_n(ctx, 2);  // the error stays
  ProtectedOnEngineStack(m_state, DescribeError, nullptr, 1, 3);
  duk_size_t length = 0;
  const char* text = duk_get_lstring(ctx, -3, &length);
  std::string message = FromEngineText(text ? text : "", length);
  Int32 line = 0;
  Int32 column = 0;
  const char* file = duk_get_string(ctx, -1);
  const size_t prefix = std::strlen(DEFINITION_FILE);
  if (duk_is_number(ctx, -2) && file && std::strncmp(file, DEFINITION_FILE, prefix) == 0) {
    const size_t index = std::strtoul(file + prefix, nullptr, 10);
    const Int32 inner = duk_get_int(ctx, -2);
    if (index < m_state->definitions.size() && inner >= 1) {
      const CoffeeEngineState::Definition& definition = m_state->definitions[index];
      line = definition.line + inner - 1;
      column = FirstTextColumn(definition.script, inner, definition.column);
    }
  }
  duk_pop_n(ctx, 3);
  if (stopped)
    message = "the script ran longer than " + std::to_string(limit) + " ms and was stopped";
  ReportError(stopped ? COFFEE_ERROR_STOPPED : COFFEE_ERROR_RUNTIME, line, column, ToHostString(message));
  return false;
}

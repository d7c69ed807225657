#include "host/draw_log.h"

#include <new>

namespace host {

namespace {

struct DrawLogState {
  bool on = false;
  std::vector<std::string> entries;
};

DrawLogState& State() {
  // A function-local static, created on first use by any of the functions below.
  static DrawLogState state;
  return state;
}

}  // namespace

void SetDrawLog(bool on) { State().on = on; }
bool DrawLogOn() { return State().on; }
const std::vector<std::string>& DrawLog() { return State().entries; }
void ClearDrawLog() { State().entries.clear(); }

void LogDrawCall(const char* name, std::initializer_list<long long> args, const std::string& text) {
  DrawLogState& state = State();
  if (!state.on) return;
  try {
    std::string entry = name;
    for (long long a : args) entry += " " + std::to_string(a);
    if (!text.empty()) entry += " " + text;
    state.entries.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    // Out of memory: the entry is lost, the drawing goes on.
  }
}

}  // namespace host

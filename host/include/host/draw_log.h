// A record of drawing calls, for tests that check which host calls a painter made and with
// which arguments. Off until switched on; ResetWorld switches it off and empties it.
// Entries read like "GeClipMap::FillRect 0 0 9 12" (the call, then its arguments).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace host {

void SetDrawLog(bool on);
bool DrawLogOn();
const std::vector<std::string>& DrawLog();
void ClearDrawLog();
// Appends an entry when the log is on; `args` are joined with single blanks after the name.
void LogDrawCall(const char* name, std::initializer_list<long long> args = {}, const std::string& text = {});

}  // namespace host

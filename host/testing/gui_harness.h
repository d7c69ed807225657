// Test harness: a fresh host per test, sized windows, input as the host delivers it, the
// event loop, the console and pictures.
//
// Every input helper delivers one event to the active window and then pumps, as the demo
// program does. The clock is fixed and moves 1 s before each input event (so separate
// clicks never count as a double click); DoubleClick moves it 50 ms between its presses.
#pragma once

#include "c4d.h"
#include "host/canvas.h"
#include "host/gui.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace host::testing {

class HostTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Opens `dlg` as a window of w x h (0: as small as its layout allows) and pumps.
  bool OpenSized(GeDialog& dlg, Int32 w, Int32 h);
  void Pump();

  // Keys to the active window. Type sends one key per character: letters with their upper
  // case code, the blank as KEY_SPACE, "\n" as KEY_ENTER, "\t" as KEY_TAB.
  void Type(const std::string& utf8);
  void Key(Int32 code, Int32 qualifiers = 0, const std::string& text = "");

  // Mouse events at window coordinates of the active window.
  void Click(Int32 x, Int32 y, Int32 qualifiers = 0);
  void RightClick(Int32 x, Int32 y, Int32 qualifiers = 0);
  void DoubleClick(Int32 x, Int32 y, Int32 qualifiers = 0);
  void Wheel(Int32 x, Int32 y, Float amount, Int32 qualifiers = 0);
  // A left-button drag from `from` through `path` (window coordinates).
  void Drag(std::pair<Int32, Int32> from, const std::vector<std::pair<Int32, Int32>>& path,
            Int32 endResult = MOUSEDRAGRESULT_FINISHED);

  // Console lines since the last ClearConsole (UTF-8).
  std::vector<std::string> Console() const;
  void ClearConsole();

  // The active window's pixels, and a PNG of them.
  const Canvas& Pixels() const;
  Rgba PixelAt(Int32 x, Int32 y) const { return Pixels().PixelAt(x, y); }
  bool Png(const std::string& path) const;
};

}  // namespace host::testing

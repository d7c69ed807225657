// Text drawing through the glyph cache, against copying the same finished pixels.
// The counter "vs_copy" is the time of drawing a screen of text divided by the time of
// blitting that screen's finished image: how much dearer glyphs are than plain pixels.
#include "host/canvas.h"
#include "host/font.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Each screen is 100 columns by 50 rows, so the "glyphs" counter reports 5000 characters per drawn
// screen.
constexpr int kColumns = 100;
constexpr int kRows = 50;

// Row r repeats the sample starting at offset r % 7 until there are at least 100 characters, then
// cuts to exactly 100. Row 3, for example, begins " (int i". The offset stays under the sample's
// length, so no row is empty.
std::vector<std::string> ScreenLines() {
  std::vector<std::string> lines;
  const std::string sample = "for (int i = 0; i < count; ++i) { total += values[i] * weight; } // sum";
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    while (static_cast<int>(line.size()) < kColumns) line += sample.substr(row % 7);
    lines.push_back(line.substr(0, kColumns));
  }
  return lines;
}

// Rows start at (2, 2) and each sits one font height below the last.
void DrawScreen(host::Canvas& canvas, const host::FontFace& font, const std::vector<std::u32string>& lines) {
  for (size_t row = 0; row < lines.size(); ++row)
    canvas.Text(font, 2, 2 + static_cast<int>(row) * font.Height(), lines[row], host::Rgba{220, 220, 220, 255});
}

void TextScreen(benchmark::State& state, host::DefaultFontKind kind) {
  auto font = host::FontFace::Open(host::DefaultFont(kind), 12);
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  std::vector<std::u32string> lines;
  for (const std::string& line : ScreenLines()) lines.push_back(host::DecodeUtf8(line));
  // Two 2-pixel margins, the first line's width, and 40 more pixels.
  const int width = 4 + font->Width(lines.front()) + 40;
  const int height = 4 + kRows * font->Height();
  host::Canvas canvas(width, height, host::Rgba{30, 30, 30, 255});
  // This draw happens before timing, so the loop measures only cached glyphs. Its result becomes
  // the `finished` image that the blit copies.
  DrawScreen(canvas, *font, lines);  // fills the glyph cache
  const host::Canvas finished = canvas;
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{}, copying{};
  // Drawing and blitting are timed separately within one iteration, and their totals give the
  // ratio.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    canvas.Clear(host::Rgba{30, 30, 30, 255});
    DrawScreen(canvas, *font, lines);
    const auto t1 = Clock::now();
    canvas.Blit(finished, host::Rect{0, 0, width - 1, height - 1}, 0, 0, host::BlitMode::Copy);
    const auto t2 = Clock::now();
    drawing += t1 - t0;
    copying += t2 - t1;
    benchmark::DoNotOptimize(canvas.Pixels().data());
  }
  state.counters["glyphs"] = kColumns * kRows;
  // If copying measured zero ticks, the division is skipped and no "vs_copy" counter is reported.
  if (copying.count() > 0)
    state.counters["vs_copy"] = static_cast<double>(drawing.count()) / static_cast<double>(copying.count());
}

void BM_TextScreenMono(benchmark::State& state) { TextScreen(state, host::DefaultFontKind::Mono); }
void BM_TextScreenSans(benchmark::State& state) { TextScreen(state, host::DefaultFontKind::Sans); }
BENCHMARK(BM_TextScreenMono)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextScreenSans)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

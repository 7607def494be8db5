/*
 * Draws a test picture whose only moving part is a frame counter. The constructor paints the grey
 * ground, bars and corner squares once into ground_; Draw copies that and paints the counter cells
 * over it. PatternLayout supplies the positions, so the drawing and a reader of the frames agree
 * on them.
 */
#include <algorithm>
#include <array>

#include "sources/synthetic/PatternLayout.h"
#include "sources/synthetic/Scene.h"

namespace platform::dshow::sources::synthetic {

namespace {

// In blue, green, red order, so {0, 255, 255} is yellow and {255, 255, 0} is cyan.
constexpr std::array<Bgr, 8> kBars = {{{255, 255, 255},
                                       {0, 255, 255},
                                       {255, 255, 0},
                                       {0, 255, 0},
                                       {255, 0, 255},
                                       {0, 0, 255},
                                       {255, 0, 0},
                                       {0, 0, 0}}};

// Clips the rectangle to the canvas, so callers may pass one that reaches past an edge.
void Fill(Canvas& canvas, std::int64_t left, std::int64_t top, std::int64_t width,
          std::int64_t height, Bgr colour) {
  const std::int64_t right = std::min(canvas.width, left + width);
  const std::int64_t bottom = std::min(canvas.height, top + height);
  for (std::int64_t row = std::max<std::int64_t>(top, 0); row < bottom; ++row) {
    BYTE* pixel = canvas.Row(row) + std::max<std::int64_t>(left, 0) * 3;
    for (std::int64_t column = std::max<std::int64_t>(left, 0); column < right; ++column) {
      *pixel++ = colour.blue;
      *pixel++ = colour.green;
      *pixel++ = colour.red;
    }
  }
}

class PatternScene final : public SceneRenderer {
 public:
  PatternScene(std::int64_t width, std::int64_t height)
      : layout_(PatternLayout::For(width, height)), ground_(width, height) {
    Fill(ground_, 0, 0, width, height, kGround);
    // Rounded down: a width of 644 gives bars of 80 and leaves 4 grey columns at the right. Below
    // 8 pixels each bar is 1 wide and Fill drops those outside.
    const std::int64_t barWidth = std::max<std::int64_t>(1, width / std::ssize(kBars));
    for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
      Fill(ground_, static_cast<std::int64_t>(bar) * barWidth, height / 3, barWidth,
           height - 2 * (height / 3), kBars[bar]);
    }
    // The corners come after the bars because in a very low frame the bars cover the full height
    // and would hide them.
    const std::int64_t side = layout_.corner;
    Fill(ground_, 0, 0, side, side, kTopLeft);
    Fill(ground_, width - side, 0, side, side, kTopRight);
    Fill(ground_, 0, height - side, side, side, kBottomLeft);
    Fill(ground_, width - side, height - side, side, side, kBottomRight);
  }

  void Draw(std::uint64_t index, Canvas& canvas) override {
    canvas.pixels = ground_.pixels;
    if (layout_.cell == 0) return;
    for (int bit = 0; bit < kCounterBits; ++bit) {
      // Only the low 16 bits show, so the counter starts again at frame 65536. Frame 5 turns cells
      // 13 and 15 white.
      const bool set = (index >> (kCounterBits - 1 - bit)) & 1;
      Fill(canvas, layout_.counterLeft + bit * layout_.cell, layout_.counterTop, layout_.cell,
           layout_.cell, set ? Bgr{255, 255, 255} : Bgr{0, 0, 0});
    }
  }

 private:
  PatternLayout layout_;
  Canvas ground_;
};

}  // namespace

std::unique_ptr<SceneRenderer> MakePatternScene(std::int64_t width, std::int64_t height) {
  return std::make_unique<PatternScene>(width, height);
}

}  // namespace platform::dshow::sources::synthetic

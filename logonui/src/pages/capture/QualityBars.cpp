/*
 * Holds the fixed table that the capture pages use to attach, frame and colour their quality bars.
 */
#include "pages/capture/QualityBars.h"

namespace zandrel {

namespace {

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);

}  // namespace

// Band limits are inclusive: in the second bar 49 is red, 50 and 75 are green and 76 is red again.
// The table is static, so the span stays valid.
std::span<const QualityBar> CaptureQualityBars() {
  // Built on first use: the vectors allocate.
  static const QualityBar bars[] = {
      {1044, 167, {{0, 49, kRed, {5, 59, 12, 116}}, {50, 100, kGreen, {5, 1, 12, 58}}}},
      {1045,
       165,
       {{0, 49, kRed, {5, 59, 12, 116}},
        {50, 75, kGreen, {5, 30, 12, 58}},
        {76, 100, kRed, {5, 1, 12, 29}}}},
      {1046, 166, {{0, 100, kGreen, {5, 1, 12, 116}}}},
  };
  return bars;
}

}  // namespace zandrel

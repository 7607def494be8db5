// The capture page's quality bars: for each value, the column below the
// band-border formula's level in the colour of the band that holds the
// value, white above it, and the frame's tick rows left visible.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/capture/CProgressBarEx.h"
#include "logonui/controls/SkinHost.h"
#include "pages/capture/QualityBars.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using platform::ui::PixelOf;

constexpr COLORREF kBarRed = RGB(200, 0, 0);
constexpr COLORREF kBarGreen = RGB(0, 200, 0);
constexpr COLORREF kBarWhite = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(0x2C, 0x2C, 0x58);
// The first and last row inside the frame.
constexpr int kTopRow = 1;
// The control is 17 x 117 pixels, so its rows run from 0 to 116 and the outermost two belong to
// the frame.
constexpr int kBottomRow = 115;

TEST(QualityBarsTest, EachValueFillsItsBarsColumnInTheColourOfItsBand) {
  struct Case {
    int bar;
    int value;
    // The highest filled row; kBottomRow + 1 for an empty bar.
    int level;
    COLORREF colour;
  };
  // The values sit on both sides of the band borders. Bar 1044 turns from red to green between 49
  // and 50 and stays green, 1045 turns red again at 76, and 1046 is green throughout. At -1 the
  // level of 116 lies below the last row, so nothing is filled; at 101 the fill reaches row 1.
  const Case cases[] = {
      {1044, -1, 116, kBarWhite}, {1044, 49, 59, kBarRed},  {1044, 50, 57, kBarGreen},
      {1044, 75, 29, kBarGreen},  {1044, 76, 28, kBarGreen}, {1044, 101, 1, kBarGreen},
      {1045, -1, 116, kBarWhite}, {1045, 49, 59, kBarRed},  {1045, 50, 57, kBarGreen},
      {1045, 60, 47, kBarGreen},  {1045, 75, 30, kBarGreen}, {1045, 76, 28, kBarRed},
      {1045, 80, 24, kBarRed},    {1045, 101, 1, kBarRed},   {1046, -1, 116, kBarWhite},
      {1046, 49, 60, kBarGreen},  {1046, 50, 58, kBarGreen}, {1046, 75, 30, kBarGreen},
      {1046, 76, 29, kBarGreen},  {1046, 101, 1, kBarGreen},
  };
  const auto bars = zandrel::CaptureQualityBars();
  SkinHost host(60, 140);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " at " << c.value);
    const auto bar = std::find_if(bars.begin(), bars.end(),
                                  [&](const zandrel::QualityBar& b) { return b.controlId == c.bar; });
    ASSERT_NE(bar, bars.end());
    zandrel::CProgressBarEx control;
    ASSERT_TRUE(control.SubclassWindow(host.AddChild(L"Static", L"", 0x4, {10, 10, 27, 127}, c.bar)));
    control.SetBands(bar->frameBitmap, bar->bands);
    control.SetValue(c.value);
    host.Repaint();
    std::vector<int> ticks;
    for (const zandrel::ProgressBand& band : bar->bands) {
      // A tick is the row just above a band. The band that starts at the top row has only the
      // outer frame above it and adds none.
      if (band.area.top > kTopRow) ticks.push_back(band.area.top - 1);
    }
    for (int row = kTopRow; row <= kBottomRow; ++row) {
      const bool tick = std::find(ticks.begin(), ticks.end(), row) != ticks.end();
      // The tick is tested first because it shows through filled and white parts alike. For bar
      // 1044 at 49, rows 59 to 115 are red and rows 1 to 58 white, except on ticks.
      const COLORREF expected = tick ? kFrame : row >= c.level ? c.colour : kBarWhite;
      // Columns 5 and 11 are the outer edges of the filled column; 4 and 12 beside them must keep
      // the frame's colour, so a fill one pixel too wide or too narrow fails.
      for (const int column : {5, 11}) {
        ASSERT_EQ(PixelOf(control, {column, row}), expected) << "row " << row << " column " << column;
      }
      EXPECT_EQ(PixelOf(control, {4, row}), kFrame) << "row " << row;
      EXPECT_EQ(PixelOf(control, {12, row}), kFrame) << "row " << row;
    }
    if (c.bar == 1045 && c.value == 60) {
      platform::ui::SaveScreenshot("logonui", "quality_bar_1045_at_60", host);
    }
    // All cases share one host and one rectangle, so each control has to go before the next is
    // created in its place.
    control.DestroyWindow();
  }
}

}  // namespace
}  // namespace logonuitest

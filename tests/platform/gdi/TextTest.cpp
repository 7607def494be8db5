// Text: the built-in font pixel by pixel, DrawTextW's layout under the flag
// sets the pages use, and the FreeType faces of the face table.
#include <climits>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/gdi/Canvas.h"
#include "platform/GdiCoordinates.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/GdiText.h"
#include "support/DiagnosticCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDirectory.h"

namespace gditest {
namespace {

using TextTest = GdiTest;

constexpr std::uint32_t kWhite = 0xFFFFFF;
// The built-in font's cell and where an H's ink lies in it.
constexpr LONG kCell = 6;
constexpr LONG kLine = 12;
constexpr LONG kInkTop = 2;
constexpr LONG kInkBottom = 9;

// White text on black, transparent, in the built-in font.
class TextCanvas : public Canvas {
 public:
  TextCanvas(LONG width, LONG height) : Canvas(width, height) {
    SetTextColor(dc(), RGB(255, 255, 255));
    SetBkMode(dc(), TRANSPARENT);
  }
};

TEST_F(TextTest, TheBuiltInFontDrawsItsShapesPixelByPixel) {
  TextCanvas canvas(20, 16);
  ASSERT_TRUE(TextOutW(canvas.dc(), 2, 3, L"H\u00C4", 2));
  const char* expected[] = {
      "............",
      ".........#.#",  // the diaeresis of the A, in the row above its body
      "..#...#..###",  "..#...#.#...#", "..#...#.#...#", "..#####.#####",
      "..#...#.#...#", "..#...#.#...#", "..#...#.#...#",
  };
  for (LONG row = 0; row < 9; ++row) {
    const std::string line = expected[row];
    for (LONG x = 0; x < 14; ++x) {
      const bool ink = x < LONG(line.size()) && line[std::size_t(x)] == '#';
      EXPECT_EQ(canvas.at(x, 3 + row) == kWhite, ink) << "row " << row << " column " << x;
    }
  }
  SIZE size = {};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"abc", 3, &size));
  EXPECT_EQ(size.cx, 3 * kCell);
  EXPECT_EQ(size.cy, kLine);
  TEXTMETRICW metrics = {};
  ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
  EXPECT_EQ(metrics.tmHeight, kLine);
  EXPECT_EQ(metrics.tmAscent, 9);
  EXPECT_EQ(metrics.tmAveCharWidth, kCell);
}

TEST_F(TextTest, OpaqueTextFillsItsCellsWithTheBackgroundColour) {
  TextCanvas canvas(20, 14);
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  TextOutW(canvas.dc(), 1, 1, L"ab", 2);
  EXPECT_EQ(canvas.at(1, 1), 0x0000FFu);
  EXPECT_EQ(canvas.at(12, 12), 0x0000FFu);
  EXPECT_EQ(canvas.at(13, 12), 0u);
}

// The rectangle (10, 10)-(110, 50); "HH" is 12 wide and its ink 11 wide, from
// row 2 to row 8 of its line.
TEST_F(TextTest, DrawTextPlacesTextUnderEachFlagSetOfThePages) {
  struct Case {
    UINT format;
    LONG x;
    LONG top;
    int returned;
  };
  const LONG centred = 10 + (100 - 12) / 2;
  const LONG middle = 10 + (40 - kLine) / 2;
  const Case cases[] = {
      {36, 10, middle, middle + kLine - 10},        // DT_VCENTER | DT_SINGLELINE
      {37, centred, middle, middle + kLine - 10},   // ... | DT_CENTER
      {38, 110 - 12, middle, middle + kLine - 10},  // DT_RIGHT | DT_VCENTER | DT_SINGLELINE
      {8208, 10, 10, kLine},                        // DT_EDITCONTROL | DT_WORDBREAK
      {8209, centred, 10, kLine},                   // ... | DT_CENTER
      // Vertical placement is for single lines only: these stay at the top.
      {8212, 10, 10, kLine},       // DT_EDITCONTROL | DT_WORDBREAK | DT_VCENTER
      {8217, centred, 10, kLine},  // DT_EDITCONTROL | DT_WORDBREAK | DT_BOTTOM | DT_CENTER
  };
  for (const Case& c : cases) {
    TextCanvas canvas(120, 60);
    RECT rect = {10, 10, 110, 50};
    EXPECT_EQ(DrawTextW(canvas.dc(), L"HH", -1, &rect, c.format), c.returned) << c.format;
    EXPECT_EQ(canvas.InkBox(0), (RECT{c.x, c.top + kInkTop, c.x + 11, c.top + kInkBottom}))
        << c.format;
  }
}

TEST_F(TextTest, CalcRectMeasuresLinesAndWordBreaks) {
  TextCanvas canvas(8, 8);
  struct Case {
    const wchar_t* text;
    UINT format;
    LONG width;
    LONG height;
  };
  const Case cases[] = {
      {L"HH\r\nHHHH", 0, 4 * kCell, 2 * kLine},
      {L"HH\nHHHH", DT_SINGLELINE, 6 * kCell, kLine},
      // "aa bb cc" breaks after "aa bb", which is exactly as wide as the rectangle.
      {L"aa bb cc", DT_WORDBREAK, 5 * kCell, 2 * kLine},
      // A word wider than the rectangle: broken only like an edit control.
      {L"abcdefgh", DT_WORDBREAK, 8 * kCell, kLine},
      {L"abcdefgh", DT_WORDBREAK | DT_EDITCONTROL, 5 * kCell, 2 * kLine},
      {L"&&x&y", 0, 3 * kCell, kLine},
      {L"&&x&y", DT_NOPREFIX, 5 * kCell, kLine},
  };
  for (const Case& c : cases) {
    RECT rect = {3, 4, 3 + 5 * kCell, 100};
    EXPECT_EQ(DrawTextW(canvas.dc(), c.text, -1, &rect, c.format | DT_CALCRECT), c.height)
        << c.format;
    EXPECT_EQ(rect, (RECT{3, 4, 3 + c.width, 4 + c.height})) << c.format;
  }
  EXPECT_EQ(canvas.InkBox(0), (RECT{0, 0, 0, 0})) << "DT_CALCRECT draws nothing";
}

TEST_F(TextTest, WordsBreakAtTheWidthAndAnEditControlDropsACutLastLine) {
  TextCanvas canvas(60, 60);
  RECT rect = {0, 0, 5 * kCell, 60};
  EXPECT_EQ(DrawTextW(canvas.dc(), L"aa bb cc", -1, &rect, DT_WORDBREAK), 2 * kLine);
  // "cc" starts the second line at the left.
  EXPECT_EQ(canvas.InkBox(0).bottom, kLine + kInkBottom);
  TextCanvas short_(60, 60);
  RECT two = {0, 0, 5 * kCell, kLine + kLine / 2};
  DrawTextW(short_.dc(), L"HH\nHH\nHH", -1, &two, DT_EDITCONTROL | DT_WORDBREAK);
  EXPECT_EQ(short_.InkBox(0), (RECT{0, kInkTop, 11, kInkBottom}));
}

TEST_F(TextTest, TheRectangleClipsTextUnlessNoClip) {
  for (const UINT format : {0u, unsigned(DT_NOCLIP)}) {
    TextCanvas canvas(80, 20);
    RECT rect = {0, 0, 20, 20};
    DrawTextW(canvas.dc(), L"HHHHHHHH", -1, &rect, format);
    EXPECT_EQ(canvas.InkBox(0).right, format == DT_NOCLIP ? 8 * kCell - 1 : 20) << format;
  }
}

TEST_F(TextTest, AnAmpersandUnderlinesTheNextCharacter) {
  TextCanvas canvas(30, 14);
  RECT rect = {0, 0, 30, 14};
  DrawTextW(canvas.dc(), L"a&b", -1, &rect, 0);
  // The underline runs under the b's cell, one row below the baseline.
  for (LONG x = 0; x < 18; ++x) EXPECT_EQ(canvas.at(x, 10) == kWhite, x >= 6 && x < 12) << x;
}

// A rectangle at or across the ends of the int range: the text lands where
// the rectangle cut to the coordinates puts it, as TextOutW would draw it
// there, and DT_CALCRECT measures from the cut corner.
struct ExtremeRectangle {
  const char* name;
  RECT rect;
  const wchar_t* text;
  UINT format;
  int returned;
  // Where TextOutW draws the same ink; nothing when none shows.
  std::optional<POINT> inkAt;
  // The rectangle DT_CALCRECT gives; others leave it.
  std::optional<RECT> measured;
};

class ExtremeRectangleTest : public GdiTest,
                             public ::testing::WithParamInterface<ExtremeRectangle> {};

constexpr LONG kEdge = platform::kMaxCoordinate;

const ExtremeRectangle kExtremeRectangles[] = {
    {"CentredAcrossTheWholeIntRange", {INT_MIN, 0, INT_MAX, kLine}, L"HH",
     DT_CENTER | DT_SINGLELINE, kLine, POINT{-kCell, 0}, std::nullopt},
    {"RightAlignedToTheFarEnd", {-10, 0, INT_MAX, kLine}, L"HH", DT_RIGHT | DT_SINGLELINE, kLine,
     std::nullopt, std::nullopt},
    {"CentredDownTheWholeIntRange", {0, INT_MIN, 40, INT_MAX}, L"HH", DT_VCENTER | DT_SINGLELINE,
     kEdge + kLine / 2, POINT{0, -kLine / 2}, std::nullopt},
    {"MeasuredAtTheFarCorner", {INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX}, L"HH\nHH",
     DT_CALCRECT, 2 * kLine, std::nullopt, RECT{kEdge, kEdge, kEdge, kEdge}},
    {"LinesPastTheFarEnd", {0, INT_MAX - 20, 40, INT_MAX}, L"H\nH\nH", 0, 3 * kLine,
     std::nullopt, std::nullopt},
};

TEST_P(ExtremeRectangleTest, PlacesTextAsTheRectangleCutToTheCoordinates) {
  const ExtremeRectangle& c = GetParam();
  TextCanvas canvas(40, 16);
  RECT rect = c.rect;
  EXPECT_EQ(DrawTextW(canvas.dc(), c.text, -1, &rect, c.format), c.returned);
  EXPECT_EQ(rect, c.measured.value_or(c.rect));
  TextCanvas expected(40, 16);
  if (c.inkAt) {
    TextOutW(expected.dc(), c.inkAt->x, c.inkAt->y, c.text, static_cast<int>(wcslen(c.text)));
    ASSERT_NE(expected.InkBox(0).right, 0) << "the case shows no ink";
  }
  EXPECT_EQ(canvas.Pixels(), expected.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ExtremeRectangleTest, ::testing::ValuesIn(kExtremeRectangles),
                         [](const ::testing::TestParamInfo<ExtremeRectangle>& info) {
                           return std::string(info.param.name);
                         });

bool FontInstalled(const char* file) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::recursive_directory_iterator it("/usr/share/fonts", error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() == file) return true;
  }
  return false;
}

struct Metrics {
  TEXTMETRICW text;
  SIZE hello;
  RECT ink;
};

Metrics Measure(HFONT font) {
  TextCanvas canvas(200, 60);
  const HGDIOBJ previous = SelectObject(canvas.dc(), font);
  Metrics metrics = {};
  GetTextMetricsW(canvas.dc(), &metrics.text);
  GetTextExtentPoint32W(canvas.dc(), L"Hello", 5, &metrics.hello);
  TextOutW(canvas.dc(), 10, 10, L"Hello", 5);
  metrics.ink = canvas.InkBox(0);
  SelectObject(canvas.dc(), previous);
  return metrics;
}

TEST_F(TextTest, FacesOfTheTableRenderWithPlausibleExtents) {
  struct Case {
    const wchar_t* face;
    const char* file;
    int height;
    int weight;
    DWORD italic;
    // The em a cell of that height holds: the height over the face's
    // Windows ascent plus descent (2288 and 2500 units of 2048).
    double em;
  };
  const Case cases[] = {{L"Arial", "LiberationSans-Bold.ttf", 16, FW_BOLD, 0, 16 * 2048 / 2288.0},
                        {L"Calibri", "Carlito-Italic.ttf", 20, FW_NORMAL, 1, 20 * 2048 / 2500.0}};
  for (const Case& c : cases) {
    if (!FontInstalled(c.file)) {
      GTEST_SKIP() << c.file << " is not installed (fonts-liberation2, fonts-crosextra-carlito)";
    }
    const HFONT font =
        CreateFontW(c.height, 0, 0, 0, c.weight, c.italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, c.face);
    ASSERT_NE(font, nullptr);
    const Metrics m = Measure(font);
    EXPECT_NEAR(m.text.tmHeight, c.height, 1) << c.file;
    EXPECT_EQ(m.text.tmHeight, m.text.tmAscent + m.text.tmDescent) << c.file;
    EXPECT_NEAR(m.text.tmHeight - m.text.tmInternalLeading, c.em, 1) << c.file;
    EXPECT_EQ(m.hello.cy, m.text.tmHeight) << c.file;
    // "Hello" is a little over two ems wide in both faces.
    EXPECT_GT(m.hello.cx, c.height * 3 / 2) << c.file;
    EXPECT_LT(m.hello.cx, c.height * 3) << c.file;
    // Ink from the cap height down to the baseline, starting near the pen.
    EXPECT_NEAR(m.ink.left, 10, 2) << c.file;
    EXPECT_EQ(m.ink.bottom, 10 + m.text.tmAscent) << c.file;
    EXPECT_GT(m.ink.bottom - m.ink.top, c.height / 2) << c.file;
    EXPECT_NEAR(m.ink.right, 10 + m.hello.cx, 3) << c.file;
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST_F(TextTest, HeightsAreCappedAndNegativeHeightsAreTheEmSize) {
  if (!FontInstalled("LiberationSans-Regular.ttf")) {
    GTEST_SKIP() << "LiberationSans-Regular.ttf is not installed (fonts-liberation2)";
  }
  const HFONT huge = CreateFontW(1'000'000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
  const HFONT em = CreateFontW(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
  TextCanvas canvas(4, 4);
  TEXTMETRICW metrics = {};
  SelectObject(canvas.dc(), huge);
  GetTextMetricsW(canvas.dc(), &metrics);
  EXPECT_NEAR(metrics.tmHeight, 1024, 1);
  SelectObject(canvas.dc(), em);
  GetTextMetricsW(canvas.dc(), &metrics);
  // Liberation Sans's cell is about 1.15 em.
  EXPECT_NEAR(metrics.tmHeight, 18, 1);
  EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, 16, 1);
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(huge));
  EXPECT_TRUE(DeleteObject(em));
}

// A line of the largest letters, long enough that its width passes the int
// range, measures to the edge of the coordinates.
TEST_F(TextTest, ALineWiderThanTheIntRangeMeasuresToTheEdgeOfTheCoordinates) {
  if (!FontInstalled("LiberationSans-Regular.ttf")) {
    GTEST_SKIP() << "LiberationSans-Regular.ttf is not installed (fonts-liberation2)";
  }
  const HFONT huge = CreateFontW(1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
  TextCanvas canvas(4, 4);
  const HGDIOBJ previous = SelectObject(canvas.dc(), huge);
  SIZE letter = {};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), L"W", 1, &letter));
  ASSERT_GT(letter.cx, 0);
  const std::wstring line(static_cast<std::size_t>(INT_MAX / letter.cx + 1), L'W');
  SIZE size = {};
  const int count = static_cast<int>(line.size());
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), line.c_str(), count, &size));
  EXPECT_EQ(size.cx, kEdge);
  RECT rect = {0, 0, 10, 10};
  DrawTextW(canvas.dc(), line.c_str(), count, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.right, kEdge);
  SelectObject(canvas.dc(), previous);
  EXPECT_TRUE(DeleteObject(huge));
}

TEST_F(TextTest, ACorruptFontFileFallsBackAndIsReportedOnce) {
  testsupport::TempDirectory folder;
  std::ofstream(folder.Folder() / "LiberationSans-Regular.ttf") << "not a font";
  const testsupport::ScopedEnvironment fonts("GLIMRA_FONT_DIR", folder.Folder().c_str());
  testsupport::DiagnosticCapture capture;
  HFONT fonts2[2] = {};
  for (HFONT& font : fonts2) {
    font = CreateFontW(16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    ASSERT_NE(font, nullptr);
  }
  int corrupt = 0;
  for (const std::string& line : capture.debugOutput) {
    corrupt += line.find("LiberationSans-Regular.ttf cannot be read") != std::string::npos;
  }
  EXPECT_EQ(corrupt, 1);
  // Neither file serves: the built-in font does.
  TextCanvas canvas(4, 4);
  SelectObject(canvas.dc(), fonts2[0]);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(canvas.dc(), &metrics);
  EXPECT_EQ(metrics.tmHeight, kLine);
  SelectObject(canvas.dc(), GetStockObject(DEFAULT_GUI_FONT));
  for (HFONT font : fonts2) EXPECT_TRUE(DeleteObject(font));
}

TEST_F(TextTest, BadArgumentsAreRefused) {
  TextCanvas canvas(4, 4);
  wchar_t longName[LF_FACESIZE + 1];
  std::fill(std::begin(longName), std::end(longName), L'a');
  longName[LF_FACESIZE] = 0;
  SetLastError(0);
  EXPECT_EQ(CreateFontW(16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, longName), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(DrawTextW(canvas.dc(), L"x", 1, nullptr, 0), 0);
  RECT rect = {0, 0, 4, 4};
  EXPECT_EQ(DrawTextW(nullptr, L"x", 1, &rect, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_FALSE(TextOutW(canvas.dc(), 0, 0, L"x", -1));
  SIZE size = {};
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, L"x", 1, &size));
}

}  // namespace
}  // namespace gditest

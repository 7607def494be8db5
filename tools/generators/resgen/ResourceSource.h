// A resource source tree as the generator reads it: the language-neutral
// dialog layouts and bitmaps, and per language the string table, the
// templates' texts and the RTF help texts. Every item remembers where it was
// written, so that a later check can point at it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resgen/Diagnostics.h"

namespace resgen {

// Classes whose controls show a text from the language files; the others
// (edit, combo and list controls, and pictures) take none.
bool ClassShowsText(const std::string& className);

struct ControlLayout {
  int id = 0;
  std::string className;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint32_t style = 0;           // WS_CHILD and, unless hidden, WS_VISIBLE included
  std::optional<std::uint16_t> image;  // bitmap number of a picture control
  SourcePlace place;

  bool ShowsText() const { return !image && ClassShowsText(className); }
};

struct DialogLayout {
  int number = 0;
  int cx = 0, cy = 0;  // dialog units
  std::string fontName;
  int fontSize = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::vector<ControlLayout> controls;
  SourcePlace place;

  const ControlLayout* FindControl(int id) const;
};

struct Text {
  std::string utf8;
  bool translated = false;  // written by the team, not given with the page
  SourcePlace place;
};

struct LanguageTexts {
  std::map<int, Text> strings;
  std::map<int, Text> captions;                     // by template
  std::map<std::pair<int, int>, Text> controlTexts;  // by template and control id
};

enum class DrawOp { kFill, kRect, kBox, kRow, kMask, kDisc, kTriangle, kLine };

struct PixelPoint {
  int x = 0, y = 0;
};

struct DrawStep {
  DrawOp op = DrawOp::kFill;
  int x = 0, y = 0, cx = 0, cy = 0;  // the area of a rectangle, row, mask or disc
  std::uint32_t rgb = 0;              // 0xRRGGBB
  std::string cells;  // kMask: cx x cy cells row by row, 'x' painted, '.' left alone
  // kTriangle: its corners; kLine: its ends. Each stands for the centre of
  // its pixel, so that a shape between pixels 0 and 58 is centred on 59.
  std::vector<PixelPoint> points;
  int thickness = 0;  // kLine, in pixels
};

struct BitmapDrawing {
  int number = 0;
  int width = 0, height = 0;
  std::vector<DrawStep> steps;
  SourcePlace place;
};

struct RtfText {
  std::string bytes;
  SourcePlace place;
};

struct ResourceSource {
  std::map<int, DialogLayout> dialogs;
  std::map<int, BitmapDrawing> bitmaps;
  std::vector<std::string> languages;  // the first is the one others are checked against
  std::map<std::string, LanguageTexts> texts;
  std::map<std::string, std::map<int, RtfText>> rtf;
};

}  // namespace resgen

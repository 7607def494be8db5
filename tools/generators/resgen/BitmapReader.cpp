// Reads the bitmap list: one bitmap per line,
//
//   <number> <width>x<height> <step>; <step>; ...
//
// with the steps fill C, rect X Y W H C, box X Y W H C, row Y C,
// mask X Y C ROW..., disc X Y D C, triangle X0 Y0 X1 Y1 X2 Y2 C and
// line X0 Y0 X1 Y1 W C, colours written #RRGGBB, rows counted from the top.
#include <algorithm>
#include <array>
#include <string_view>

#include "resgen/SourceReaders.h"

namespace resgen {
namespace {

// The largest side a drawn bitmap may have: far above any control, far below
// a size whose pixels would not fit in memory.
constexpr int kMaxSide = 4096;

// The most numbers a step takes: a triangle's three corners.
constexpr int kMaxNumbers = 6;

struct StepForm {
  std::string_view name;
  DrawOp op;
  int numbers;  // coordinates before the colour
};

// A mask's rows follow its colour; a row is a word of 'x' (painted) and '.'.
constexpr std::string_view kMaskCells = "x.";

constexpr std::array kStepForms = {
    StepForm{"fill", DrawOp::kFill, 0}, StepForm{"rect", DrawOp::kRect, 4},
    StepForm{"box", DrawOp::kBox, 4},   StepForm{"row", DrawOp::kRow, 1},
    StepForm{"mask", DrawOp::kMask, 2}, StepForm{"disc", DrawOp::kDisc, 3},
    StepForm{"triangle", DrawOp::kTriangle, 6}, StepForm{"line", DrawOp::kLine, 5},
};

std::optional<std::uint32_t> ParseColour(const std::string& word) {
  if (word.size() != 7 || word[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < word.size(); ++i) {
    const char c = word[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  return rgb;
}

// Takes the rows of a mask step, words[firstRow] on (after its position and
// colour), into the step; returns an error text, empty on success.
std::string ReadMaskRows(const std::vector<std::string>& words, std::size_t firstRow,
                         DrawStep& step) {
  step.cx = static_cast<int>(words[firstRow].size());
  step.cy = static_cast<int>(words.size() - firstRow);
  for (std::size_t i = firstRow; i < words.size(); ++i) {
    if (words[i].size() != words[firstRow].size() ||
        words[i].find_first_not_of(kMaskCells) != std::string::npos) {
      return "mask row '" + words[i] + "' is not " + std::to_string(step.cx) +
             " cells of 'x' and '.'";
    }
    step.cells += words[i];
  }
  return {};
}

// Reads one step from its words; returns an error text, empty on success.
std::string ReadStep(const std::vector<std::string>& words, const BitmapDrawing& bitmap,
                     DrawStep& step) {
  const StepForm* form = nullptr;
  for (const StepForm& candidate : kStepForms) {
    if (candidate.name == words[0]) form = &candidate;
  }
  if (form == nullptr) return "unknown drawing step '" + words[0] + "'";
  const bool mask = form->op == DrawOp::kMask;
  const std::size_t colourAt = static_cast<std::size_t>(form->numbers) + 1;
  if (mask ? words.size() <= colourAt + 1 : words.size() != colourAt + 1) {
    const std::string numbers =
        form->numbers == 0 ? std::string() : std::to_string(form->numbers) + " numbers";
    return "'" + words[0] + "' takes " +
           (mask ? numbers + ", a colour and its rows"
                 : numbers + (numbers.empty() ? "" : " and ") + "a colour");
  }
  int values[kMaxNumbers] = {};
  for (int k = 0; k < form->numbers; ++k) {
    const std::optional<long long> value = ParseNumber(words[k + 1]);
    if (!value || *value < 0 || *value > kMaxSide) return "'" + words[k + 1] + "' is not a pixel count";
    values[k] = static_cast<int>(*value);
  }
  const std::optional<std::uint32_t> rgb = ParseColour(words[colourAt]);
  if (!rgb) return "'" + words[colourAt] + "' is not a colour #RRGGBB";
  step = {form->op, values[0], values[1], values[2], values[3], *rgb, {}, {}, 0};
  switch (form->op) {
    case DrawOp::kRow: step = {form->op, 0, values[0], bitmap.width, 1, *rgb, {}, {}, 0}; break;
    case DrawOp::kDisc: step.cy = step.cx; break;
    case DrawOp::kTriangle:
      step.points = {{values[0], values[1]}, {values[2], values[3]}, {values[4], values[5]}};
      break;
    case DrawOp::kLine:
      step.points = {{values[0], values[1]}, {values[2], values[3]}};
      step.thickness = values[4];
      if (step.thickness == 0) return "'line' needs a width of at least one pixel";
      break;
    default: break;
  }
  if (mask) {
    const std::string error = ReadMaskRows(words, colourAt + 1, step);
    if (!error.empty()) return error;
  }
  const bool areaStep = form->op == DrawOp::kRect || form->op == DrawOp::kBox ||
                        form->op == DrawOp::kRow || form->op == DrawOp::kDisc || mask;
  const bool areaLeaves = areaStep && (step.cx == 0 || step.cy == 0 ||
                                       step.x + step.cx > bitmap.width ||
                                       step.y + step.cy > bitmap.height);
  const bool pointLeaves = std::any_of(step.points.begin(), step.points.end(), [&](PixelPoint p) {
    return p.x >= bitmap.width || p.y >= bitmap.height;
  });
  if (areaLeaves || pointLeaves) {
    return "'" + words[0] + "' leaves the " + std::to_string(bitmap.width) + "x" +
           std::to_string(bitmap.height) + " image";
  }
  return {};
}

// Splits the words after the size into steps at the semicolons.
std::vector<std::vector<std::string>> SplitSteps(const std::vector<Token>& tokens) {
  std::vector<std::vector<std::string>> steps(1);
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    std::string word = tokens[i].text;
    const bool ends = !word.empty() && word.back() == ';';
    if (ends) word.pop_back();
    if (!word.empty()) steps.back().push_back(word);
    if (ends) steps.emplace_back();
  }
  if (steps.back().empty()) steps.pop_back();
  return steps;
}

std::optional<BitmapDrawing> ReadBitmap(const std::vector<Token>& tokens, const SourcePlace& place,
                                     Diagnostics& diagnostics) {
  BitmapDrawing bitmap;
  bitmap.place = place;
  const std::optional<long long> number = ParseNumber(tokens[0].text);
  if (!number || *number < 1 || *number > 65535) {
    diagnostics.Error(place, "'" + tokens[0].text + "' is not a resource number");
    return std::nullopt;
  }
  bitmap.number = static_cast<int>(*number);
  const std::string size = tokens.size() > 1 ? tokens[1].text : std::string();
  const std::size_t cross = size.find('x');
  const auto width = cross == std::string::npos ? std::nullopt : ParseNumber(size.substr(0, cross));
  const auto height = cross == std::string::npos ? std::nullopt : ParseNumber(size.substr(cross + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) {
    diagnostics.Error(place, "bitmap " + std::to_string(bitmap.number) +
                                 " needs a size <width>x<height> from 1x1 to 4096x4096");
    return std::nullopt;
  }
  bitmap.width = static_cast<int>(*width);
  bitmap.height = static_cast<int>(*height);
  const std::vector<std::vector<std::string>> steps = SplitSteps(tokens);
  if (steps.empty()) {
    diagnostics.Error(place, "bitmap " + std::to_string(bitmap.number) + " has no drawing steps");
    return std::nullopt;
  }
  for (const std::vector<std::string>& words : steps) {
    DrawStep step;
    const std::string error = words.empty() ? "an empty drawing step" : ReadStep(words, bitmap, step);
    if (!error.empty()) {
      diagnostics.Error(place, error);
      return std::nullopt;
    }
    bitmap.steps.push_back(step);
  }
  return bitmap;
}

}  // namespace

void ReadBitmaps(const SourceFile& file, ResourceSource& tree, Diagnostics& diagnostics) {
  ForEachLine(file, diagnostics, [&](const std::vector<Token>& tokens, const SourcePlace& place) {
    std::optional<BitmapDrawing> bitmap = ReadBitmap(tokens, place, diagnostics);
    if (!bitmap) return true;
    const int number = bitmap->number;
    const auto [existing, added] = tree.bitmaps.try_emplace(number, std::move(*bitmap));
    if (!added) {
      diagnostics.Error(place, "bitmap " + std::to_string(number) + " is defined twice (" +
                                   FirstAt(existing->second.place) + ")");
    }
    return true;
  });
}

}  // namespace resgen

// Reads a dialog layout:
//
//   dialog <number>
//   size <width> <height>                  (dialog units)
//   font "<face>" <points>
//   style <names or numbers>...
//   exstyle <names or numbers>...
//   control <id> <x> <y> <width> <height> <class> <styles>... [hidden] [image <bitmap>]
//
// Every control is a child and visible unless its styles say "hidden"; "image"
// makes a static control show a bitmap of the tree instead of a text.
#include <span>

#include "resgen/SourceReaders.h"
#include "resgen/StyleNames.h"

namespace resgen {
namespace {

// Bits of the 32-bit window style: ReadControl starts a control with both set, and the word
// "hidden" clears the second.
constexpr std::uint32_t kChild = 0x40000000u;
constexpr std::uint32_t kVisible = 0x10000000u;

// Pairs the tokens of one line with their place, so that a failed check is reported where the line
// stands. The tokens and the diagnostics are held by reference, so an object must not outlive the
// callback call that made it.
class LayoutLine {
 public:
  LayoutLine(const std::vector<Token>& tokens, const SourcePlace& place, Diagnostics& diagnostics)
      : tokens_(tokens), place_(place), diagnostics_(diagnostics) {}

  // The token at `index` as a number in [low, high]; reports it otherwise.
  std::optional<int> Number(std::size_t index, long long low, long long high) {
    // A quoted token counts as a missing value, so a number written in quotes gets this message,
    // not the range one.
    if (index >= tokens_.size() || tokens_[index].quoted) {
      Fail("'" + tokens_[0].text + "' needs more values");
      return std::nullopt;
    }
    const std::optional<long long> value = ParseNumber(tokens_[index].text);
    if (!value || *value < low || *value > high) {
      Fail("'" + tokens_[index].text + "' is not a number from " + std::to_string(low) +
           " to " + std::to_string(high));
      return std::nullopt;
    }
    // The cast loses nothing as long as the bounds passed in fit an int; the widest used here are
    // -1 and 65535.
    return static_cast<int>(*value);
  }

  std::optional<std::uint32_t> Styles(StyleKind kind, std::span<const Token> words) {
    std::string unknown;
    const std::optional<std::uint32_t> styles = ParseStyles(kind, words, unknown);
    if (!styles) Fail("unknown style name '" + unknown + "'");
    return styles;
  }

  // `expected` counts the keyword too: Count(3) for "size" accepts three tokens and otherwise
  // reports that it "takes 2 values".
  bool Count(std::size_t expected) {
    if (tokens_.size() == expected) return true;
    Fail("'" + tokens_[0].text + "' takes " + std::to_string(expected - 1) + " values");
    return false;
  }

  void Fail(std::string message) { diagnostics_.Error(place_, std::move(message)); }

 private:
  const std::vector<Token>& tokens_;
  SourcePlace place_;
  Diagnostics& diagnostics_;
};

// Numbers a resource id can take, and the range a coordinate fits in.
constexpr long long kMaxNumber = 65535;
constexpr long long kMaxUnits = 32767;

std::optional<ControlLayout> ReadControl(const std::vector<Token>& tokens, LayoutLine& line) {
  ControlLayout control;
  // All five numbers are read before the test, so one pass reports each bad value of the line. The
  // id may be -1, which ReadLayout lets several controls share.
  const auto id = line.Number(1, -1, kMaxNumber);
  const auto x = line.Number(2, 0, kMaxUnits);
  const auto y = line.Number(3, 0, kMaxUnits);
  const auto cx = line.Number(4, 0, kMaxUnits);
  const auto cy = line.Number(5, 0, kMaxUnits);
  if (!id || !x || !y || !cx || !cy) return std::nullopt;
  if (tokens.size() < 7 || tokens[6].quoted) {
    line.Fail("the control has no class");
    return std::nullopt;
  }
  control.id = *id;
  control.x = *x;
  control.y = *y;
  control.cx = *cx;
  control.cy = *cy;
  control.className = tokens[6].text;
  control.style = kChild | kVisible;
  std::size_t end = tokens.size();
  // Seven tokens are fixed, from the keyword to the class, so with at least nine the last two lie
  // behind the class. For exactly nine, tokens[7] is "image" and tokens[8] its number; `end` then
  // drops to 7 and no style words remain.
  if (end >= 9 && tokens[end - 2].text == "image") {
    const auto image = line.Number(end - 1, 1, kMaxNumber);
    if (!image) return std::nullopt;
    // The range check up to 65535 is what lets the number fit 16 bits.
    control.image = static_cast<std::uint16_t>(*image);
    end -= 2;
  }
  std::vector<Token> styleWords;
  for (std::size_t i = 7; i < end; ++i) {
    // "hidden" may stand anywhere among the styles, and is kept out of styleWords because it
    // removes a bit where the other words add theirs.
    if (tokens[i].text == "hidden" && !tokens[i].quoted) {
      control.style &= ~kVisible;
    } else {
      styleWords.push_back(tokens[i]);
    }
  }
  const auto styles = line.Styles(StyleKind::kWindow, styleWords);
  if (!styles) return std::nullopt;
  control.style |= *styles;
  return control;
}

}  // namespace

// Collects the file into a local dialog and enters it in the tree only after the last line. A
// faulty size, font, style or control line is reported and skipped, so that one run shows further
// errors too. The dialog may then be stored incomplete; the recorded error is what keeps Run from
// writing any output.
void ReadLayout(const SourceFile& file, ResourceSource& tree, Diagnostics& diagnostics) {
  DialogLayout dialog;
  bool haveDialog = false;
  bool haveSize = false;
  bool haveFont = false;
  bool stopped = false;  // a fault that leaves the rest of the file meaningless
  ForEachLine(file, diagnostics, [&](const std::vector<Token>& tokens, const SourcePlace& place) {
    LayoutLine line(tokens, place, diagnostics);
    const std::string& keyword = tokens[0].text;
    if (!haveDialog && keyword != "dialog") {
      line.Fail("a layout begins with 'dialog <number>'");
      stopped = true;
      return false;
    }
    if (keyword == "dialog") {
      if (haveDialog) {
        line.Fail("a layout holds one dialog");
        stopped = true;
        return false;
      }
      // Count goes first so that a bare "dialog" gives one error; Number would report the missing
      // value a second time.
      const auto number = line.Count(2) ? line.Number(1, 1, kMaxNumber) : std::nullopt;
      if (!number) {
        stopped = true;
        return false;
      }
      dialog.number = *number;
      dialog.place = place;
      haveDialog = true;
    } else if (keyword == "size") {
      const auto cx = line.Number(1, 1, kMaxUnits);
      const auto cy = line.Number(2, 1, kMaxUnits);
      // Number has already reported missing values, so Count runs only when both were read and
      // catches surplus ones, as in "size 200 100 5".
      if (cx && cy && line.Count(3)) {
        dialog.cx = *cx;
        dialog.cy = *cy;
        haveSize = true;
      }
    } else if (keyword == "font") {
      if (tokens.size() != 3 || !tokens[1].quoted) {
        line.Fail("'font' takes a quoted face name and a point size");
        return true;
      }
      const auto points = line.Number(2, 1, 72);
      if (!points) return true;
      dialog.fontName = tokens[1].text;
      dialog.fontSize = *points;
      haveFont = true;
    } else if (keyword == "style" || keyword == "exstyle") {
      const StyleKind kind = keyword == "style" ? StyleKind::kWindow : StyleKind::kExtended;
      const auto styles = line.Styles(kind, std::span(tokens).subspan(1));
      // The bits are added to those already there, so several "style" or "exstyle" lines
      // accumulate.
      if (styles) (kind == StyleKind::kWindow ? dialog.style : dialog.exStyle) |= *styles;
    } else if (keyword == "control") {
      std::optional<ControlLayout> control = ReadControl(tokens, line);
      if (!control) return true;
      control->place = place;
      // The lookup has to come before push_back, or the control would find itself.
      if (const ControlLayout* first = dialog.FindControl(control->id);
          first != nullptr && control->id != -1) {
        line.Fail("control " + std::to_string(control->id) + " appears twice in dialog " +
                  std::to_string(dialog.number) + " (" + FirstAt(first->place) + ")");
        return true;
      }
      // Touching the edge is allowed: in a dialog 200 units wide, x 150 with width 50 passes and
      // width 51 fails.
      if (haveSize && (control->x + control->cx > dialog.cx || control->y + control->cy > dialog.cy)) {
        line.Fail("control " + std::to_string(control->id) + " reaches outside the dialog");
        return true;
      }
      dialog.controls.push_back(std::move(*control));
    } else {
      line.Fail("unknown keyword '" + keyword + "'");
    }
    return true;
  });
  // The fault is already reported, so the checks below would only add errors that follow from it.
  if (stopped) return;
  // The first line handed to the callback sets either haveDialog or stopped, so this is reached
  // only when there was no such line.
  if (!haveDialog) {
    diagnostics.Error(file.At(0), "the layout holds no dialog");
    return;
  }
  // With both missing only the size is named; the font is reported once the size is there.
  if (!haveSize || !haveFont) {
    diagnostics.Error(dialog.place, "dialog " + std::to_string(dialog.number) +
                                        (haveSize ? " has no font" : " has no size"));
    return;
  }
  // try_emplace leaves an earlier dialog of the same number untouched, so `existing` still gives
  // the place of the first definition.
  const auto [existing, added] = tree.dialogs.try_emplace(dialog.number, dialog);
  if (!added) {
    diagnostics.Error(dialog.place, "dialog " + std::to_string(dialog.number) +
                                        " is defined twice (" + FirstAt(existing->second.place) +
                                        ")");
  }
}

}  // namespace resgen

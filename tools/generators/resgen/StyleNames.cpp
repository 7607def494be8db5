/*
 * Turns the style words of a layout into one 32-bit value, using a fixed table of names and plain
 * numbers. ParseStyles passes each unquoted word to StyleValue, which tries the names of the
 * requested kind first and a number second, and ORs the results. The first word that is neither
 * ends the reading, and the caller gets that word instead of a value.
 */
#include "resgen/StyleNames.h"

#include <array>
#include <string_view>

namespace resgen {
namespace {

// Values are not unique, so a value cannot be turned back into a name. WS_EX_TOPMOST and
// LVS_SHOWSELALWAYS are both 0x8 but belong to different kinds, and BS_CHECKBOX and SS_RIGHT are
// both 0x2 because the low 16 bits mean something else for each control class.
struct StyleName {
  std::string_view name;
  StyleKind kind;
  std::uint32_t value;
};

constexpr StyleKind kW = StyleKind::kWindow;
constexpr StyleKind kX = StyleKind::kExtended;

// The names the dialog templates need; a layout with another name is refused
// rather than guessed at.
constexpr std::array kStyleNames = {
    // Window styles.
    StyleName{"WS_POPUP", kW, 0x80000000u},
    StyleName{"WS_CHILD", kW, 0x40000000u},
    StyleName{"WS_VISIBLE", kW, 0x10000000u},
    StyleName{"WS_DISABLED", kW, 0x08000000u},
    StyleName{"WS_CLIPSIBLINGS", kW, 0x04000000u},
    StyleName{"WS_CLIPCHILDREN", kW, 0x02000000u},
    StyleName{"WS_CAPTION", kW, 0x00C00000u},
    StyleName{"WS_BORDER", kW, 0x00800000u},
    StyleName{"WS_VSCROLL", kW, 0x00200000u},
    StyleName{"WS_HSCROLL", kW, 0x00100000u},
    StyleName{"WS_SYSMENU", kW, 0x00080000u},
    StyleName{"WS_GROUP", kW, 0x00020000u},
    StyleName{"WS_TABSTOP", kW, 0x00010000u},
    // Dialog styles.
    StyleName{"DS_SYSMODAL", kW, 0x0002u},
    StyleName{"DS_FIXEDSYS", kW, 0x0008u},
    StyleName{"DS_SETFONT", kW, 0x0040u},
    StyleName{"DS_MODALFRAME", kW, 0x0080u},
    StyleName{"DS_SETFOREGROUND", kW, 0x0200u},
    StyleName{"DS_CENTER", kW, 0x0800u},
    // Buttons.
    StyleName{"BS_PUSHBUTTON", kW, 0x0000u},
    StyleName{"BS_DEFPUSHBUTTON", kW, 0x0001u},
    StyleName{"BS_CHECKBOX", kW, 0x0002u},
    StyleName{"BS_AUTOCHECKBOX", kW, 0x0003u},
    StyleName{"BS_RADIOBUTTON", kW, 0x0004u},
    StyleName{"BS_GROUPBOX", kW, 0x0007u},
    StyleName{"BS_AUTORADIOBUTTON", kW, 0x0009u},
    StyleName{"BS_OWNERDRAW", kW, 0x000Bu},
    StyleName{"BS_PUSHLIKE", kW, 0x1000u},
    StyleName{"BS_MULTILINE", kW, 0x2000u},
    // Static controls.
    StyleName{"SS_LEFT", kW, 0x0000u},
    StyleName{"SS_CENTER", kW, 0x0001u},
    StyleName{"SS_RIGHT", kW, 0x0002u},
    StyleName{"SS_BLACKRECT", kW, 0x0004u},
    StyleName{"SS_OWNERDRAW", kW, 0x000Du},
    StyleName{"SS_BITMAP", kW, 0x000Eu},
    StyleName{"SS_ETCHEDFRAME", kW, 0x0012u},
    StyleName{"SS_NOTIFY", kW, 0x0100u},
    StyleName{"SS_CENTERIMAGE", kW, 0x0200u},
    // Edit controls.
    StyleName{"ES_LEFT", kW, 0x0000u},
    StyleName{"ES_MULTILINE", kW, 0x0004u},
    StyleName{"ES_PASSWORD", kW, 0x0020u},
    StyleName{"ES_AUTOVSCROLL", kW, 0x0040u},
    StyleName{"ES_AUTOHSCROLL", kW, 0x0080u},
    StyleName{"ES_READONLY", kW, 0x0800u},
    StyleName{"ES_WANTRETURN", kW, 0x1000u},
    // Combo boxes.
    StyleName{"CBS_DROPDOWNLIST", kW, 0x0003u},
    StyleName{"CBS_OWNERDRAWFIXED", kW, 0x0010u},
    StyleName{"CBS_SORT", kW, 0x0100u},
    StyleName{"CBS_HASSTRINGS", kW, 0x0200u},
    // List boxes.
    StyleName{"LBS_NOTIFY", kW, 0x0001u},
    StyleName{"LBS_OWNERDRAWFIXED", kW, 0x0010u},
    StyleName{"LBS_OWNERDRAWVARIABLE", kW, 0x0020u},
    StyleName{"LBS_HASSTRINGS", kW, 0x0040u},
    StyleName{"LBS_NOINTEGRALHEIGHT", kW, 0x0100u},
    // List views.
    StyleName{"LVS_ICON", kW, 0x0000u},
    StyleName{"LVS_SHOWSELALWAYS", kW, 0x0008u},
    StyleName{"LVS_ALIGNLEFT", kW, 0x0800u},
    StyleName{"LVS_OWNERDATA", kW, 0x1000u},
    // Extended styles.
    StyleName{"WS_EX_NOPARENTNOTIFY", kX, 0x00000004u},
    StyleName{"WS_EX_TOPMOST", kX, 0x00000008u},
    StyleName{"WS_EX_TRANSPARENT", kX, 0x00000020u},
    StyleName{"WS_EX_TOOLWINDOW", kX, 0x00000080u},
    StyleName{"WS_EX_CLIENTEDGE", kX, 0x00000200u},
    StyleName{"WS_EX_LAYERED", kX, 0x00080000u},
};

}  // namespace

std::optional<std::uint32_t> StyleValue(StyleKind kind, const std::string& word) {
  for (const StyleName& style : kStyleNames) {
    // A name of the other kind does not match: WS_EX_TOPMOST in a window style list falls through
    // to the number test and is refused there.
    if (style.kind == kind && style.name == word) return style.value;
  }
  // Only a word that starts with a digit is tried as a number, so a misspelt name or "-1" gives
  // nothing.
  if (word.empty() || word[0] < '0' || word[0] > '9') return std::nullopt;
  const std::optional<long long> number = ParseNumber(word);
  if (!number || *number < 0) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

// An empty list gives 0, which is a value and not a failure. WS_CHILD, WS_VISIBLE and
// BS_AUTORADIOBUTTON give 0x40000000 | 0x10000000 | 0x9 = 0x50000009.
std::optional<std::uint32_t> ParseStyles(StyleKind kind, std::span<const Token> words,
                                         std::string& unknown) {
  std::uint32_t styles = 0;
  for (const Token& word : words) {
    // A quoted word is refused even when it spells a known name.
    const std::optional<std::uint32_t> value =
        word.quoted ? std::nullopt : StyleValue(kind, word.text);
    if (!value) {
      // Written only on failure; after a success `unknown` still holds what the caller put there.
      unknown = word.text;
      return std::nullopt;
    }
    // The low button values are types, not flags, and OR blends them: BS_DEFPUSHBUTTON (1) with
    // BS_CHECKBOX (2) gives 3, which is BS_AUTOCHECKBOX. Overlapping bits do no harm: WS_CAPTION
    // already contains WS_BORDER.
    styles |= *value;
  }
  return styles;
}

}  // namespace resgen

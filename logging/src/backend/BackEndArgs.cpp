/*
 * Parses back-end arguments of the form name=value into flag bits and text values. The parsers
 * scan the same array, and each blanks the argument it has understood, so later scans pass over it
 * and whatever keeps its length was not recognised. ParseStockArgs runs the table of stock keys
 * through ParseBooleanArg.
 */
#include "logging/BackEndArgs.h"

#include <array>
#include <optional>

#include "logging/BackEndFlags.h"

namespace logging {
namespace {

struct Argument {
  std::string_view name;
  std::string_view value;
};

// Splits at the first "="; an argument without one is its name set to "yes".
// Empty arguments (among them every taken one) give nothing.
std::optional<Argument> SplitArgument(const LogPiece& piece) {
  if (piece.text == nullptr) return std::nullopt;
  const std::string_view text(piece.text, ResolvePieceLength(piece.text, piece.length));
  if (text.empty()) return std::nullopt;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return Argument{text, "yes"};
  return Argument{text.substr(0, equals), text.substr(equals + 1)};
}

// Ignores ASCII case, so "Yes" and "YES" are both true. An empty or unknown word gives no value,
// which is distinct from false.
std::optional<bool> ParseBoolean(std::string_view value) {
  constexpr std::size_t kLongest = 5;
  // Also keeps the loop below within the five characters of upper.
  if (value.size() > kLongest) return std::nullopt;
  char upper[kLongest];
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view word(upper, value.size());
  if (word == "1" || word == "ON" || word == "YES" || word == "TRUE") return true;
  if (word == "0" || word == "OFF" || word == "NO" || word == "FALSE") return false;
  return std::nullopt;
}

// Only the length changes; the text pointer stays, so views into the text remain usable.
void Take(LogPiece& argument) { argument.length = 0; }

struct StockKey {
  std::string_view name;
  bool sense;  // true: "show" keys set their bit when false; false: "use" keys when true
  std::uint32_t bit;
};

constexpr bool kShow = true;
constexpr bool kUse = false;

constexpr std::array kStockKeys{
    StockKey{"showProcessId", kShow, kHideProcessId},
    StockKey{"showThreadId", kShow, kHideThreadId},
    StockKey{"showDateTime", kShow, kHideDateTime},
    StockKey{"showSeverity", kShow, kHideSeverity},
    StockKey{"useSystemTime", kUse, kUseSystemTime},
    StockKey{"showDetailsAtStart", kUse, kDetailsAfterEntry},
    StockKey{"useUnixFormat", kUse, kUseUnixFormat},
    StockKey{"useUNIXFormat", kUse, kUseUnixFormat},
    StockKey{"showDate", kShow, kHideDate},
    StockKey{"showTime", kShow, kHideTime},
    StockKey{"highResolution", kUse, kHighResolution},
    StockKey{"lowResolution", kUse, kLowResolution},
};

}  // namespace

// Takes the first argument with this name and a readable boolean, and returns 1 if there was one.
// Names are compared with case.
std::int32_t ParseBooleanArg(std::uint32_t count, LogPiece* arguments, std::string_view name,
                             bool keySense, std::uint32_t bit, std::uint32_t* flags) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::optional<Argument> argument = SplitArgument(arguments[i]);
    if (!argument || argument->name != name) continue;
    const std::optional<bool> value = ParseBoolean(argument->value);
    // An unreadable value leaves the argument in place, and the search goes on to later ones of
    // the same name.
    if (!value) continue;
    // The bit is only ever set, not cleared. "showTime=no" has sense true and value false, so
    // kHideTime is set; "showTime=yes" is taken but changes nothing.
    if (*value != keySense) *flags |= bit;
    Take(arguments[i]);
    return 1;
  }
  return 0;
}

// The value is a view into the argument's text, so it is valid only as long as that text. Without
// a match it is left untouched.
std::int32_t ParseTextArg(std::uint32_t count, LogPiece* arguments, std::string_view name,
                          std::string_view* value) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::optional<Argument> argument = SplitArgument(arguments[i]);
    if (!argument || argument->name != name) continue;
    *value = argument->value;
    Take(arguments[i]);
    return 1;
  }
  return 0;
}

std::int32_t ParseStockArgs(std::uint32_t count, LogPiece* arguments, std::uint32_t* flags) {
  std::int32_t taken = 0;
  // Repeats of a key are all taken and counted. Since bits only accumulate, "useUnixFormat=yes"
  // followed by "useUnixFormat=no" still leaves the bit set.
  for (const StockKey& key : kStockKeys) {
    while (ParseBooleanArg(count, arguments, key.name, key.sense, key.bit, flags) != 0) ++taken;
  }
  return taken;
}

}  // namespace logging

// The window and extended window style names that layout files may use,
// with their values, and the reading of a style list: names and numbers
// joined by OR.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "resgen/LineTokens.h"

namespace resgen {

enum class StyleKind { kWindow, kExtended };

// The value of one style word: a name of the given kind or a number.
std::optional<std::uint32_t> StyleValue(StyleKind kind, const std::string& word);

// ORs the values of every word; names the first word that is neither a known
// name nor a number in `unknown` and returns nothing.
std::optional<std::uint32_t> ParseStyles(StyleKind kind, std::span<const Token> words,
                                         std::string& unknown);

}  // namespace resgen

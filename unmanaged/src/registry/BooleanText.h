// The boolean that a registry text stands for.
#pragma once

#include <optional>
#include <string_view>

namespace zandrel {

// After white space: the word "true" or "false" (exactly so; whatever
// follows the word is ignored), else a decimal integer with an optional sign,
// true when it is not zero. Nothing for any other text.
std::optional<bool> ParseBooleanText(std::wstring_view text);

// After white space, a decimal integer with an optional sign: whether it is
// not zero. Nothing without a digit there.
std::optional<bool> LeadingIntegerIsNonZero(std::wstring_view text);

}  // namespace zandrel

// The message catalogue: from a message's name to the row that shows it.
#pragma once

#include <string_view>

#include "messages/CatalogueEntry.h"

namespace zandrel {

// The text number of the fallback row, whose text lists the message's name
// and every value instead of filling placeholders with them.
inline constexpr std::int32_t kFallbackTextId = 118;

// The row of the key, or of the longest key it falls back to: a name not in
// the catalogue loses its last "::" part ("A::B::C" tries "A::B", then "A"),
// and a name with no such part left falls to the empty key's row. Always
// ends, whatever the name: each step makes the key shorter.
const CatalogueEntry& FindCatalogueEntry(std::string_view key);

}  // namespace zandrel

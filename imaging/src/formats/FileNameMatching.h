// How file names meet the formats: the masks of a file filter and the
// extension the save callbacks are given.
#pragma once

#include <optional>
#include <string_view>

#include "NDefs.h"

namespace nraster {

// A mask "*<ending>" matches a name that ends with <ending>, compared after
// upper-casing each character; an ending with a further "*" or "?" matches
// nothing, and "*" alone matches every name.
bool MaskMatches(std::u16string_view mask, std::u16string_view fileName);

// Whether any of the ";"-separated masks of the filter matches.
bool FilterMatches(std::u16string_view filter, std::u16string_view fileName);

// The name's ending from its last "." on, dot included, when that dot is in
// the last path component ("/", "\" and ":" end a component); none
// otherwise. The view points into fileName.
std::optional<std::u16string_view> FileExtension(std::u16string_view fileName);

}  // namespace nraster

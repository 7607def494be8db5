// Choosing a format by the name of a file.
#pragma once

#include <span>
#include <string_view>

#include "formats/ImageFormatObject.h"

namespace nraster {

// The first of the formats that can do what the flags ask (read, write or
// both) and whose file filter matches the name; NULL when none does.
const NImageFormatObject* FindFormat(std::span<const NImageFormatObject> formats,
                                     std::u16string_view fileName, NInt flags);

}  // namespace nraster

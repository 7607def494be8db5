// The two kinds of entry every extractor's parameter tree is written with:
// a value at a place of its group, with optional bounds, and a group of
// children at a place of the instance. Entries with a setter or value names
// are written out where they occur.
#pragma once

#include <cstddef>

#include "NObject.h"

namespace nfeatures {

constexpr NParameterDescriptor Value(NInt id, NUInt valueType, const NWChar* name,
                                     std::size_t place, const void* minValue = nullptr,
                                     const void* maxValue = nullptr) {
  return {.id = id,
          .valueType = valueType,
          .name = name,
          .place = static_cast<NUInt>(place),
          .minValue = minValue,
          .maxValue = maxValue};
}

template <std::size_t count>
constexpr NParameterDescriptor Group(NInt id, const NWChar* name, std::size_t place,
                                     const NParameterDescriptor (&children)[count]) {
  return {.id = id,
          .name = name,
          .place = static_cast<NUInt>(place),
          .childCount = static_cast<NInt>(count),
          .children = children};
}

}  // namespace nfeatures

// The type record of a matcher: a direct child of NObject with its
// parameters and, for the template and multi-modal matchers, its parts.
#pragma once

#include <span>

#include "NObject.h"

namespace nmatch {

constexpr NType MatcherType(const NWChar* name, NUInt instanceSize, NDisposeProc dispose,
                            const NParameterSet* parameters,
                            std::span<const NTypePart> parts = {}) {
  return {.name = name,
          .parentTypeOf = NObjectTypeOf,
          .instanceSize = instanceSize,
          .dispose = dispose,
          .partCount = static_cast<NInt>(parts.size()),
          .parts = parts.data(),
          .parameters = parameters};
}

}  // namespace nmatch

// The type record of a kind of object of the records library: a direct
// child of NObject without parameters or parts.
#pragma once

#include "NObject.h"

namespace nrec {

constexpr NType ObjectType(const NWChar* name, NUInt instanceSize, NDisposeProc dispose) {
  return {.name = name,
          .parentTypeOf = NObjectTypeOf,
          .instanceSize = instanceSize,
          .dispose = dispose};
}

}  // namespace nrec

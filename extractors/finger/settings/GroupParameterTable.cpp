/*
 * Writes one setting into a parameter block at a byte offset, with the width chosen by its type.
 */
#include "finger/settings/GroupParameterTable.h"

#include <cstring>

namespace nfe {

void WriteGroupValue(void* block, const GroupRow& row, NInt place, NInt value) {
  NByte* slot = static_cast<NByte*>(block) + place;
  if (row.valueType == N_VALUE_TYPE_BYTE) {
    *slot = static_cast<NByte>(value);
  } else {
    std::memcpy(slot, &value, sizeof value);
  }
}

}  // namespace nfe

// What the two managers' exports share once they checked their arguments:
// a device by index or by id.
#pragma once

#include "NMemory.h"
#include "NStrings.h"
#include "modules/DeviceKind.h"

namespace sensorhub {

// The id field of a device record of the kind.
using DeviceIdOf = const NWChar* (*)(HNObject device);

// -12 "index is less than zero" or "index is greater than or equal to
// NList.Count", else the device at the index.
NResult DeviceAt(const DeviceKind& kind, NInt index, HNObject* pDevice);

// NULL, then the first device whose id equals szId (ordinal comparison).
NResult DeviceById(const DeviceKind& kind, const NWChar* szId, DeviceIdOf idOf,
                   HNObject* pDevice);

// The A form of a lookup by id: the id converted to a new wide string.
template <typename Lookup>
NResult ByNarrowId(const NAChar* szId, Lookup lookup) {
  NWChar* wide = nullptr;
  if (szId != nullptr) {
    const NResult converted = NStrA2W(szId, &wide);
    if (NFailed(converted)) return converted;
  }
  const NResult result = lookup(wide);
  NFree(wide);
  return result;
}

}  // namespace sensorhub

/*
 * Finds a device in a kind's list by index or by id; an id that matches none gives a null device
 * and success.
 */
#include "modules/DeviceLookup.h"

#include "nbase/NCheck.h"
#include "nbase/NList.h"
#include "NStrings.h"

namespace sensorhub {

NResult DeviceAt(const DeviceKind& kind, NInt index, HNObject* pDevice) {
  N_CHECK(N_LIST_CHECK_INDEX(kind.devices, index));
  *pDevice = kind.devices.Items[index];
  return N_OK;
}

NResult DeviceById(const DeviceKind& kind, const NWChar* szId, DeviceIdOf idOf,
                   HNObject* pDevice) {
  *pDevice = nullptr;
  // No id names no device.
  if (szId == nullptr) return N_OK;
  for (NInt i = 0; i < kind.devices.Count; ++i) {
    const NWChar* id = idOf(kind.devices.Items[i]);
    // A device without an id never matches, while a failed comparison ends the search with its
    // error.
    if (id == nullptr) continue;
    NInt order = 0;
    N_CHECK(NStrCompareW(szId, id, 0, &order));
    if (order == 0) {
      *pDevice = kind.devices.Items[i];
      return N_OK;
    }
  }
  return N_OK;
}

}  // namespace sensorhub

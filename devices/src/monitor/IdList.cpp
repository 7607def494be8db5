/*
 * Frees and searches a list of device ids, and compares two lists by scanning one for each polled
 * id of the other.
 */
#include "monitor/IdList.h"

#include "support/IdText.h"

namespace sensorhub {
namespace {

// An unpolled entry with the same id does not count, so an id that loses its flag compares as
// removed.
bool HasPolled(const IdList& list, BSTR id) {
  for (LONG i = 0; i < list.count; ++i) {
    if (list.polled[i] != 0 && SameIdIgnoringCase(list.ids[i], id)) return true;
  }
  return false;
}

}  // namespace

void IdList::Clear() {
  for (LONG i = 0; i < count; ++i) {
    SysFreeString(ids[i]);
    ids[i] = nullptr;
  }
  count = 0;
}

bool IdList::Contains(BSTR id) const {
  for (LONG i = 0; i < count; ++i) {
    if (SameIdIgnoringCase(ids[i], id)) return true;
  }
  return false;
}

void CompareIds(const IdList& current, const IdList& fresh, IdChanges* changes) {
  changes->removedCount = 0;
  changes->arrivedCount = 0;
  // With polled lists {A, B} and {b, C}, removed gets index 0 and arrived index 1.
  for (LONG i = 0; i < current.count; ++i) {
    if (current.polled[i] != 0 && !HasPolled(fresh, current.ids[i])) {
      changes->removed[changes->removedCount++] = i;
    }
  }
  for (LONG i = 0; i < fresh.count; ++i) {
    if (fresh.polled[i] != 0 && !HasPolled(current, fresh.ids[i])) {
      changes->arrived[changes->arrivedCount++] = i;
    }
  }
}

}  // namespace sensorhub

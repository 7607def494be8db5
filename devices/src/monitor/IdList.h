// The monitor's list of device ids: a fixed block of 256 BSTRs with the
// polled flag of each, and the comparison of two lists that finds the
// polled devices that left and arrived.
#pragma once

#include <array>

#include "platform/OleAuto.h"

namespace sensorhub {

inline constexpr LONG kIdCapacity = 256;

struct IdList {
  std::array<BSTR, kIdCapacity> ids{};
  // Non-zero for an id whose module has no status window, so that the poll
  // thread compares it.
  std::array<LONG, kIdCapacity> polled{};
  LONG count = 0;

  // Frees the ids and empties the list.
  void Clear();
  bool Contains(BSTR id) const;
};

// Indexes into the lists a comparison names; fixed, so that a poll
// allocates nothing for them.
struct IdChanges {
  std::array<LONG, kIdCapacity> removed{};
  LONG removedCount = 0;
  std::array<LONG, kIdCapacity> arrived{};
  LONG arrivedCount = 0;
};

// Removed: polled ids of `current` that no polled id of `fresh` equals;
// arrived: polled ids of `fresh` that no polled id of `current` equals
// (letter case ignored), each in list order.
void CompareIds(const IdList& current, const IdList& fresh, IdChanges* changes);

}  // namespace sensorhub

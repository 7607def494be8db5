/*
 * Keeps a fixed-capacity list of allow entries and checks a wanted access mask against the
 * combined masks of the entries whose SIDs the token holds.
 */
#include "security/AccessList.h"

#include "security/Token.h"

namespace platform::kernel {

AccessList AccessList::Empty() {
  AccessList list;
  list.present_ = true;
  return list;
}

bool AccessList::Add(const AccessEntry& entry) {
  if (count_ == kCapacity) return false;
  present_ = true;
  entries_[count_++] = entry;
  return true;
}

bool AccessList::Allows(const Token& token, ACCESS_MASK desired) const {
  if (!present_) return true;
  ACCESS_MASK granted = 0;
  for (const AccessEntry& entry : Entries()) {
    if (token.Holds(entry.sid)) granted |= entry.mask;
  }
  // Wanting 0x3 with only 0x1 granted leaves 0x2, so the answer is false.
  return (desired & ~granted) == 0;
}

}  // namespace platform::kernel

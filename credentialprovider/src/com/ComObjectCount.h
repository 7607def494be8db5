// The module's count of live COM objects and server locks, which
// DllCanUnloadNow answers from. Providers and credentials count from their
// construction to their destruction; the class factory, the filter and the
// credential events wrapper do not count.
#pragma once

#include "platform/WinTypes.h"

namespace zandrel {

void RaiseComObjectCount() noexcept;
void LowerComObjectCount() noexcept;
// Server locks are counted apart, so that an unbalanced unlock cannot take
// away an object's count.
void LockComServer() noexcept;
void UnlockComServer() noexcept;
// Live objects and server locks together.
LONG ComObjectCount() noexcept;

// A member that counts its object for as long as the object lives.
class CountedComObject {
 public:
  CountedComObject() noexcept { RaiseComObjectCount(); }
  ~CountedComObject() { LowerComObjectCount(); }
  CountedComObject(const CountedComObject&) = delete;
  CountedComObject& operator=(const CountedComObject&) = delete;
};

}  // namespace zandrel

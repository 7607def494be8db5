// A set of kernel objects waited on together.
#pragma once

#include <vector>

#include "platform/WinTypes.h"
#include "unmanaged/kernel/WinHandle.h"

namespace zandrel {

class WinMultySync {
 public:
  // The index after construction and after a time-out.
  static constexpr DWORD kNoIndex = 0xFFFFFFFF;

  WinMultySync() = default;
  // Keeps the objects open; their order gives the indexes. 1 to 64 objects
  // can be waited on.
  explicit WinMultySync(std::vector<WinHandle> objects);

  // True when one object is signalled within the time (the lowest index
  // when several are), false when the time runs out. A failed wait, and an
  // abandoned mutex, throw WinAPIException ("WaitForMultipleObjects").
  bool WaitForAny(DWORD milliseconds);

  // The object that ended the last wait.
  DWORD SignaledIndex() const { return index_; }

 private:
  std::vector<WinHandle> objects_;
  std::vector<HANDLE> handles_;
  DWORD index_ = kNoIndex;
};

}  // namespace zandrel

// The logon tool's side of the administrator check. The logon service hands
// out a request text; writing it into a global shared memory that only the
// administrators and the system's service accounts may create or open proves
// to the service that the caller holds administrator rights. A caller
// without them cannot create the memory, which ends the check with
// "Exception::LogonException::AccessDenied".
#pragma once

#include <cstdint>
#include <string>

#include "unmanaged/kernel/WinSharedMemory.h"

namespace zandrel {

class AdminValidator {
 public:
  // Creates nothing yet.
  AdminValidator();

  // Creates and maps the exchanger on the first call (a failed creation is
  // tried again by the next call), then writes the request at its start: a
  // u64 count of UTF-16 units, then the units, little-endian. A request that
  // does not fit the exchanger, and a creation that the system refuses for
  // lack of rights, throw LogonException AccessDenied; any other Windows
  // failure throws its WinAPIException unchanged.
  void InitializeCheck(const std::wstring& request);

 private:
  void Initialize();
  void Write(const std::wstring& request);

  // Holds the exchanger open; unmapped and closed with the validator.
  WinSharedMemoryMap exchangerView_;
  std::wstring exchangerName_;
  std::uint32_t exchangerSize_;
};

}  // namespace zandrel

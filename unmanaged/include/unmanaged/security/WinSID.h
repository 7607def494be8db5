// A security identifier; copies share its memory.
#pragma once

#include <memory>
#include <string>

#include "platform/WinSecurity.h"

namespace zandrel {

class WinSID {
 public:
  // Holds no SID (null).
  WinSID() = default;
  // A copy of the SID; a SID that cannot be copied throws WinAPIException
  // ("CopySid"), a failed allocation std::bad_alloc ("LocalAlloc failed.").
  explicit WinSID(PSID sid);
  // The SID of a text such as "S-1-5-18"; a text that is none throws
  // WinAPIException ("ConvertStringSidToSid").
  explicit WinSID(const std::wstring& text);

  PSID Get() const { return sid_.get(); }
  // The text form; throws WinAPIException ("ConvertSidToStringSid").
  std::wstring StrSid() const;

  // The user of the process token.
  static WinSID GetLoggedOnUser();
  // The logon SID of the process token, else its user.
  static WinSID GetLoggedOnSession();

 private:
  std::shared_ptr<void> sid_;
};

}  // namespace zandrel

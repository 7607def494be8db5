/*
 * Turns a security descriptor written as SDDL text into a binary one and hands it out inside an
 * object that frees it.
 */
#include "unmanaged/security/WinSecurityDescriptor.h"

#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

WinSecurityDescriptor WinSecurityDescriptor::CreateFromSDDLString(const std::wstring& sddl) try {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    ZANDREL_THROW_WINAPI(sites::kWinSecurityDescriptorCreateFromSddl, GetLastError(),
                         sites::kInitializeSecurityDescriptor);
  }
  WinSecurityDescriptor result;
  // The conversion allocates the descriptor with LocalAlloc, so it must go back through LocalFree
  // and not through delete. Text that fails to convert has thrown before this point.
  result.descriptor_.reset(descriptor, [](void* owned) { LocalFree(owned); });
  return result;
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel

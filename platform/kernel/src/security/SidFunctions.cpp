/*
 * Implements the Win32 calls that check, measure, compare, copy and convert SIDs, and the one that
 * turns SDDL text into a self-relative security descriptor. Apart from GetLengthSid, they first
 * parse the caller's input into a checked value and work on that. The conversions return
 * LocalAlloc memory, which the caller releases with LocalFree.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "security/AccessList.h"
#include "security/Sid.h"
#include "platform/FailCall.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinSecurity.h"

namespace {

using platform::FailCall;
using platform::kernel::Sid;

// A LocalAlloc copy of `bytes`; NULL with the last error set.
template <typename Unit>
Unit* LocalCopy(std::span<const Unit> units) {
  auto* copy = static_cast<Unit*>(LocalAlloc(LMEM_FIXED, units.size_bytes()));
  if (copy != nullptr) std::ranges::copy(units, copy);
  return copy;
}

}  // namespace

BOOL IsValidSid(PSID sid) { return Sid::ReadAt(sid) ? TRUE : FALSE; }

DWORD GetLengthSid(PSID sid) {
  // Only null is checked; the count byte is taken as it stands, so a count of 5 gives 28.
  return sid != nullptr
             ? static_cast<DWORD>(platform::kernel::SidLength(static_cast<const BYTE*>(sid)[1]))
             : 0;
}

BOOL EqualSid(PSID first, PSID second) {
  const auto a = Sid::ReadAt(first);
  const auto b = Sid::ReadAt(second);
  if (!a || !b) return FailCall(ERROR_INVALID_SID);
  // FALSE also means "not equal", so the last error is cleared to let callers tell that from an
  // invalid SID.
  SetLastError(ERROR_SUCCESS);
  return *a == *b ? TRUE : FALSE;
}

BOOL CopySid(DWORD destinationLength, PSID destination, PSID source) {
  const auto sid = Sid::ReadAt(source);
  if (!sid) return FailCall(ERROR_INVALID_SID);
  // A null destination reports the same error as one that is too short.
  if (destination == nullptr || destinationLength < sid->Length()) {
    return FailCall(ERROR_INSUFFICIENT_BUFFER);
  }
  std::ranges::copy(sid->Bytes(), static_cast<BYTE*>(destination));
  return TRUE;
}

BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) {
  if (text == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  const auto parsed = Sid::ReadAt(sid);
  if (!parsed) return FailCall(ERROR_INVALID_SID);
  // The copy takes one unit more than the text's size, which brings the terminating null along.
  const std::wstring value = parsed->Text();
  *text = LocalCopy(std::span<const wchar_t>(value.c_str(), value.size() + 1));
  return *text != nullptr ? TRUE : FALSE;
}

BOOL ConvertStringSidToSidW(LPCWSTR text, PSID* sid) {
  if (text == nullptr || sid == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  const auto parsed = Sid::Parse(text);
  if (!parsed) return FailCall(ERROR_INVALID_SID);
  *sid = LocalCopy(parsed->Bytes());
  return *sid != nullptr ? TRUE : FALSE;
}

BOOL ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR text, DWORD revision,
                                                          PSECURITY_DESCRIPTOR* descriptor,
                                                          ULONG* size) {
  if (text == nullptr || descriptor == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  if (revision != SDDL_REVISION_1) return FailCall(ERROR_UNKNOWN_REVISION);
  // Empty text is valid and comes out as the bare 20-byte header without an access list.
  const auto list = platform::kernel::ParseSddl(text);
  if (!list) return FailCall(ERROR_INVALID_PARAMETER);
  const std::vector<std::uint8_t> bytes = platform::kernel::WriteSecurityDescriptor(*list);
  *descriptor = LocalCopy(std::span<const std::uint8_t>(bytes));
  if (*descriptor == nullptr) return FALSE;
  // The size is optional and is stored only once the copy exists.
  if (size != nullptr) *size = static_cast<ULONG>(bytes.size());
  return TRUE;
}

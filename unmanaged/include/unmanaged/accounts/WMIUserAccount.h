// The query of the local user accounts through the management
// instrumentation, and its rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zandrel {

// One local user account, the properties in the order the query reads them.
// Booleans are -1 (true) or 0; a property that the query does not give, or
// gives as null, keeps its empty text or 0.
struct WMIUserAccount {
  std::uint32_t accountType = 0;
  std::wstring caption;
  std::wstring description;
  std::int32_t disabled = 0;
  std::wstring domain;
  std::wstring fullName;
  std::wstring installDate;  // asked for but never stored
  std::int32_t localAccount = 0;
  std::int32_t lockout = 0;
  std::wstring name;
  std::int32_t passwordChangeable = 0;
  std::int32_t passwordExpires = 0;
  std::int32_t passwordRequired = 0;
  std::wstring sid;
  std::uint8_t sidType = 0;
  std::wstring status;

  // The full name followed by the name in parentheses, or the name alone
  // when the full name is empty or the name itself.
  std::wstring DisplayName() const;
};

// Appends one record per local user account, in the order the system lists
// them. Initialises COM for the calling thread first. A failure to create
// the locator, connect or start the query throws WinAPIException with its
// HRESULT; the list ends quietly at the first object the enumeration does
// not deliver.
void ExecWMIQueryOnLocalSystem(std::vector<WMIUserAccount>& accounts);

}  // namespace zandrel

// Accounts by name and by SID, from the account database of
// platform/AccountDatabase.h. Only the local system is known: a system name
// other than NULL or "" fails with RPC_S_SERVER_UNAVAILABLE.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinTypes.h"

enum SID_NAME_USE {
  SidTypeUser = 1,
  SidTypeGroup,
  SidTypeDomain,
  SidTypeAlias,
  SidTypeWellKnownGroup,
  SidTypeDeletedAccount,
  SidTypeInvalid,
  SidTypeUnknown,
  SidTypeComputer,
  SidTypeLabel,
};
using PSID_NAME_USE = SID_NAME_USE*;

// The name is an account name or "<domain>\<name>", matched without regard
// to case; an unknown name, the empty one included, gives ERROR_NONE_MAPPED.
// When the SID buffer (`sidSize` bytes) or the domain buffer (`domainSize`
// characters) is missing or too short, the call fails with
// ERROR_INSUFFICIENT_BUFFER and sets both sizes to what is needed, the
// domain's terminator included; on success the domain size is the domain's
// length without it.
WINKERNELAPI BOOL LookupAccountNameW(LPCWSTR systemName, LPCWSTR accountName, PSID sid,
                                     LPDWORD sidSize, LPWSTR domainName, LPDWORD domainSize,
                                     PSID_NAME_USE use);
// ERROR_INVALID_SID for an invalid SID, ERROR_NONE_MAPPED for one without
// an account; the buffers as above, both sizes in characters.
WINKERNELAPI BOOL LookupAccountSidW(LPCWSTR systemName, PSID sid, LPWSTR name, LPDWORD nameSize,
                                    LPWSTR domainName, LPDWORD domainSize, PSID_NAME_USE use);

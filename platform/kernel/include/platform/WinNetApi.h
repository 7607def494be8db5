// The network-management query of a user's local groups, from the account
// database of platform/AccountDatabase.h.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinTypes.h"

using NET_API_STATUS = DWORD;

inline constexpr NET_API_STATUS NERR_Success = 0;
inline constexpr NET_API_STATUS NERR_UserNotFound = 2221;

inline constexpr DWORD MAX_PREFERRED_LENGTH = 0xFFFFFFFF;
// Local groups have no members but users here, so that indirect
// memberships are the direct ones.
inline constexpr DWORD LG_INCLUDE_INDIRECT = 0x0001;

struct LOCALGROUP_USERS_INFO_0 {
  LPWSTR lgrui0_name;
};

// The local groups of a user ("<name>" or "<domain>\<name>"), level 0 only
// (ERROR_INVALID_LEVEL otherwise), in the order the database lists them: an
// array of LOCALGROUP_USERS_INFO_0 with the names behind it in one buffer
// that NetApiBufferFree releases. When the entries take more than
// `preferredMaximumLength` bytes (each the record and its name with the
// terminator), as many as fit are returned with ERROR_MORE_DATA.
// NERR_UserNotFound for a name that is no user; a server name other than
// NULL or "" gives RPC_S_SERVER_UNAVAILABLE.
WINKERNELAPI NET_API_STATUS NetUserGetLocalGroups(LPCWSTR serverName, LPCWSTR userName, DWORD level,
                                                  DWORD flags, LPBYTE* buffer,
                                                  DWORD preferredMaximumLength, LPDWORD entriesRead,
                                                  LPDWORD totalEntries);
// NERR_Success, also for NULL.
WINKERNELAPI NET_API_STATUS NetApiBufferFree(LPVOID buffer);

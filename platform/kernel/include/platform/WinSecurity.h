// Security identifiers, security descriptors and access tokens.
//
// A SID is kept in its binary form: revision 1, the count of sub-authorities
// (at most 15), the 48-bit identifier authority in big-endian order and the
// sub-authorities as little-endian 32-bit values.
//
// Security descriptors are self-relative and carry a discretionary access
// list of allow entries only. ConvertStringSecurityDescriptorToSecurityDescriptorW
// reads the subset of SDDL that describes such lists: "D:" followed by entries
// "(A;;<rights>;;;<SID>)", the rights a number (hexadecimal with "0x", else
// decimal) and the SID a text "S-1-..." or one of the aliases WD (everyone),
// SY (local system), LS (local service) and BA (administrators); at most 16
// entries, as many as a named object keeps.
//
// The process token is the one of platform/ProcessToken.h.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinHandle.h"
#include "platform/WinTypes.h"

using ACCESS_MASK = DWORD;
using PSECURITY_DESCRIPTOR = void*;

// Standard access rights, common to every kind of object.
inline constexpr ACCESS_MASK READ_CONTROL = 0x00020000;
inline constexpr ACCESS_MASK WRITE_DAC = 0x00040000;
inline constexpr ACCESS_MASK WRITE_OWNER = 0x00080000;
inline constexpr ACCESS_MASK SYNCHRONIZE = 0x00100000;
inline constexpr ACCESS_MASK STANDARD_RIGHTS_REQUIRED = 0x000F0000;

inline constexpr DWORD SECURITY_MAX_SID_SIZE = 68;
inline constexpr DWORD SDDL_REVISION_1 = 1;

// Attributes of a token's groups.
inline constexpr DWORD SE_GROUP_MANDATORY = 0x00000001;
inline constexpr DWORD SE_GROUP_ENABLED_BY_DEFAULT = 0x00000002;
inline constexpr DWORD SE_GROUP_ENABLED = 0x00000004;
inline constexpr DWORD SE_GROUP_OWNER = 0x00000008;
inline constexpr DWORD SE_GROUP_USE_FOR_DENY_ONLY = 0x00000010;
inline constexpr DWORD SE_GROUP_LOGON_ID = 0xC0000000;

inline constexpr DWORD TOKEN_QUERY = 0x0008;

struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};

struct TOKEN_USER {
  SID_AND_ATTRIBUTES User;
};

struct TOKEN_GROUPS {
  DWORD GroupCount;
  SID_AND_ATTRIBUTES Groups[1];  // GroupCount entries
};

enum TOKEN_INFORMATION_CLASS { TokenUser = 1, TokenGroups = 2 };

// FALSE for NULL and for a SID of another revision or more than 15
// sub-authorities.
WINKERNELAPI BOOL IsValidSid(PSID sid);
// 8 bytes and 4 per sub-authority; 0 for NULL.
WINKERNELAPI DWORD GetLengthSid(PSID sid);
// FALSE with ERROR_INVALID_SID when either SID is invalid, FALSE with
// ERROR_SUCCESS when they differ.
WINKERNELAPI BOOL EqualSid(PSID first, PSID second);
// ERROR_INVALID_SID for an invalid source, ERROR_INSUFFICIENT_BUFFER when
// the destination is shorter than the SID.
WINKERNELAPI BOOL CopySid(DWORD destinationLength, PSID destination, PSID source);

// "S-1-<authority>-<sub-authority>...", the authority in decimal below 2^32
// and as "0x" and twelve hexadecimal digits above. The text is allocated
// with LocalAlloc.
WINKERNELAPI BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text);
// Takes the text form or an alias of the list above; ERROR_INVALID_SID for
// anything else. The SID is allocated with LocalAlloc.
WINKERNELAPI BOOL ConvertStringSidToSidW(LPCWSTR text, PSID* sid);

// The descriptor is allocated with LocalAlloc; `size` may be NULL. A text
// outside the subset above gives ERROR_INVALID_PARAMETER, a revision other
// than 1 ERROR_UNKNOWN_REVISION.
WINKERNELAPI BOOL ConvertStringSecurityDescriptorToSecurityDescriptorW(
    LPCWSTR text, DWORD revision, PSECURITY_DESCRIPTOR* descriptor, ULONG* size);

// Opens the token of the calling process, GetCurrentProcess() or a handle
// of it; another process's token gives ERROR_ACCESS_DENIED. ERROR_NO_TOKEN
// when the configured token cannot be read.
WINKERNELAPI BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token);
// TokenUser and TokenGroups, their SIDs in the same buffer behind the
// record. A buffer shorter than the information gives
// ERROR_INSUFFICIENT_BUFFER with the length needed in `returnLength`.
WINKERNELAPI BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass,
                                      LPVOID information, DWORD length, DWORD* returnLength);

namespace platform {

// A token of `user` as an interactive logon gives it (everyone, users,
// interactive and authenticated users), for the test host's stand-in of
// the system GINA, which answers a logon with a token of the user whose
// password it checked. ERROR_INVALID_SID for an invalid SID.
WINKERNELAPI BOOL OpenInteractiveToken(PSID user, DWORD desiredAccess, HANDLE* token);

}  // namespace platform

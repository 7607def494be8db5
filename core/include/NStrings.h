// Wide (UTF-16) and narrow string helpers. Narrow "A" text is the system's
// ANSI code page, "U" text is UTF-8; both are UTF-8 on this platform.
#pragma once

#include "NDefs.h"

#define N_STRING_MAX_LENGTH 0x3FFFFFFF

#define N_STRING_COMPARE_ORDINAL 0
#define N_STRING_COMPARE_IGNORE_CASE 1
#define N_STRING_COMPARE_PREFIX_DIFFERENCE 4

NBASE_API NResult NStrCopyW(const NWChar* src, NWChar* dst);
NBASE_API NResult NCharsCopyW(const NWChar* src, NWChar* dst, NInt count);
NBASE_API NResult NStrCloneW(const NWChar* src, NWChar** ppDst);
NBASE_API NResult NStrLengthA(const NAChar* string, NInt* pLength);
NBASE_API NResult NStrLengthW(const NWChar* string, NInt* pLength);
NBASE_API NResult NStrCompareW(const NWChar* string1, const NWChar* string2, NInt comparisonType,
                               NInt* pResult);
NBASE_API NResult NStrA2W(const NAChar* src, NWChar** ppDst);
NBASE_API NResult NStrU2W(const NAChar* src, NWChar** ppDst);
NBASE_API NResult NStrW2A(const NWChar* src, NAChar** ppDst);
NBASE_API NResult NStrW2ADst(const NWChar* src, NAChar* dst);
NBASE_API NResult NStrW2UDst(const NWChar* src, NAChar* dst);
NBASE_API NInt NCharsAToW(NBool useUtf8, const NAChar* arAChars, NInt aCharsLength,
                          NWChar* arWChars, NInt wCharsLength, NBool recordErrors);

// The template, controls, messages and timer of the XP logon wrap window.
// The messages come from the interception of msgina's logon dialog, on that
// dialog's thread; every one of them answers 1.
#pragma once

#include <cstdint>

#include "platform/WinUser.h"

namespace zandrel {

inline constexpr UINT kXPWrapTemplate = 237;
inline constexpr int kDropDownButton = 1029;
inline constexpr int kAccountList = 1074;

// msgina's dialog moved or settled: lay out over it and show.
inline constexpr UINT kXPWrapGeometryMessage = 0x8407;
inline constexpr UINT kXPWrapHideMessage = 0x8408;
// The only way the wrap window ends, with result 0.
inline constexpr UINT kXPWrapCloseMessage = 0x8409;
// msgina's dialog became active: an open list closes.
inline constexpr UINT kXPWrapDialogActivatedMessage = 0x840A;

// Closes the list this long after the last change of selection, so that
// the arrow keys can walk the list without it closing under them.
inline constexpr UINT_PTR kXPWrapCloseTimer = 33810;
inline constexpr UINT kXPWrapCloseDelayMs = 1000;

// The XP logon-dialog state in which msgina's dialog is settled and the
// wrap window may show over it.
inline constexpr std::int32_t kXPLogonDialogSettled = 2;

}  // namespace zandrel

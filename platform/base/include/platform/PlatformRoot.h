// The platform root and the translation of Windows-form paths into host
// paths below it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// The platform root folder: an absolute host path without a trailing slash,
// from GLIMRA_PLATFORM_ROOT (platform/Environment.h), read anew on every call
// so that each test can have its own.
WINBASEAPI std::string PlatformRoot();

// The host path of a path as the calling code writes it; `\` and `/` both
// separate:
// - "C:\a\b" (any drive letter, "C:a" alike) is <root>/c/a/b; "\a\b", rooted
//   without a drive, is on drive C;
// - "\\server\share\a" is <root>/unc/server/share/a;
// - "/a/b" is a host path already (as GetModuleFileNameW gives them);
// - anything else is relative to the current folder.
// In drive and UNC paths "." and ".." are resolved and never climb above the
// drive or share, so that no such path leaves the root. A drive's folder is
// created when missing, as every drive exists on Windows. Names compare
// without regard to case, as on Windows: in drive, UNC and relative paths a
// name that differs only in case from an existing file or folder becomes that
// entry's name, and a new entry keeps the case it is given. nullopt for text
// that cannot name a file: a value that is no Unicode scalar value, or a UNC
// path without a share.
WINBASEAPI std::optional<std::string> HostPath(std::wstring_view path);
// The same for UTF-8 text (the "ANSI" code page).
WINBASEAPI std::optional<std::string> HostPath(std::string_view path);

}  // namespace platform

// The environment variables that configure the platform substitute.
#pragma once

namespace platform {

// Host folder below which Windows-form paths (C:\..., \\server\share\...),
// the known folders and the registry hives lie. Unset or empty: the folder
// ".glimra-platform" in $HOME, or "/tmp/glimra-platform-<uid>" without HOME.
inline constexpr char kRootVariable[] = "GLIMRA_PLATFORM_ROOT";

// The regional settings of the user and the system: a value beginning with
// "de" selects the German table (0x0407, "dd.MM.yyyy", "HH:mm:ss"), any other
// value or none the English table (0x0409, "M/d/yyyy", "h:mm:ss tt").
inline constexpr char kLocaleVariable[] = "GLIMRA_PLATFORM_LOCALE";

// The Windows version that GetVersionExW reports in this process:
// "major.minor" or "major.minor.build" ("5.1.2600" runs as Windows XP),
// without a service pack. Unset or malformed: 6.1, build 7601, Service
// Pack 1.
inline constexpr char kWindowsVersionVariable[] = "GLIMRA_PLATFORM_WINDOWS_VERSION";

}  // namespace platform

// The demo's machine as Windows 5.1 needs it for a logon through Winlogon:
// the system GINA (the stand-in msgina) in C:\Windows\System32, where the
// module, loaded as Winlogon's GINA, finds it, and the accounts' passwords
// that msgina checks a logon against.
#pragma once

#include <filesystem>

namespace logondemo {

// Copies `msgina` into the platform root's system folder and writes the
// five accounts' passwords; throws std::runtime_error when it cannot.
void InstallMsgina(const std::filesystem::path& msgina);

}  // namespace logondemo

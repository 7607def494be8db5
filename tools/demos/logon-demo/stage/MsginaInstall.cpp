/*
 * Puts the given msgina into the platform root's System32 and writes the password list beside it,
 * throwing when either step fails.
 */
#include "stage/MsginaInstall.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "msgina/FakeMsginaSwitches.h"
#include "platform/PlatformRoot.h"
#include "stage/DemoWorld.h"

namespace logondemo {

void InstallMsgina(const std::filesystem::path& msgina) {
  const std::filesystem::path root = platform::PlatformRoot();
  const std::filesystem::path system32 = root / "c" / "Windows" / "System32";
  std::error_code error;
  std::filesystem::create_directories(system32, error);
  // Both steps share one error code, so the copy is skipped after a failure that it would
  // otherwise overwrite.
  if (!error) {
    std::filesystem::copy_file(msgina, system32 / "msgina.dll",
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  if (error) throw std::runtime_error("cannot install msgina: " + error.message());
  std::ofstream passwords(root / msgina::kPasswordsFile, std::ios::binary);
  for (const Person& person : kPeople) passwords << person.user << ':' << person.password << '\n';
  // Stream writes fail silently; flushing here brings a failure out before the scenario starts.
  if (!passwords.flush()) throw std::runtime_error("cannot write msgina's passwords");
}

}  // namespace logondemo

/*
 * Puts the process into a simulated platform while the object lives; the destructor deletes the
 * style provider, returns to the real clock and removes the temporary root folder.
 */
#include "gallery/HeadlessScreen.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/WinUser.h"
#include "style/GlobalStyleProvider.h"

namespace uigallery {

namespace {

std::filesystem::path MakeRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glimra-ui-gallery-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern then holds the created folder's path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a platform root under the temporary folder");
  }
  return pattern;
}

}  // namespace

HeadlessScreen::HeadlessScreen() : root_(MakeRoot()) {
  setenv(platform::kRootVariable, root_.c_str(), 1);
  platform::UseVirtualClock();
  platform::SetScreenSize(1024, 768);
  platform::SetIdleClockAdvance(true);
  zandrel::CreateGlobalStyleProvider();
}

HeadlessScreen::~HeadlessScreen() {
  zandrel::DeleteGlobalStyleProvider();
  platform::UseRealClock();
  unsetenv(platform::kRootVariable);
  std::error_code ignored;
  // With an error_code, file system errors are stored there instead of being thrown out of the
  // destructor.
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace uigallery

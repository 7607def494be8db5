// The world the gallery's pages run in, as on a logon screen without a
// display: a platform root of its own (a fresh temporary folder, removed
// afterwards), the virtual clock that the modal loops move on when idle, a
// 1024 x 768 screen and the module's style provider. One per process, for
// the life of a run.
#pragma once

#include <string>

#include "platformroot/TemporaryPlatformRoot.h"

namespace uigallery {

class HeadlessScreen {
 public:
  // Throws std::runtime_error when the platform root cannot be made.
  HeadlessScreen();
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  // The platform root, where a page kind seeds the accounts it lists.
  std::string Root() const { return root_.Path().string(); }

 private:
  platformroot::TemporaryPlatformRoot root_;
};

}  // namespace uigallery

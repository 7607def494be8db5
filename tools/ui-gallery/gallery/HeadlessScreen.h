// The world the gallery's pages run in, as the page tests have it: a
// platform root of its own (removed afterwards), the virtual clock that the
// modal loops move on when idle, a 1024 x 768 screen and the module's
// style provider. One per process, for the life of a run.
#pragma once

#include "support/ScopedPlatformRoot.h"

namespace uigallery {

class HeadlessScreen {
 public:
  HeadlessScreen();
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  // The platform root, where a page kind seeds the accounts it lists.
  std::string Root() const { return root_.Path(); }

 private:
  testsupport::ScopedPlatformRoot root_;
};

}  // namespace uigallery

#include "platform/mfc/module/ModuleStatics.h"

// Constant-initialised, so it is right before any constructor runs.
int& LiveStatics() {
  static int live = 0;
  return live;
}

namespace {
CountedStatic first;
}  // namespace

#include "module/ModuleStatics.h"

namespace {
CountedStatic second;
}  // namespace

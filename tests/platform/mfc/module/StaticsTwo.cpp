/*
 * Adds one more counted static from a separate translation unit.
 */
#include "platform/mfc/module/ModuleStatics.h"

namespace {
CountedStatic second;
}  // namespace

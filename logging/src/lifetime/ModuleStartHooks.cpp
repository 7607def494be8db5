/*
 * Ties the logging core's start and stop to this module's lifetime.
 */
#include "lifetime/ModuleStartHooks.h"

namespace {

const logging::ModuleStartHooks moduleStartHooks;

}  // namespace

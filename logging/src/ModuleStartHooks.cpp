/*
 * Gives this module one object of static storage duration, private to this file.
 */
#include "ModuleStartHooks.h"

namespace {

const logging::ModuleStartHooks moduleStartHooks;

}  // namespace

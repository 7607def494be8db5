/*
 * Describes a stopwatch type whose instances hold nothing beyond the NObject header, so disposal
 * just frees them.
 */
#include "NStopwatch.h"

namespace {

constinit const NType kStopwatchType = {
    .name = u"NStopwatch",
    .parentTypeOf = NObjectTypeOf,
    .instanceSize = sizeof(NObject),
    .dispose = NObjectFreeInstance,
};

}  // namespace

HNType NStopwatchTypeOf(void) { return &kStopwatchType; }

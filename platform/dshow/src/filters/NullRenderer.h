// The null renderer: takes every sample of any type and drops it.
#pragma once

#include "platform/StreamBase.h"

namespace platform::dshow {

HRESULT CreateNullRenderer(REFIID interfaceId, void** object);

}  // namespace platform::dshow

// The source filter of a capture device: one output pin (capture category,
// with IAMStreamConfig) and the device's property interfaces; while the
// graph runs, one streaming thread takes the stream's frames into samples
// and delivers them.
#pragma once

#include <memory>

#include "platform/StreamBase.h"
#include "sources/CaptureSource.h"

namespace platform::dshow::sources {

HRESULT CreateCaptureSourceFilter(std::shared_ptr<CaptureDevice> device, REFIID interfaceId,
                                  void** object);

}  // namespace platform::dshow::sources

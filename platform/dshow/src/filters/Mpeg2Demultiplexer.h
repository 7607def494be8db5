// The MPEG-2 demultiplexer stand-in: it takes a transport stream, keeps
// the output pins and packet-id maps it is given and decodes nothing, so
// that its video pin connects to no filter of raw video.
#pragma once

#include "platform/StrmIf.h"

namespace platform::dshow {

HRESULT CreateMpeg2Demultiplexer(REFIID interfaceId, void** object);

}  // namespace platform::dshow

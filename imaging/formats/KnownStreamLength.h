// The length of a stream, for the readers that refuse a header claiming
// more pixels than the file can hold before they allocate them.
#pragma once

#include <optional>

#include "NCheck.h"
#include "NStream.h"

namespace nraster {

// The length of a seekable stream; none for a stream that cannot seek,
// whose length is not known until it has been read.
inline NResult KnownStreamLength(HNStream hStream, std::optional<NLong>& length) {
  length.reset();
  // Streams show their abilities in their public fields.
  if (!reinterpret_cast<const NStreamFields*>(hStream)->canSeek) return N_OK;
  NLong value = 0;
  N_CHECK(NStreamGetLength(hStream, &value));
  length = value;
  return N_OK;
}

}  // namespace nraster

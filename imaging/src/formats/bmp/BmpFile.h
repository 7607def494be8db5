// The BMP writer as the shared entry points and format callbacks use it: in
// the image's default file mode, bottom-up.
#pragma once

#include "formats/CodecEntryPoints.h"

namespace nraster::bmp {

extern const ImageWriter<NoOptions> kFileWriter;
inline constexpr NoOptions kFileOptions{};

}  // namespace nraster::bmp

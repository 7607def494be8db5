// Writing images as BMP headers and rows.
#pragma once

#include "rasterlib/ImageLayout.h"
#include "NBinaryReaderWriter.h"
#include "formats/bmp/BmpCodec.h"
#include "formats/bmp/BmpMasks.h"
#include "formats/bmp/BmpSaveModes.h"
#include "image/ScopedBlock.h"
#include "pixels/PixelConversion.h"

namespace nraster::bmp {

// What BmpWriteHeader prepares and BmpWriteRows uses: the target layout, the
// target palette and the conversion of the image rows in writing order.
class WritePlan {
 public:
  WritePlan() = default;
  WritePlan(const WritePlan&) = delete;
  WritePlan& operator=(const WritePlan&) = delete;
  ~WritePlan() { NPixelConversionFree(conversion); }

  // Hands the palette (entries in the row format's palette entry format) to
  // the caller, who frees it with NFree; NULL when the target has none.
  void* ReleasePalette() { return palette.Release(); }

  const SaveModeLayout* layout = nullptr;
  ChannelMasks masks;
  NUInt width = 0;
  NUInt height = 0;
  NULong bytesPerRow = 0;
  ScopedBlock palette;
  NUInt paletteLength = 0;
  NPixelConversion* conversion = nullptr;
  // The row the conversion writes into.
  ScopedBlock convertedRow;
};

// Prepares writing the image in the mode with the given bytes per row (0 for
// rows padded to 4 bytes). With writeFileHeader the 14-byte file header is
// written, with writeInfoHeader the info header, masks and palette; without
// a writer nothing is written.
NResult BmpWriteHeader(const NImage& image, const BmpSaveMode& mode, NUInt bytesPerRow,
                       HNBinaryWriter hWriter, bool writeInfoHeader, bool writeFileHeader,
                       WritePlan& plan);

// Converts, packs and writes every row, bytes-per-row bytes each. The extra
// channel is written as it is with alphaAsStored, else as 255 minus it.
NResult BmpWriteRows(WritePlan& plan, HNBinaryWriter hWriter, bool alphaAsStored);

}  // namespace nraster::bmp

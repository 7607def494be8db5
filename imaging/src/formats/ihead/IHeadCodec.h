// The NIST IHead codec's core routines: one image read from a stream, one
// image written to a stream, and the check that says whether an image can
// be written.
#pragma once

#include <span>

#include "formats/CodecEntryPoints.h"

namespace nraster {

struct IHeadSaveOptions {
  // 0: uncompressed, the only form the writer makes.
  NInt compression;
};

// The options of the exports and the format callbacks.
constexpr IHeadSaveOptions kIHeadDefaultSaveOptions = {0};

// Reads one IHead file at the stream's position into a new grayscale image
// of 1, 2, 4 or 8 bits. -13 for a header that breaks the format, -6 for
// header values the reader does not support, -15 for data that ends early.
NResult IHeadReadImage(HNStream hStream, HNImage* pHImage);

// Decodes compressed pixel data (compression 6: one Huffman table, one
// predictor, coded differences) into width x height bytes, row by row.
// -13 for data that breaks the coding, -10 for a predictor outside 1 to 7.
NResult IHeadDecodeCompressed(std::span<const NByte> data, NUInt width, NUInt height, NUInt depth,
                              NByte* pixels);

// *pCanSave = 1 when the image can be written: -6 for a side above 9999999,
// unequal resolutions or no colour space, -10 for a compression other
// than 0.
NResult IHeadCheckCanSave(HNImage hImage, const IHeadSaveOptions& options, NBool* pCanSave);

// -11 for a NULL image, the check's failure, -10 when it refuses.
NResult IHeadValidateForSave(HNImage hImage, const IHeadSaveOptions& options);

// Writes the image's 8-bit gray rows, uncompressed, at the stream's position.
NResult IHeadWriteImage(HNImage hImage, const IHeadSaveOptions& options, HNStream hStream);

extern const ImageWriter<IHeadSaveOptions> kIHeadWriter;

}  // namespace nraster

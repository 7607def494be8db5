// The iris code: two fixed filters give two sign bits per strip cell, cells
// with extreme responses and their neighbours are masked, masked bits are
// replaced by pseudo-random ones seeded from the strip, and the bits are
// packed into the record's full- and half-resolution features.
#pragma once

#include "biorecords/NRecordLayouts.h"

namespace nee {

// A filter kernel: 6 rows (offsets -3..+2 from the output row) of `columns`
// weights (offsets -columns/2 .. columns/2 - 1 from the output column).
struct NeeCodeKernel {
  NInt columns;
  const float* weights;
};

inline constexpr NInt kNeeCodeKernelRows = 6;

// The 8-column kernel, whose signs fill the even code bytes, and the
// 12-column kernel, whose signs fill the odd ones and the half code.
extern const NeeCodeKernel kNeeNarrowCodeKernel;
extern const NeeCodeKernel kNeeWideCodeKernel;

// One filter over the strip: columns wrap around, rows beyond the strip add
// nothing. Cells whose |response| exceeds 3.5 standard deviations get mask
// byte 255. code receives 0xFF (positive response) or 0 at every second byte
// from code[0]; halfCode, when not NULL, the sign of each 2 x 2 block's sum
// ((height / 2) x (width / 2) bytes).
NResult NeeCodeFilter(NInt width, const NeeCodeKernel& kernel, NInt height, const NByte* strip,
                      NByte* stripMask, NByte* code, NByte* halfCode);

// Turns every non-zero byte of rows x bitsPerRow code bytes into 1 (in
// place), packs each row into bitsPerRow / 8 bytes, first byte in the most
// significant bit, and appends the feature to the record.
NResult NeePackFeature(NInt bitsPerRow, NByte* codeBytes, NInt rows, NERecord* record);

// The whole stage: both filters, the mask widened by 2, the masked bits
// drawn from the strip-seeded generator, and the two features appended.
NResult NeeEncodeStage(const NByte* strip, NByte* stripMask, NInt width, NInt height,
                       NERecord* record);

}  // namespace nee

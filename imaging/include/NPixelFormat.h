// The pixel-format word: one 32-bit value that describes the pixels of an
// image, of a conversion side or of a palette entry.
//
//   bits  0-7   colour space: 0 unspecified, 1 grayscale, 3 RGB
//   bits  8-11  extra channel: 0 none, 1 alpha, 2 premultiplied alpha
//   bits 12-15  channel count, the extra channel included
//   bits 16-19  sample type: 0 unsigned, 1 signed, 2 floating point
//   bits 20-23  base-2 logarithm of the bits per sample
//   bits 24-27  0, or n when pixels are palette indices of 2^(n-1) bits; the
//               low 24 bits then describe one palette entry
//   bit  28     each channel in a plane of its own
#pragma once

#include "NRasterDefs.h"

typedef NUInt NPixelFormat;

#define NPF_GRAY1 0x00001001u
#define NPF_GRAY8 0x00301001u
#define NPF_RGB24 0x00303003u
#define NPF_RGB32_ALPHA 0x00304103u
#define NPF_RGB32_PREMULTIPLIED 0x00304203u
#define NPF_RGB48 0x00403003u
#define NPF_RGB64_ALPHA 0x00404103u
#define NPF_RGB64_PREMULTIPLIED 0x00404203u
#define NPF_INDEXED1 0x01303003u
#define NPF_INDEXED4 0x03303003u
#define NPF_INDEXED8 0x04303003u
#define NPF_INDEXED1_ALPHA 0x01304103u
#define NPF_INDEXED4_ALPHA 0x03304103u
#define NPF_INDEXED8_ALPHA 0x04304103u
#define NPF_PLANAR_RGB24 0x10303003u

// 1 when the word describes pixels that the library can hold, else 0. Never
// fails and leaves the thread's error record alone.
NRASTER_API NBool NPixelFormatIsValid(NPixelFormat pixelFormat);

// Bits of one pixel within one plane: the index width of an indexed word, the
// sample width of a planar one, all samples of an interleaved one. The word is
// not validated.
NRASTER_API NInt NPixelFormatGetBitsPerPixelFunc(NPixelFormat pixelFormat);

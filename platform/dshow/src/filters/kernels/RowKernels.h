// Row kernels of the converters to 24-bit RGB (bytes B, G, R). Each SSE2
// kernel has a scalar twin that gives the same bytes; the SSE2 kernels do
// the whole multiples of their block and the scalar twin the rest.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

namespace platform::dshow::kernels {

// YUY2 (Y0 U Y1 V per pixel pair, BT.601 video range) to BGR; `width` is
// even.
void Yuy2ToBgrRowScalar(const BYTE* yuy2, BYTE* bgr, std::size_t width);
void Yuy2ToBgrRowSse2(const BYTE* yuy2, BYTE* bgr, std::size_t width);

// 32-bit BGRX to BGR: the fourth byte is dropped.
void BgrxToBgrRowScalar(const BYTE* bgrx, BYTE* bgr, std::size_t width);
void BgrxToBgrRowSse2(const BYTE* bgrx, BYTE* bgr, std::size_t width);

}  // namespace platform::dshow::kernels

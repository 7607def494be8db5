// What a decoded row needs before its samples are the image's: the byte
// order turned, and the predictors undone.
#pragma once

#include <span>

#include "NDefs.h"

namespace nraster::tiff {

// Reverses the bytes of each sampleSize-byte sample of the row.
void SwapSampleBytes(std::span<NByte> row, NUInt sampleSize);

// Horizontal differencing (predictor 2): adds to every sample of the row,
// in host order, the sample one pixel to its left, wrapping around.
void AddLeftSamples(std::span<NByte> row, NUInt sampleSize, NUInt samplesPerPixel);

// The floating-point predictor (predictor 3) over one whole stored row of
// `values` samples of sampleSize bytes: each byte is first added to the
// byte samplesPerPixel places to its left; then the row holds the samples'
// bytes in planes, most significant first. The first `copied` samples are
// written to destination in little-endian order.
void UndoFloatingPointPrediction(std::span<NByte> row, NUInt sampleSize, NUInt samplesPerPixel,
                                 std::size_t copied, NByte* destination);

}  // namespace nraster::tiff

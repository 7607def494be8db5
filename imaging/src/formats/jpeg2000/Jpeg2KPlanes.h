// The work on the planes of a decoded JPEG 2000 image, for each container
// of samples (8-, 16- and 32-bit words): copying a component in, stretching
// a subsampled one, turning sYCC into RGB and scaling samples from their
// precision to the container's full range.
#pragma once

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rasterlib/ImageLayout.h"

namespace nraster::jpeg2k_planes {

template <typename T>
T* Row(const NImage& image, NUInt plane, NUInt y) {
  return reinterpret_cast<T*>(RowOf(image, plane, y));
}

// The component's samples at the plane's top left, each cut to its low
// precision bits and, for a signed image, sign-extended into the container.
template <typename T>
void CopyComponent(const opj_image_comp_t& component, const NImage& image, NUInt plane,
                   bool signExtend) {
  const NUInt width = std::min(component.w, image.width);
  const NUInt height = std::min(component.h, image.height);
  const std::uint32_t mask = component.prec >= 32 ? UINT32_MAX : (1u << component.prec) - 1;
  const std::uint32_t signBit = 1u << (component.prec - 1);
  const std::uint32_t extension = signExtend ? ~mask : 0;
  for (NUInt y = 0; y < height; ++y) {
    const OPJ_INT32* source = component.data + std::size_t{y} * component.w;
    T* row = Row<T>(image, plane, y);
    for (NUInt x = 0; x < width; ++x) {
      std::uint32_t sample = static_cast<std::uint32_t>(source[x]) & mask;
      if ((sample & signBit) != 0) sample |= extension;
      row[x] = static_cast<T>(sample);
    }
  }
}

// Fills the plane from the component's samples at its top left, repeating
// each sample factor times across and each row factor times down. Works
// from the far end so that no sample is overwritten before it is used.
template <typename T>
void StretchComponent(const opj_image_comp_t& component, const NImage& image, NUInt plane) {
  const NUInt width = std::min(component.w, image.width);
  const NUInt height = std::min(component.h, image.height);
  if (width < image.width) {
    for (NUInt y = 0; y < height; ++y) {
      T* row = Row<T>(image, plane, y);
      for (NUInt x = image.width - 1; x > 0; --x)
        row[x] = row[std::min(x / component.dx, width - 1)];
    }
  }
  if (height < image.height) {
    for (NUInt y = image.height - 1; y > 0; --y) {
      std::memcpy(Row<T>(image, plane, y),
                  Row<T>(image, plane, std::min(y / component.dy, height - 1)),
                  std::size_t{image.width} * sizeof(T));
    }
  }
}

inline double ClampedRound(double value, double max) {
  return std::clamp(std::round(value), 0.0, max);
}

// Planes 0, 1 and 2 as Y, Cb and Cr of the given precisions into R, G and B
// at the precision of Y.
template <typename T>
void SyccToRgb(const NImage& image, NUInt yPrecision, NUInt cbPrecision, NUInt crPrecision) {
  const auto max = static_cast<double>((std::uint64_t{1} << yPrecision) - 1);
  const auto cbOffset = static_cast<double>(std::uint64_t{1} << (cbPrecision - 1));
  const auto crOffset = static_cast<double>(std::uint64_t{1} << (crPrecision - 1));
  for (NUInt y = 0; y < image.height; ++y) {
    T* red = Row<T>(image, 0, y);
    T* green = Row<T>(image, 1, y);
    T* blue = Row<T>(image, 2, y);
    for (NUInt x = 0; x < image.width; ++x) {
      const double luma = red[x];
      const double cb = green[x] - cbOffset;
      const double cr = blue[x] - crOffset;
      red[x] = static_cast<T>(ClampedRound(luma + 1.402 * cr, max));
      green[x] = static_cast<T>(ClampedRound(luma - 0.34413 * cb - 0.71414 * cr, max));
      blue[x] = static_cast<T>(ClampedRound(luma + 1.772 * cb, max));
    }
  }
}

// Unsigned samples of the precision onto 0 to the container's maximum,
// rounding to nearest: (sample x M + H / 2) / H.
template <typename T>
void ScaleUnsigned(const NImage& image, NUInt plane, NUInt precision) {
  const std::uint64_t from = (std::uint64_t{1} << precision) - 1;
  constexpr std::uint64_t kTo = static_cast<T>(~T{0});
  for (NUInt y = 0; y < image.height; ++y) {
    T* row = Row<T>(image, plane, y);
    for (NUInt x = 0; x < image.width; ++x)
      row[x] = static_cast<T>((row[x] * kTo + from / 2) / from);
  }
}

// Signed samples of the precision onto the container's signed range: the
// largest values meet, negative ones scale alike (rounded half away from
// zero) and stop at the container's minimum.
template <typename T>
void ScaleSigned(const NImage& image, NUInt plane, NUInt precision) {
  using Signed = std::make_signed_t<T>;
  const std::int64_t from = (std::int64_t{1} << (precision - 1)) - 1;
  constexpr std::int64_t kTo = std::numeric_limits<Signed>::max();
  constexpr std::int64_t kMin = std::numeric_limits<Signed>::min();
  for (NUInt y = 0; y < image.height; ++y) {
    T* row = Row<T>(image, plane, y);
    for (NUInt x = 0; x < image.width; ++x) {
      const std::int64_t sample = static_cast<Signed>(row[x]);
      std::int64_t scaled = 0;
      if (from == 0) {
        scaled = sample < 0 ? kMin : 0;
      } else {
        const std::int64_t product = sample * kTo;
        const std::int64_t magnitude = ((product < 0 ? -product : product) + from / 2) / from;
        scaled = std::max(product < 0 ? -magnitude : magnitude, kMin);
      }
      row[x] = static_cast<T>(static_cast<Signed>(scaled));
    }
  }
}

}  // namespace nraster::jpeg2k_planes

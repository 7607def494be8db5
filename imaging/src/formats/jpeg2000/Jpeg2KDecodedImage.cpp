/*
 * Turns the components OpenJPEG decoded into a new image. Jpeg2KImageFromDecoded first checks the
 * components and settles which one feeds each channel, then creates an image in the format
 * PixelFormatOf derives, whose sample width picks the type FillPlanes works with. FillPlanes
 * copies and stretches the planes, converts sYCC to RGB, and last scales samples to the full width
 * of their container. The checks must run first, since the later steps rely on the component count
 * and extents they establish.
 */
#include "formats/jpeg2000/Jpeg2KDecodedImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "formats/ScopedObject.h"
#include "formats/jpeg2000/Jpeg2KPlanes.h"

namespace nraster {

namespace {

// The widest sample container is 32 bits.
constexpr NUInt kMaxPrecision = 32;

std::span<const opj_image_comp_t> ComponentsOf(const opj_image_t& decoded) {
  return {decoded.comps, decoded.numcomps};
}

// The base-2 logarithm of the container of a precision: 8, 16 or 32 bits.
NUInt ContainerLog2(NUInt precision) {
  if (precision <= 8) return 3;
  return precision <= 16 ? 4 : 5;
}

// One unsigned component is enough to make the whole image unsigned. An empty list would count as
// signed, but CheckComponents turns that away before asking.
bool IsSigned(const opj_image_t& decoded) {
  const auto components = ComponentsOf(decoded);
  return std::all_of(components.begin(), components.end(),
                     [](const opj_image_comp_t& component) { return component.sgnd != 0; });
}

// sYCC maps to RGB because FillPlanes converts its planes.
NUInt ColorSpaceOf(Jp2ColourSpace colourSpace) {
  switch (colourSpace) {
    case Jp2ColourSpace::kSrgb:
    case Jp2ColourSpace::kSycc: return kColorSpaceRgb;
    case Jp2ColourSpace::kGreyscale: return kColorSpaceGray;
    default: return kColorSpaceUnspecified;
  }
}

// -6 for what the image cannot hold, -1 for a component OpenJPEG left
// without samples.
NResult CheckComponents(const opj_image_t& decoded, Jp2ColourSpace colourSpace) {
  // The per-channel arrays have kJp2MaxChannelCount entries, so this bound protects their
  // indexing.
  if (decoded.numcomps > kJp2MaxChannelCount) return nbase::Fail(N_E_NOT_SUPPORTED);
  // Besides rejecting empty images, this keeps the unsigned differences that become the width and
  // height from wrapping.
  if (decoded.numcomps == 0 || decoded.x1 <= decoded.x0 || decoded.y1 <= decoded.y0) {
    return nbase::Fail(N_E_FAILED);
  }
  for (const opj_image_comp_t& component : ComponentsOf(decoded)) {
    if (component.prec > kMaxPrecision) return nbase::Fail(N_E_NOT_SUPPORTED);
    if (component.prec == 0 || component.data == nullptr || component.w == 0 || component.h == 0 ||
        component.dx == 0 || component.dy == 0) {
      return nbase::Fail(N_E_FAILED);
    }
  }
  // The conversion to RGB takes three planes, and all-signed components are not supported for it.
  if (colourSpace == Jp2ColourSpace::kSycc && (decoded.numcomps < 3 || IsSigned(decoded))) {
    return nbase::Fail(N_E_NOT_SUPPORTED);
  }
  return N_OK;
}

// The component that fills each image channel: the channel definitions'
// order, else the codestream's.
NResult ChannelSources(const opj_image_t& decoded, const Jp2HeaderFacts& header,
                       std::array<NUInt, kJp2MaxChannelCount>& sources) {
  for (NUInt channel = 0; channel < decoded.numcomps; ++channel) {
    // Only hasChannelDefinitions is consulted, so the caller must already have dealt with
    // definitions marked unusable.
    sources[channel] = header.hasChannelDefinitions ? header.channelComponents[channel] : channel;
    // The definitions were checked against the count in the size segment; this checks them against
    // the components actually decoded.
    if (sources[channel] >= decoded.numcomps) return nbase::Fail(N_E_FAILED);
  }
  return N_OK;
}

template <typename T>
void FillPlanes(const opj_image_t& decoded, Jp2ColourSpace colourSpace,
                const std::array<NUInt, kJp2MaxChannelCount>& sources, const NImage& image) {
  const bool isSigned = FieldsOf(image).sampleType == kSampleSigned;
  std::array<NUInt, kJp2MaxChannelCount> precisions{};
  for (NUInt plane = 0; plane < decoded.numcomps; ++plane) {
    const opj_image_comp_t& component = decoded.comps[sources[plane]];
    jpeg2k_planes::CopyComponent<T>(component, image, plane, isSigned);
    jpeg2k_planes::StretchComponent<T>(component, image, plane);
    // Kept by plane, not by component: with sources 2, 1, 0 the first entry is the precision of
    // component 2.
    precisions[plane] = component.prec;
  }
  // Runs before the scaling below because the conversion is given the components' own precisions.
  // The three planes then share that of the first: 10, 8, 8 becomes 10, 10, 10, while a fourth
  // plane keeps its own.
  if (colourSpace == Jp2ColourSpace::kSycc) {
    jpeg2k_planes::SyccToRgb<T>(image, precisions[0], precisions[1], precisions[2]);
    precisions[1] = precisions[2] = precisions[0];
  }
  for (NUInt plane = 0; plane < decoded.numcomps; ++plane) {
    // Samples that already fill the container need no scaling; 12-bit ones in a 16-bit container
    // do.
    if (precisions[plane] == sizeof(T) * 8) continue;
    if (isSigned) {
      jpeg2k_planes::ScaleSigned<T>(image, plane, precisions[plane]);
    } else {
      jpeg2k_planes::ScaleUnsigned<T>(image, plane, precisions[plane]);
    }
  }
}

// RGB for sRGB and sYCC, gray for greyscale, no colour space otherwise; a
// filler channel with 2 or 4 components; signed when every component is;
// 8, 16 or 32 bits per sample, the smallest that holds every component;
// planar with several components.
NPixelFormat PixelFormatOf(const opj_image_t& decoded, Jp2ColourSpace colourSpace) {
  const auto components = ComponentsOf(decoded);
  NUInt bitsLog2 = 0;
  for (const opj_image_comp_t& component : components) {
    // Precisions 8, 8 and 12 give logarithms 3, 3 and 4, so all three channels get 16 bits.
    bitsLog2 = std::max(bitsLog2, ContainerLog2(component.prec));
  }
  const NUInt count = decoded.numcomps;
  return PixelFormatFields::Make({
      .colorSpace = ColorSpaceOf(colourSpace),
      .extraChannel = count == 2 || count == 4 ? kExtraAlpha : kExtraNone,
      .channelCount = count,
      .sampleType = IsSigned(decoded) ? kSampleSigned : kSampleUnsigned,
      .bitsPerSampleLog2 = bitsLog2,
      .isPlanar = count > 1,
  });
}

}  // namespace

NResult Jpeg2KImageFromDecoded(const opj_image_t& decoded, const Jp2HeaderFacts& header,
                               HNImage* pHImage) {
  N_CHECK(CheckComponents(decoded, header.colourSpace));
  std::array<NUInt, kJp2MaxChannelCount> sources{};
  N_CHECK(ChannelSources(decoded, header, sources));
  // The caller's handle is written only after the planes are filled, so a failure on the way
  // leaves it untouched.
  ScopedObject image;
  N_CHECK(NImageCreate(PixelFormatOf(decoded, header.colourSpace), decoded.x1 - decoded.x0,
                       decoded.y1 - decoded.y0, 0, header.horzResolution, header.vertResolution,
                       image.Out()));
  const NImage& planes = ImageOf(image.get());
  // The sample type has to match the format just created. PixelFormatOf yields 8, 16 or 32 bits,
  // so the default case is 32.
  switch (FieldsOf(planes).BitsPerSample()) {
    case 8: FillPlanes<std::uint8_t>(decoded, header.colourSpace, sources, planes); break;
    case 16: FillPlanes<std::uint16_t>(decoded, header.colourSpace, sources, planes); break;
    default: FillPlanes<std::uint32_t>(decoded, header.colourSpace, sources, planes); break;
  }
  *pHImage = image.Release();
  return N_OK;
}

}  // namespace nraster

// Decoding one PNG image into an NImage. Samples keep the file's packing;
// 16-bit samples are stored in the host's (little-endian) order.
#include <algorithm>
#include <bit>
#include <csetjmp>

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NObject.h"
#include "formats/DecodeLimit.h"
#include "formats/PixelsPerMetre.h"
#include "formats/png/PngCodec.h"
#include "formats/png/PngGlue.h"
#include "image/SizeArithmetic.h"

namespace nraster {

namespace {

// Everything the decoding builds; whatever is still held when the routine
// ends is released, so a long jump out of libpng leaks nothing.
struct PngReadState {
  PngReadState() = default;
  PngReadState(const PngReadState&) = delete;
  PngReadState& operator=(const PngReadState&) = delete;
  ~PngReadState() {
    NFree(rows);
    NObjectFree(image);
    if (png != nullptr) png_destroy_read_struct(&png, &info, nullptr);
  }

  png_structp png = nullptr;
  png_infop info = nullptr;
  png_bytepp rows = nullptr;
  HNImage image = nullptr;
  png_glue::ErrorText error;
};

NPixelFormat PixelFormatOf(int colorType, int bitDepth) {
  const auto depthLog2 = static_cast<NUInt>(std::countr_zero(static_cast<unsigned>(bitDepth)));
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
      return PixelFormatFields::Make(
          {.colorSpace = kColorSpaceGray, .channelCount = 1, .bitsPerSampleLog2 = depthLog2});
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return PixelFormatFields::Make({.colorSpace = kColorSpaceGray,
                                      .extraChannel = kExtraAlpha,
                                      .channelCount = 2,
                                      .bitsPerSampleLog2 = depthLog2});
    case PNG_COLOR_TYPE_RGB:
      return PixelFormatFields::Make(
          {.colorSpace = kColorSpaceRgb, .channelCount = 3, .bitsPerSampleLog2 = depthLog2});
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return PixelFormatFields::Make({.colorSpace = kColorSpaceRgb,
                                      .extraChannel = kExtraAlpha,
                                      .channelCount = 4,
                                      .bitsPerSampleLog2 = depthLog2});
    default:  // palette indices over 8-bit RGB entries
      return PixelFormatFields::Make({.colorSpace = kColorSpaceRgb,
                                      .channelCount = 3,
                                      .bitsPerSampleLog2 = 3,
                                      .indexField = depthLog2 + 1});
  }
}

float ResolutionOf(png_uint_32 pixelsPerMetre, int unit) {
  return unit == PNG_RESOLUTION_METER ? ResolutionFromPixelsPerMetre<double>(pixelsPerMetre) : 0.0f;
}

NResult CreateImage(PngReadState& state, png_uint_32 width, png_uint_32 height, int bitDepth,
                    int colorType) {
  png_uint_32 xPixelsPerUnit = 0;
  png_uint_32 yPixelsPerUnit = 0;
  int unit = PNG_RESOLUTION_UNKNOWN;
  png_get_pHYs(state.png, state.info, &xPixelsPerUnit, &yPixelsPerUnit, &unit);
  const float horzResolution = ResolutionOf(xPixelsPerUnit, unit);
  const float vertResolution = ResolutionOf(yPixelsPerUnit, unit);
  const NPixelFormat pixelFormat = PixelFormatOf(colorType, bitDepth);
  if (colorType != PNG_COLOR_TYPE_PALETTE) {
    N_CHECK(
        NImageCreate(pixelFormat, width, height, 0, horzResolution, vertResolution, &state.image));
    return N_OK;
  }
  png_colorp palette = nullptr;
  int paletteLength = 0;
  png_get_PLTE(state.png, state.info, &palette, &paletteLength);
  // libpng refuses a palette image without a palette and longer palettes
  // than the index width addresses; the clamp keeps the image's invariant
  // whatever libpng lets through.
  const NUInt length = std::min<NUInt>(paletteLength, 1u << bitDepth);
  N_CHECK(NImageCreateEx(pixelFormat, nullptr, nullptr, palette, length, width, height, 0,
                         horzResolution, vertResolution, &state.image));
  return N_OK;
}

// Deflate codes a run of 258 bytes in as little as two bits, so no zlib
// stream inflates to more than 1032 times its size.
constexpr CodingDensity kDeflateDensity = {1032, 1};

// The rest of the file must be able to inflate to the pixels the header
// claims; the check comes before an image of the claimed size is allocated.
NResult CheckDataCanHoldPixels(const DecodeBudget& file, png_structp png, png_infop info) {
  const NULong pixelCount =
      CheckedProduct(png_get_image_width(png, info), png_get_image_height(png, info));
  const NULong bitsPerPixel = NULong{png_get_bit_depth(png, info)} * png_get_channels(png, info);
  const NULong pixelBytes = CheckedProduct(pixelCount, bitsPerPixel) / 8;
  N_CHECK(file.CheckImage(pixelCount, pixelBytes, kDeflateDensity));
  return N_OK;
}

NResult PointRowsAtImage(PngReadState& state) {
  const NImage& image = ImageOf(state.image);
  if (png_get_rowbytes(state.png, state.info) > image.stride) return nbase::Fail(N_E_FORMAT);
  N_CHECK(png_glue::PointRowsAt(image, &state.rows));
  return N_OK;
}

// The part of the decoding that libpng may leave with a long jump: it holds
// nothing that needs destroying and keeps what it builds in the state.
NResult DecodeWithinJumpScope(PngReadState* state, const DecodeBudget* file) {
  if (setjmp(png_jmpbuf(state->png)) != 0) return png_glue::FailWithText(state->error);
  png_read_info(state->png, state->info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  if (png_get_IHDR(state->png, state->info, &width, &height, &bitDepth, &colorType, nullptr,
                   nullptr, nullptr) == 0) {
    return nbase::Fail(N_E_FAILED);
  }
  N_CHECK(CheckDataCanHoldPixels(*file, state->png, state->info));
  N_CHECK(CreateImage(*state, width, height, bitDepth, colorType));
  N_CHECK(PointRowsAtImage(*state));
  if (bitDepth == 16) png_set_swap(state->png);
  png_set_interlace_handling(state->png);
  png_read_image(state->png, state->rows);
  return N_OK;
}

}  // namespace

NResult PngReadImage(HNStream hStream, HNImage* pHImage) {
  if (hStream == nullptr || pHImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  DecodeBudget file;
  N_CHECK(DecodeBudget::OfStream(hStream, file));
  PngReadState state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.error, png_glue::ErrorExit,
                                     png_glue::IgnoreWarning);
  if (state.png == nullptr) return nbase::Fail(N_E_FAILED);
  state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) return nbase::Fail(N_E_FAILED);
  png_set_read_fn(state.png, hStream, png_glue::ReadFromStream);
  N_CHECK(DecodeWithinJumpScope(&state, &file));
  *pHImage = state.image;
  state.image = nullptr;
  return N_OK;
}

}  // namespace nraster

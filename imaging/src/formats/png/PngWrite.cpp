// Encoding one image as PNG. Images whose layout PNG cannot hold are written
// from a converted copy; the caller's image is never changed.
#include <algorithm>
#include <csetjmp>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "formats/ImageInLayout.h"
#include "formats/PixelsPerMetre.h"
#include "formats/png/PngCodec.h"
#include "formats/png/PngGlue.h"

namespace nraster {

namespace {

// Owns what the encoding allocates. It lives in PngWriteImage, outside the function that libpng
// jumps back to, so its destructor runs after a failure as well.
struct PngWriteState {
  PngWriteState() = default;
  PngWriteState(const PngWriteState&) = delete;
  PngWriteState& operator=(const PngWriteState&) = delete;
  ~PngWriteState() {
    NFree(rows);
    if (png != nullptr) png_destroy_write_struct(&png, &info);
  }

  png_structp png = nullptr;
  png_infop info = nullptr;
  png_bytepp rows = nullptr;
};

// The nearest layout PNG holds: interleaved, unsigned integer samples of at
// most 16 bits, straight alpha, and palettes of plain 8-bit RGB entries.
NPixelFormat StorageFormatOf(NPixelFormat pixelFormat) {
  const PixelFormatFields f = PixelFormatFields::Of(pixelFormat);
  // Any kind of extra channel becomes plain alpha.
  const NUInt extraChannel = f.extraChannel == kExtraNone ? kExtraNone : kExtraAlpha;
  constexpr NUInt k8Bits = 3;
  if (f.IsIndexed()) {
    // Palettes with other entries are not rewritten: the image is expanded to direct 8-bit samples
    // instead.
    if ((pixelFormat & kPaletteEntryMask) == NPF_RGB24) return pixelFormat;
    return PixelFormatFields::Make({.colorSpace = f.colorSpace,
                                    .extraChannel = extraChannel,
                                    .channelCount = f.channelCount,
                                    .sampleType = kSampleUnsigned,
                                    .bitsPerSampleLog2 = k8Bits});
  }
  constexpr NUInt k16Bits = 4;
  // The depth is a power of two: 32-bit samples (5) are cut to 16 bits (4), while 8-bit samples
  // (3) stay as they are.
  return PixelFormatFields::Make({.colorSpace = f.colorSpace,
                                  .extraChannel = extraChannel,
                                  .channelCount = f.channelCount,
                                  .sampleType = kSampleUnsigned,
                                  .bitsPerSampleLog2 = std::min(f.bitsPerSampleLog2, k16Bits)});
}

int ColorTypeOf(const PixelFormatFields& f) {
  if (f.IsIndexed()) return PNG_COLOR_TYPE_PALETTE;
  // PNG colour types are sums of mask bits: gray is 0, and RGB with alpha is 2 + 4 = 6.
  int colorType = f.colorSpace == kColorSpaceRgb ? PNG_COLOR_MASK_COLOR : 0;
  if (f.extraChannel != kExtraNone) colorType |= PNG_COLOR_MASK_ALPHA;
  return colorType;
}

void SetHeader(png_structp png, png_infop info, const NImage& image,
               const PngSaveOptions& options) {
  const PixelFormatFields f = FieldsOf(image);
  // For a palette image the PNG depth is the width of an index, not of the palette's samples.
  const int bitDepth = static_cast<int>(f.IsIndexed() ? f.IndexBits() : f.BitsPerSample());
  png_set_IHDR(png, info, image.width, image.height, bitDepth, ColorTypeOf(f),
               options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (f.IsIndexed()) {
    png_set_PLTE(png, info, static_cast<png_const_colorp>(image.palette),
                 static_cast<int>(image.paletteLength));
  }
  png_set_compression_level(png, options.compressionLevel);
  // The chunk is left out unless both resolutions are known, since it holds the two together.
  if (image.horzResolution > 0 && image.vertResolution > 0) {
    png_set_pHYs(png, info,
                 PixelsPerMetreFromResolution(image.horzResolution, kCentimetresPerInchSingle),
                 PixelsPerMetreFromResolution(image.vertResolution, kCentimetresPerInchSingle),
                 PNG_RESOLUTION_METER);
  }
}

// The part of the encoding that libpng may leave with a long jump.
NResult EncodeWithinJumpScope(PngWriteState* state, const NImage* image,
                              const PngSaveOptions* options) {
  // An error inside libpng returns here with a nonzero value. The jump skips destructors, so this
  // function must hold no local that needs one, and the setjmp must come before the libpng calls
  // that follow.
  if (setjmp(png_jmpbuf(state->png)) != 0) return nbase::Fail(N_E_FAILED);
  SetHeader(state->png, state->info, *image, *options);
  png_write_info(state->png, state->info);
  // PNG stores 16-bit samples high byte first, while the image holds them in little-endian order.
  // The swap is set after the header is written and before the first row.
  if (FieldsOf(*image).BitsPerSample() == 16) png_set_swap(state->png);
  // libpng runs all the Adam7 passes itself here when interlacing is on, which is why it needs the
  // whole row table.
  png_write_image(state->png, state->rows);
  png_write_end(state->png, state->info);
  return N_OK;
}

}  // namespace

NResult PngWriteImage(HNImage hImage, const PngSaveOptions& options, HNStream hStream) {
  if (hStream == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  // Declared before the state so that it is destroyed after it: the row table may point into this
  // copy.
  ScopedObject copy;
  const NImage* image = nullptr;
  // The result is either the caller's image or the converted copy; from here on only this pointer
  // is used.
  N_CHECK(ImageInLayout(hImage, StorageFormatOf(ImageOf(hImage).pixelFormat), 0, copy, &image));

  PngWriteState state;
  N_CHECK(png_glue::PointRowsAt(*image, &state.rows));
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_glue::ErrorExit,
                                      png_glue::IgnoreWarning);
  if (state.png == nullptr) return nbase::Fail(N_E_FAILED);
  state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) return nbase::Fail(N_E_FAILED);
  png_set_write_fn(state.png, hStream, png_glue::WriteToStream, png_glue::FlushStream);
  // The state is released on return, whether the encoding succeeded or jumped out. Bytes already
  // written to the stream are not taken back after a failure.
  return EncodeWithinJumpScope(&state, image, &options);
}

}  // namespace nraster

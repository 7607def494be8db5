// The file is built in one block, sized before anything is written: a first
// pass over each component gathers the statistics of its differences, from
// which come its Huffman table and the exact number of coded bits; a second
// pass codes the differences.
#include "formats/jpeg/LosslessJpegEncoder.h"

#include <algorithm>
#include <bit>
#include <new>
#include <string>

#include "bytes/ByteCursor.h"
#include "formats/jpeg/HuffmanCode.h"
#include "formats/jpeg/JpegBitWriter.h"
#include "formats/jpeg/JpegMarkers.h"
#include "formats/jpeg/LosslessJpegPrediction.h"
#include "formats/nistcom/NistCom.h"
#include "image/ScopedBlock.h"

namespace nraster {

namespace {

constexpr int kSampleDepth = 8;
constexpr int kMaxFactor = 4;
constexpr int kMaxPredictor = 7;
// Differences of 8-bit samples lie within +-510 and need at most 9 bits; the
// table codes categories 0 to 15.
constexpr int kCategoryCount = 16;
// The largest 9-bit value. A cache indexed by difference + 511 therefore has 1023 entries and
// covers the whole range from -510 to 510 with room to spare.
constexpr int kMaxDifference = 511;

// Segment sizes, marker included.
constexpr NULong kStartOfImageSize = 2;
// Marker 2, length 2, identifier 5, version 2, unit 1, densities 4 and thumbnail size 2.
constexpr NULong kJfifSize = 18;
constexpr NULong kScanHeaderSize = 10;
constexpr NULong kEndOfImageSize = 2;
// Ten fixed bytes and three for each component, so 13 for gray and 19 for RGB.
constexpr NULong FrameHeaderSize(int componentCount) { return 10 + 3 * NULong(componentCount); }

// A difference's category is the number of significant bits of its size.
int CategoryOf(int difference) {
  // Gives 0 for 0, 2 for -3 and 9 for 510.
  return std::bit_width(static_cast<unsigned>(difference < 0 ? -difference : difference));
}

// The Huffman code of one category followed by the difference's low bits (of
// difference - 1 when it is negative).
struct CodedDifference {
  std::uint32_t bits = 0;
  int length = 0;
};
using DifferenceCache = std::array<CodedDifference, 2 * kMaxDifference + 1>;

// What the first pass over a component leaves for the second: the table as it goes into the file,
// the same codes indexed by category, and the bit count from which the output block is sized.
struct ComponentCode {
  HuffmanTable table;
  std::array<HuffmanCode, kHuffmanMaxSymbols> codes;
  NULong codedBits = 0;
};

bool ComponentIsValid(const LosslessJpegComponent& component, const LosslessJpegImage& image,
                      int maxHorizontal, int maxVertical) {
  // Division rounded up: a width of 101 with factor 1 against a largest factor of 2 needs a plane
  // 51 samples wide.
  const auto scaled = [](NInt size, NInt factor, NInt maxFactor) {
    return static_cast<NInt>((NLong{size} * factor + maxFactor - 1) / maxFactor);
  };
  // A point transform above 7 would make the shift for the first sample's prediction, 7 -
  // pointTransform, negative.
  return component.samples != nullptr && component.predictor >= 1 &&
         component.predictor <= kMaxPredictor && component.pointTransform < kSampleDepth &&
         component.sampleWidth == scaled(image.width, component.horizontalFactor, maxHorizontal) &&
         component.sampleHeight == scaled(image.height, component.verticalFactor, maxVertical);
}

// Runs before anything else in Encode, because the later steps rely on it: the component count
// bounds the spans and arrays, and the size limit lets width and height fit their 16-bit header
// fields.
CoderStatus Validate(const LosslessJpegImage& image) {
  if (image.componentCount < 1 || image.componentCount > kLosslessJpegMaxComponents ||
      image.componentDepth != kSampleDepth || image.width < 1 || image.height < 1) {
    return CoderStatus::kInvalidArgument;
  }
  if (image.width > kLosslessJpegMaxDimension || image.height > kLosslessJpegMaxDimension) {
    return CoderStatus::kImageTooLarge;
  }
  const auto components = std::span(image.components).first(image.componentCount);
  NInt maxHorizontal = 0;
  NInt maxVertical = 0;
  // The largest factors must be known over all components before any plane size can be checked,
  // hence two loops. This one also makes sure that the divisors used by the second are at least 1.
  for (const LosslessJpegComponent& component : components) {
    if (component.horizontalFactor < 1 || component.horizontalFactor > kMaxFactor ||
        component.verticalFactor < 1 || component.verticalFactor > kMaxFactor) {
      return CoderStatus::kInvalidArgument;
    }
    maxHorizontal = std::max(maxHorizontal, component.horizontalFactor);
    maxVertical = std::max(maxVertical, component.verticalFactor);
  }
  for (const LosslessJpegComponent& component : components) {
    if (!ComponentIsValid(component, image, maxHorizontal, maxVertical)) {
      return CoderStatus::kInvalidArgument;
    }
  }
  return CoderStatus::kOk;
}

// Both passes go through this function, so the differences counted for the table are exactly those
// coded later. Changing one pass alone would break the size estimate and could ask for categories
// without a code.
template <typename Visit>
void ForEachDifference(const LosslessJpegComponent& component, Visit&& visit) {
  ForEachLosslessJpegDifference(component.samples, static_cast<std::size_t>(component.sampleWidth),
                                static_cast<std::size_t>(component.sampleHeight),
                                component.predictor, component.pointTransform, visit);
}

// The component's optimal table and the number of bits its data will take.
CoderStatus BuildComponentCode(const LosslessJpegComponent& component, ComponentCode& code) {
  // Counts by category, not by difference: the table codes just the category, and the low bits
  // follow it uncoded.
  std::array<NULong, kCategoryCount> frequencies{};
  ForEachDifference(component, [&](int difference) { ++frequencies[CategoryOf(difference)]; });
  CoderStatus status = HuffmanTableFromFrequencies(frequencies, code.table);
  if (status == CoderStatus::kOk) status = HuffmanCodesBySymbol(code.table, code.codes);
  if (status != CoderStatus::kOk) return status;
  code.codedBits = 0;
  for (int category = 0; category < kCategoryCount; ++category) {
    // Each difference takes its code and as many extra bits as its category. A category 3 seen 100
    // times with a 2-bit code adds 100 * (2 + 3) = 500 bits.
    code.codedBits += frequencies[category] * NULong(code.codes[category].length + category);
  }
  return CoderStatus::kOk;
}

// The coded form of every difference that the component's table can code.
void FillDifferenceCache(const ComponentCode& code, DifferenceCache& cache) {
  for (int difference = -kMaxDifference; difference <= kMaxDifference; ++difference) {
    const int category = CategoryOf(difference);
    const HuffmanCode& huffman = code.codes[category];
    CodedDifference& coded = cache[difference + kMaxDifference];
    // The cache is reused from component to component, so an entry without a code is cleared
    // rather than left with the previous component's bits. The second pass does not look such
    // entries up, as their category did not occur in the first.
    if (huffman.length == 0) {
      coded = {};
      continue;
    }
    // Subtracting 1 from a negative difference makes the top extra bit 0, while a positive one has
    // it 1, which is how a decoder tells the sign. In category 2, the differences -3, -2, 2 and 3
    // get the bits 00, 01, 10 and 11. Category 0 has an empty mask and no extra bits.
    const auto extra = static_cast<std::uint32_t>(difference < 0 ? difference - 1 : difference) &
                       ((1u << category) - 1);
    coded = {(std::uint32_t{huffman.word} << category) | extra, huffman.length + category};
  }
}

// The header segments are written only where they fit whole. The file
// starts with the start-of-image marker and the JFIF segment.
CoderStatus WriteFileStart(NInt resolution, nbase::ByteWriter& writer) {
  // One check covers both segments, so the results of the single puts below need no look.
  if (writer.Remaining() < kStartOfImageSize + kJfifSize) return CoderStatus::kOutputFull;
  const bool known = resolution > 0;
  // The density field holds 16 bits; larger resolutions are clamped.
  const auto density =
      static_cast<std::uint16_t>(known ? std::min(resolution, NInt{UINT16_MAX}) : 0);
  writer.PutU16(kJpegStartOfImage);
  writer.PutU16(kJpegApplication0);
  // Segment lengths leave out the marker's two bytes, here and in the headers below.
  writer.PutU16(static_cast<std::uint16_t>(kJfifSize - 2));
  // Five bytes, as the identifier includes the literal's terminating zero.
  writer.PutBytes("JFIF", 5);
  writer.PutU8(1);
  writer.PutU8(2);
  // Unit 1 means dots per inch; 0 means that the densities carry no unit.
  writer.PutU8(known ? 1 : 0);
  writer.PutU16(density);
  writer.PutU16(density);
  // A thumbnail of 0 by 0, so no thumbnail data follows.
  writer.PutU8(0);
  writer.PutU8(0);
  return CoderStatus::kOk;
}

CoderStatus WriteFrameHeader(const LosslessJpegImage& image, nbase::ByteWriter& writer) {
  if (writer.Remaining() < FrameHeaderSize(image.componentCount)) return CoderStatus::kOutputFull;
  writer.PutU16(kJpegLosslessHuffmanFrame);
  writer.PutU16(static_cast<std::uint16_t>(FrameHeaderSize(image.componentCount) - 2));
  writer.PutU8(kSampleDepth);
  // The frame header has the height before the width.
  writer.PutU16(static_cast<std::uint16_t>(image.height));
  writer.PutU16(static_cast<std::uint16_t>(image.width));
  writer.PutU8(static_cast<std::uint8_t>(image.componentCount));
  for (int i = 0; i < image.componentCount; ++i) {
    const LosslessJpegComponent& component = image.components[i];
    // The index serves as the component's identifier; WriteScanHeader has to name the same value.
    writer.PutU8(static_cast<std::uint8_t>(i));
    // Horizontal factor in the high four bits, vertical in the low four: 2 and 1 give 0x21.
    writer.PutU8(
        static_cast<std::uint8_t>(component.horizontalFactor * 16 + component.verticalFactor));
    // The quantization table selector, which lossless coding has no use for.
    writer.PutU8(0);
  }
  return CoderStatus::kOk;
}

// Writes a header for a scan of a single component, so the samples of different components are not
// interleaved. The fields that hold the spectral selection and bit positions in a DCT scan carry
// the predictor and the point transform here.
CoderStatus WriteScanHeader(int index, const LosslessJpegComponent& component,
                            nbase::ByteWriter& writer) {
  if (writer.Remaining() < kScanHeaderSize) return CoderStatus::kOutputFull;
  writer.PutU16(kJpegStartOfScan);
  writer.PutU16(static_cast<std::uint16_t>(kScanHeaderSize - 2));
  writer.PutU8(1);
  writer.PutU8(static_cast<std::uint8_t>(index));
  // The table slot goes into the high four bits, so component 2 gives 0x20. It must match the
  // identifier under which WriteComponent stores the table.
  writer.PutU8(static_cast<std::uint8_t>(index * 16));
  writer.PutU8(component.predictor);
  writer.PutU8(0);
  writer.PutU8(component.pointTransform);
  return CoderStatus::kOk;
}

// Table, scan header and coded data of one component.
CoderStatus WriteComponent(int index, const LosslessJpegComponent& component,
                           const ComponentCode& code, DifferenceCache& cache,
                           nbase::ByteWriter& writer) {
  // Table class 0 (the class that lossless scans select) and the
  // component's own slot.
  CoderStatus status =
      HuffmanTableWrite(kJpegHuffmanTable, static_cast<std::uint8_t>(index), code.table, writer);
  if (status == CoderStatus::kOk) status = WriteScanHeader(index, component, writer);
  if (status != CoderStatus::kOk) return status;
  // Has to come before the second pass, since the cache still holds the previous component's
  // codes.
  FillDifferenceCache(code, cache);
  JpegBitWriter bits(writer);
  ForEachDifference(component, [&](int difference) {
    const CodedDifference& coded = cache[difference + kMaxDifference];
    bits.Put(coded.bits, coded.length);
  });
  // Completes the last partial byte, so that the next marker starts on a byte boundary. Failure is
  // asked for once, after this, and covers the puts as well.
  bits.Flush();
  return bits.Failed() ? CoderStatus::kOutputFull : CoderStatus::kOk;
}

// Builds the NISTCOM text from the image's description. It lists the sampling factors of all
// components but a single predictor, that of the first.
CoderStatus CommentText(const LosslessJpegImage& image, NInt resolution, std::string& text) {
  std::array<int, kLosslessJpegMaxComponents> horizontal{};
  std::array<int, kLosslessJpegMaxComponents> vertical{};
  for (int i = 0; i < image.componentCount; ++i) {
    horizontal[i] = image.components[i].horizontalFactor;
    vertical[i] = image.components[i].verticalFactor;
  }
  FetList list;
  const CoderStatus status = NistComBuildJpegl(
      list, image.width, image.height, image.pixelDepth, resolution,
      std::span(horizontal).first(image.componentCount),
      std::span(vertical).first(image.componentCount), image.components[0].predictor);
  return status == CoderStatus::kOk ? FetListToText(list, text) : status;
}

CoderStatus Encode(const LosslessJpegImage& image, ScopedBlock& block, NULong& length) {
  CoderStatus status = Validate(image);
  if (status != CoderStatus::kOk) return status;
  // Any value below 1 becomes the one constant for unknown, so the comment and the JFIF segment
  // work from the same value.
  const NInt resolution = image.resolution > 0 ? image.resolution : kLosslessJpegNoResolution;
  std::string comment;
  status = CommentText(image, resolution, comment);
  if (status != CoderStatus::kOk) return status;

  const auto components = std::span(image.components).first(image.componentCount);
  std::array<ComponentCode, kLosslessJpegMaxComponents> codes;
  // The parts whose size does not depend on the samples. The comment has to be built before this
  // point because its length counts here.
  NULong size = kStartOfImageSize + kJfifSize + CommentSegmentSize(comment.size()) +
                FrameHeaderSize(image.componentCount) + kEndOfImageSize;
  // First pass. The coded size added below is an upper bound: 1000 coded bits make 125 bytes, for
  // which 250 are reserved in case every one is 0xFF and gets a stuffed zero.
  for (std::size_t i = 0; i < components.size(); ++i) {
    status = BuildComponentCode(components[i], codes[i]);
    if (status != CoderStatus::kOk) return status;
    // Stuffing can at most double the coded bytes.
    size += HuffmanTableSegmentSize(codes[i].table.ValueCount()) + kScanHeaderSize +
            2 * ((codes[i].codedBits + 7) / 8);
  }
  if (NFailed(block.Allocate(size))) return CoderStatus::kOutOfMemory;

  nbase::ByteWriter writer(block.get(), size, nbase::ByteOrder::kBigEndian);
  status = WriteFileStart(resolution, writer);
  if (status == CoderStatus::kOk) status = CommentWrite(kJpegComment, comment, writer);
  if (status == CoderStatus::kOk) status = WriteFrameHeader(image, writer);
  if (status != CoderStatus::kOk) return status;
  // One cache serves all components in turn; WriteComponent refills it for each.
  DifferenceCache cache;
  for (std::size_t i = 0; i < components.size(); ++i) {
    status = WriteComponent(static_cast<int>(i), components[i], codes[i], cache, writer);
    if (status != CoderStatus::kOk) return status;
  }
  // No room check precedes this marker, so the result of the put itself is tested.
  if (!writer.PutU16(kJpegEndOfImage)) return CoderStatus::kOutputFull;
  // The length is what was really written, which can be less than the size of the block.
  length = writer.Position();
  return CoderStatus::kOk;
}

}  // namespace

// The outputs are set only after Encode has succeeded, when Release hands the block over to the
// caller. On failure both keep their old values and the block stays with its scoped owner.
CoderStatus LosslessJpegEncodeToMemory(NByte** buffer, NSizeType* length,
                                       const LosslessJpegImage& image) noexcept {
  if (buffer == nullptr || length == nullptr) return CoderStatus::kInvalidArgument;
  ScopedBlock block;
  NULong encodedLength = 0;
  const CoderStatus status = Encode(image, block, encodedLength);
  if (status != CoderStatus::kOk) return status;
  *buffer = static_cast<NByte*>(block.Release());
  *length = static_cast<NSizeType>(encodedLength);
  return CoderStatus::kOk;
}

}  // namespace nraster

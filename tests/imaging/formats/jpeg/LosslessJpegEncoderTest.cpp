// The lossless JPEG encoder: the segments of its files, the coded data of
// small images, bit-exact decoding by the JPEG reader (gdcmjpeg8 for
// lossless frames) with every predictor, and the descriptions it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Jpeg.h"
#include "NMemory.h"
#include "imaging/formats/CodecTestSupport.h"
#include "formats/jpeg/LosslessJpegEncoder.h"
#include "support/AllocationFaults.h"

namespace {

using nraster::CoderStatus;
using nraster::LosslessJpegImage;

using Bytes = std::vector<NByte>;

// Encodes small generated images and checks the result in two ways: the file is split into its
// segments and compared with literal bytes, or it is decoded and compared sample by sample. Planes
// owns the samples, DescriptionOf turns it into the encoder's input, and Encode returns the
// finished file for SegmentsOf or ExpectDecodesTo. The description holds raw pointers into the
// planes, so a Planes object must outlive the encoding of any description made from it. The
// remaining tests change one part of a valid description, or make an allocation fail, and expect a
// status and no buffer.
struct Planes {
  int width = 0;
  int height = 0;
  std::vector<Bytes> planes;
};

// A smooth gradient with some noise, different in each plane.
Planes PhotoLike(int width, int height, int components, unsigned seed) {
  // The standard fixes this generator's sequence for a given seed, so a failing image can be made
  // again.
  std::mt19937 random(seed);
  Planes image{width, height, {}};
  for (int c = 0; c < components; ++c) {
    Bytes plane;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The noise runs from -4 to 4. The gradient wraps at 256, which puts sharp edges into the
        // plane, and the clamp keeps sums such as 255 + 4 inside a byte.
        const int value = (x * 7 + y * 3 + c * 50) % 256 + static_cast<int>(random() % 9) - 4;
        plane.push_back(static_cast<NByte>(std::clamp(value, 0, 255)));
      }
    }
    image.planes.push_back(plane);
  }
  return image;
}

// Independent random bytes, so that no predictor can guess a sample from its neighbours and the
// differences stay large.
Planes Noise(int width, int height, int components, unsigned seed) {
  std::mt19937 random(seed);
  Planes image{width, height, {}};
  for (int c = 0; c < components; ++c) {
    Bytes plane(static_cast<std::size_t>(width) * height);
    for (NByte& sample : plane) sample = static_cast<NByte>(random());
    image.planes.push_back(plane);
  }
  return image;
}

// A single plane of one value: every difference after the first sample is zero.
Planes Uniform(int width, int height, NByte value) {
  return {width, height, {Bytes(static_cast<std::size_t>(width) * height, value)}};
}

// Describes each plane as a component of the full image size. The samples are borrowed, not
// copied; a temporary Planes works as an argument just as long as the encoding happens in the same
// full expression.
LosslessJpegImage DescriptionOf(const Planes& image, int predictor = 4, int pointTransform = 0,
                                int resolution = nraster::kLosslessJpegNoResolution) {
  LosslessJpegImage description;
  description.width = image.width;
  description.height = image.height;
  description.componentCount = static_cast<NInt>(image.planes.size());
  // Bits of all components together, 24 for three; the file's comment repeats it as PIX_DEPTH.
  description.pixelDepth = 8 * description.componentCount;
  description.resolution = resolution;
  for (std::size_t c = 0; c < image.planes.size(); ++c) {
    nraster::LosslessJpegComponent& component = description.components[c];
    component.sampleWidth = image.width;
    component.sampleHeight = image.height;
    component.predictor = static_cast<NByte>(predictor);
    component.pointTransform = static_cast<NByte>(pointTransform);
    component.samples = image.planes[c].data();
  }
  return description;
}

// The encoder hands over a buffer that the caller releases with NFree, so the bytes are copied out
// first. After a failure the result is an empty file, which SegmentsOf turns into an empty list.
Bytes Encode(const LosslessJpegImage& description) {
  NByte* buffer = nullptr;
  NSizeType length = 0;
  const CoderStatus status = nraster::LosslessJpegEncodeToMemory(&buffer, &length, description);
  EXPECT_EQ(status, CoderStatus::kOk);
  if (status != CoderStatus::kOk) return {};
  Bytes file(buffer, buffer + length);
  NFree(buffer);
  return file;
}

struct Segment {
  // Both bytes of the marker, such as 0xFFC3, with the leading 0xFF kept.
  int marker = 0;
  // The bytes after the length; for a scan, followed by its coded data.
  Bytes body;
  // Filled just for scans, with the zero bytes stuffed behind each 0xFF taken out again.
  Bytes codedData;
};

// The file's segments in order, SOI and EOI included; empty when the file
// does not hold a sequence of well-formed segments.
std::vector<Segment> SegmentsOf(const Bytes& file) {
  std::vector<Segment> segments;
  std::size_t at = 0;
  while (at + 2 <= file.size()) {
    if (file[at] != 0xFF) return {};
    Segment segment{0xFF00 | file[at + 1], {}, {}};
    at += 2;
    // SOI and EOI stand alone, without a length field or a body.
    if (segment.marker != 0xFFD8 && segment.marker != 0xFFD9) {
      if (at + 2 > file.size()) return {};
      // Big-endian, and counting its own two bytes: a length of 4 means a body of 2 bytes, and
      // anything below 2 is malformed.
      const std::size_t length = file[at] << 8 | file[at + 1];
      if (length < 2 || at + length > file.size()) return {};
      segment.body.assign(file.begin() + at + 2, file.begin() + at + length);
      at += length;
    }
    if (segment.marker == 0xFFDA) {
      // Coded data runs to the next 0xFF that is not followed by 0x00.
      while (at < file.size() && !(file[at] == 0xFF && at + 1 < file.size() && file[at + 1] != 0)) {
        segment.codedData.push_back(file[at]);
        // A coded 0xFF is followed by a stuffed 0x00, so FF 00 yields one byte and moves on by
        // two. A lone 0xFF at the very end moves past the file's size, which the final comparison
        // then rejects.
        at += file[at] == 0xFF ? 2 : 1;
      }
    }
    segments.push_back(segment);
  }
  // A single byte left over, too short for a marker, also makes the file malformed.
  return at == file.size() ? segments : std::vector<Segment>{};
}

std::vector<int> MarkersOf(const std::vector<Segment>& segments) {
  std::vector<int> markers;
  for (const Segment& segment : segments) markers.push_back(segment.marker);
  return markers;
}

TEST(LosslessJpegEncoder, WritesTheSegmentsInOrder) {
  const Planes image = PhotoLike(5, 4, 3, 1);
  const std::vector<Segment> segments = SegmentsOf(Encode(DescriptionOf(image, 4, 0, 300)));
  // Each component has a table and a scan of its own, one after the other. This has to stop the
  // test on failure, because the checks below index the list.
  ASSERT_EQ(MarkersOf(segments), (std::vector<int>{0xFFD8, 0xFFE0, 0xFFFE, 0xFFC3, 0xFFC4, 0xFFDA,
                                                   0xFFC4, 0xFFDA, 0xFFC4, 0xFFDA, 0xFFD9}));
  // After the identifier and version 1.02 come unit 1, dots per inch, twice the density 0x012C =
  // 300, and a thumbnail of 0 x 0.
  EXPECT_EQ(segments[1].body,
            (Bytes{'J', 'F', 'I', 'F', 0, 1, 2, 1, 0x01, 0x2C, 0x01, 0x2C, 0, 0}));
  // The 11 in the first line is the number of lines in the text, that line included.
  EXPECT_EQ(std::string(segments[2].body.begin(), segments[2].body.end()),
            "NIST_COM 11\nPIX_WIDTH 5\nPIX_HEIGHT 4\nPIX_DEPTH 24\nPPI 300\nLOSSY 0\n"
            "NUM_COMPONENTS 3\nHV_FACTORS 1,1:1,1:1,1\nINTERLEAVE 0\nCOMPRESSION JPEGL\n"
            "JPEGL_PREDICT 4");
  // 8 bits per sample, then the height 4 before the width 5, then for each of three components its
  // identifier, the factors 1 and 1 packed as 0x11, and a quantization table of 0.
  EXPECT_EQ(segments[3].body, (Bytes{8, 0, 4, 0, 5, 3, 0, 0x11, 0, 1, 0x11, 0, 2, 0x11, 0}));
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    // Tables are segments 4, 6 and 8, the scans that use them 5, 7 and 9.
    const Segment& table = segments[4 + 2 * c];
    const Segment& scan = segments[5 + 2 * c];
    // Table class 0, the class a lossless scan selects, in the component's slot.
    EXPECT_EQ(table.body[0], c);
    // One component, its identifier, its table slot in the upper four bits (0x20 for component 2),
    // the predictor 4, a zero, and the point transform 0.
    EXPECT_EQ(scan.body, (Bytes{1, static_cast<NByte>(c), static_cast<NByte>(c << 4), 4, 0, 0}));
    EXPECT_FALSE(scan.codedData.empty());
  }
}

TEST(LosslessJpegEncoder, RecordsTheResolutionAsDensity) {
  struct Case {
    int resolution;
    Bytes unitsAndDensities;
  };
  // An unset or zero resolution gives unit 0 with zero densities; a positive one gives unit 1 and
  // the same density for both axes.
  const Case cases[] = {
      {-1, {0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0}},
      {72, {1, 0, 72, 0, 72}},
      {100000, {1, 0xFF, 0xFF, 0xFF, 0xFF}},  // clamped to the 16-bit field
  };
  const Planes image = Uniform(2, 2, 9);
  for (const Case& c : cases) {
    const std::vector<Segment> segments =
        SegmentsOf(Encode(DescriptionOf(image, 4, 0, c.resolution)));
    ASSERT_GE(segments.size(), 2u);
    // Five identifier bytes and two version bytes come first, so the unit is byte 7 and the two
    // densities are bytes 8 to 11.
    EXPECT_EQ(Bytes(segments[1].body.begin() + 7, segments[1].body.begin() + 12),
              c.unitsAndDensities)
        << c.resolution;
  }
}

TEST(LosslessJpegEncoder, UniformImageCodesAllButTheFirstDifferenceAsCategoryZero) {
  const std::vector<Segment> segments = SegmentsOf(Encode(DescriptionOf(Uniform(6, 3, 100))));
  ASSERT_EQ(segments.size(), 7u);
  // Categories 0 (17 times) and 5 (100 - 128 once): one code of 1 bit and
  // one of 2 bits.
  const Bytes& table = segments[4].body;
  // The class and slot byte, 16 counts and two symbols.
  ASSERT_EQ(table.size(), 19u);
  EXPECT_EQ(Bytes(table.begin() + 1, table.begin() + 3), (Bytes{1, 1}));
  // Symbols stand in order of code length, so the frequent category 0 has the code "0" and
  // category 5 has "10".
  EXPECT_EQ(Bytes(table.begin() + 17, table.end()), (Bytes{0, 5}));
  // "10", the low 5 bits of -29 "00011", then seventeen "0".
  EXPECT_EQ(segments[5].codedData, (Bytes{0x86, 0x00, 0x00}));
}

// The file decodes to the samples that went in, after the point transform.
void ExpectDecodesTo(const Bytes& file, const Planes& image, int pointTransform) {
  // Declared before the loading so that the image is released also when an assertion leaves this
  // function early.
  codectest::Owned decoded;
  ASSERT_EQ(
      JpegLoadImageFromMemory(file.data(), static_cast<NSizeType>(file.size()), decoded.Out()),
      N_OK);
  const NImage& decodedImage = codectest::ImageOf(decoded);
  const std::size_t components = image.planes.size();
  ASSERT_EQ(decodedImage.width, static_cast<NUInt>(image.width));
  ASSERT_EQ(decodedImage.height, static_cast<NUInt>(image.height));
  // Plane c is expected as byte c of each pixel, so the reader must not convert the colours.
  ASSERT_EQ(decodedImage.pixelFormat, components == 1 ? NPF_GRAY8 : NPF_RGB24);
  for (int y = 0; y < image.height; ++y) {
    const Bytes row = codectest::RowBytes(decodedImage, static_cast<NUInt>(y));
    for (int x = 0; x < image.width; ++x) {
      for (std::size_t c = 0; c < components; ++c) {
        const int sample = image.planes[c][static_cast<std::size_t>(y) * image.width + x];
        // Shifting down and up again clears the bits that the point transform drops: with 3, a
        // sample of 77 comes back as 72. A mismatch ends this function, not the test that called
        // it.
        ASSERT_EQ(row[x * components + c], sample >> pointTransform << pointTransform)
            << "component " << c << " at " << x << "," << y;
      }
    }
  }
}

TEST(LosslessJpegEncoder, EncodesASingleSample) {
  const Planes image = Uniform(1, 1, 200);
  const Bytes file = Encode(DescriptionOf(image));
  const std::vector<Segment> segments = SegmentsOf(file);
  // SOI, two segments for density and comment, the frame, one table, one scan and EOI.
  ASSERT_EQ(segments.size(), 7u);
  // The code "0" of category 7, then 72 in 7 bits.
  EXPECT_EQ(segments[5].codedData, (Bytes{0x48}));
  ExpectDecodesTo(file, image, 0);
}

// The first row and column follow rules of their own in lossless JPEG, so the image needs many
// rows and columns for the chosen predictor to matter. The odd size and a new seed for each
// predictor vary the data.
TEST(LosslessJpegEncoder, DecodesBitExactWithEveryPredictor) {
  for (const int components : {1, 3}) {
    for (int predictor = 1; predictor <= 7; ++predictor) {
      SCOPED_TRACE(testing::Message() << components << " components, predictor " << predictor);
      const Planes image = PhotoLike(37, 11, components, static_cast<unsigned>(predictor));
      ExpectDecodesTo(Encode(DescriptionOf(image, predictor)), image, 0);
    }
  }
}

TEST(LosslessJpegEncoder, DecodesWithAPointTransform) {
  const Planes image = PhotoLike(16, 9, 1, 3);
  // The last argument has to repeat the transform of the description, since the lost low bits are
  // gone from the decoded samples.
  ExpectDecodesTo(Encode(DescriptionOf(image, 4, 3)), image, 3);
}

TEST(LosslessJpegEncoder, EncodesNoiseThatDoesNotCompress) {
  for (const int components : {1, 3}) {
    SCOPED_TRACE(components);
    const Planes image = Noise(64, 48, components, 11);
    const Bytes file = Encode(DescriptionOf(image));
    // The file outgrows the samples, 3072 bytes per component, because a difference costs a
    // category code on top of its own bits. The encoder's output must therefore be able to grow
    // beyond the size of the input.
    EXPECT_GT(file.size(), 64u * 48 * components);
    ExpectDecodesTo(file, image, 0);
  }
}

TEST(LosslessJpegEncoder, RefusesDescriptionsItCannotCode) {
  const Planes image = Uniform(4, 4, 1);
  // Starts from a valid 4 x 4 description each time, so a case differs from it just in what its
  // change sets.
  const auto changed = [&](auto change) {
    LosslessJpegImage description = DescriptionOf(image);
    change(description);
    return description;
  };
  struct Case {
    const char* what;
    LosslessJpegImage description;
    CoderStatus status;
  };
  // The two size cases enlarge the plane together with the image; otherwise the plane would be too
  // small and the other status could come first. Just 16 samples really exist, so a refusal has to
  // come before any are read.
  const Case cases[] = {
      {"no component", changed([](auto& d) { d.componentCount = 0; }),
       CoderStatus::kInvalidArgument},
      {"five components", changed([](auto& d) { d.componentCount = 5; }),
       CoderStatus::kInvalidArgument},
      {"12-bit samples", changed([](auto& d) { d.componentDepth = 12; }),
       CoderStatus::kInvalidArgument},
      {"empty", changed([](auto& d) { d.height = 0; }), CoderStatus::kInvalidArgument},
      {"predictor 0", changed([](auto& d) { d.components[0].predictor = 0; }),
       CoderStatus::kInvalidArgument},
      {"predictor 8", changed([](auto& d) { d.components[0].predictor = 8; }),
       CoderStatus::kInvalidArgument},
      {"point transform 8", changed([](auto& d) { d.components[0].pointTransform = 8; }),
       CoderStatus::kInvalidArgument},
      {"no samples", changed([](auto& d) { d.components[0].samples = nullptr; }),
       CoderStatus::kInvalidArgument},
      {"plane too small", changed([](auto& d) { d.components[0].sampleWidth = 3; }),
       CoderStatus::kInvalidArgument},
      {"factor 5", changed([](auto& d) { d.components[0].horizontalFactor = 5; }),
       CoderStatus::kInvalidArgument},
      {"wider than the frame holds",
       changed([](auto& d) { d.width = d.components[0].sampleWidth = 65536; }),
       CoderStatus::kImageTooLarge},
      {"higher than the frame holds",
       changed([](auto& d) { d.height = d.components[0].sampleHeight = 70000; }),
       CoderStatus::kImageTooLarge},
  };
  for (const Case& c : cases) {
    NByte* buffer = nullptr;
    NSizeType length = 0;
    EXPECT_EQ(nraster::LosslessJpegEncodeToMemory(&buffer, &length, c.description), c.status)
        << c.what;
    // A refusal leaves the caller's pointer null, so there is nothing to free.
    EXPECT_EQ(buffer, nullptr) << c.what;
  }
  NSizeType length = 0;
  // Without a place to put the buffer, even a valid description is refused.
  EXPECT_EQ(nraster::LosslessJpegEncodeToMemory(nullptr, &length, DescriptionOf(image)),
            CoderStatus::kInvalidArgument);
}

TEST(LosslessJpegEncoder, SubsampledComponentsKeepTheirFactors) {
  // A full-size first plane and a second one of half the width, rounded up.
  Planes image = PhotoLike(9, 4, 1, 5);
  // Half of 9 rounded up is 5, the width that the description gives for this plane below.
  image.planes.push_back(PhotoLike(5, 4, 1, 6).planes[0]);
  LosslessJpegImage description = DescriptionOf(image);
  // The factors are relative: 2 here against the second component's 1 means twice as many samples
  // across.
  description.components[0].horizontalFactor = 2;
  description.components[1].sampleWidth = 5;
  const std::vector<Segment> segments = SegmentsOf(Encode(description));
  ASSERT_EQ(segments.size(), 9u);
  // The frame keeps the full width 9. The first component's factors pack into 0x21, horizontal 2
  // above vertical 1, and the second has 0x11.
  EXPECT_EQ(segments[3].body, (Bytes{8, 0, 4, 0, 9, 2, 0, 0x21, 0, 1, 0x11, 0}));
}

TEST(LosslessJpegEncoder, FailedAllocationHandsOutNothing) {
  const Planes image = PhotoLike(8, 8, 1, 2);
  NByte* buffer = nullptr;
  NSizeType length = 0;
  // Switched on after the planes are built and off again before the checks, so that the failure
  // falls into the encoder's call and not into the test's own work.
  testsupport::FailCoreAllocationAt(1);
  const CoderStatus status =
      nraster::LosslessJpegEncodeToMemory(&buffer, &length, DescriptionOf(image));
  testsupport::StopFailingCoreAllocations();
  EXPECT_EQ(status, CoderStatus::kOutOfMemory);
  EXPECT_EQ(buffer, nullptr);
}

}  // namespace

// The WSQ codec through its exports: the file the encoder writes, round
// trips of print-like images, small and degenerate images, the save check,
// and the decoder's handling of unusual and damaged files.
#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <tuple>

#include "NImageFormat.h"
#include "NImageOperations.h"
#include "NMemoryStream.h"
#include "imaging/formats/wsq/WsqTestSupport.h"

namespace {

using wsqtest::Bytes;
using wsqtest::Owned;
using wsqtest::Segment;

// Encodes generated images, decodes the results and compares the pictures by PSNR, where INFINITY
// stands for identical samples. Unusual and damaged files come from one encoded file: it is split
// into segments, a segment is changed, moved or removed, and the parts are joined again. A
// segment's bytes start with its two-byte marker and, where it has one, a two-byte length, so the
// offsets in these tests count from the marker. Most of the decoder tests share the file from
// RidgeFile and edit copies of its segments.
constexpr std::uint16_t kSoi = nraster::kWsqStartOfImage;
constexpr std::uint16_t kEoi = nraster::kWsqEndOfImage;
constexpr std::uint16_t kSof = nraster::kWsqStartOfFrame;
constexpr std::uint16_t kSob = nraster::kWsqStartOfBlock;
constexpr std::uint16_t kDtt = nraster::kWsqTransformTable;
constexpr std::uint16_t kDqt = nraster::kWsqQuantizationTable;
constexpr std::uint16_t kDht = nraster::kWsqHuffmanTable;
constexpr std::uint16_t kCom = nraster::kWsqComment;

// Gives the text of the first comment, skipping 4 bytes of marker and length, or an empty string
// when the file has none.
std::string CommentOf(const Bytes& file) {
  for (const Segment& segment : wsqtest::SegmentsOf(file)) {
    if (segment.marker == kCom) return std::string(segment.bytes.begin() + 4, segment.bytes.end());
  }
  return {};
}

// The file's segments with every segment of the marker taken out.
std::vector<Segment> Without(const Bytes& file, std::uint16_t marker) {
  std::vector<Segment> segments = wsqtest::SegmentsOf(file);
  std::erase_if(segments, [&](const Segment& s) { return s.marker == marker; });
  return segments;
}

// The file with its comment replaced, or dropped when `comments` is empty.
Bytes WithComments(const Bytes& file, const std::vector<std::string>& comments) {
  std::vector<Segment> segments = Without(file, kCom);
  std::vector<Segment> inserted;
  for (const std::string& text : comments) inserted.push_back(wsqtest::CommentSegment(text));
  // Position 1 is right behind the start-of-image marker, which has to stay first. The comments
  // keep the order of the list, which matters where the first one decides.
  segments.insert(segments.begin() + 1, inserted.begin(), inserted.end());
  return wsqtest::Join(segments);
}

// Gives a reference into the vector so that a segment can be edited in place. The marker must be
// present, as the search result is used unchecked, and inserting or removing segments ends the
// reference's life.
Segment& FirstOf(std::vector<Segment>& segments, std::uint16_t marker) {
  return *std::find_if(segments.begin(), segments.end(),
                       [&](const Segment& s) { return s.marker == marker; });
}

float ResolutionAfterLoad(const Bytes& file) {
  Owned image;
  EXPECT_EQ(wsqtest::Decode(file, image), N_OK);
  // Returns a value no test expects, so a failed decode cannot pass for the resolution 0 of a file
  // that records none.
  if (image.get() == nullptr) return -100;
  EXPECT_EQ(codectest::ImageOf(image).vertResolution, codectest::ImageOf(image).horzResolution);
  return codectest::ImageOf(image).horzResolution;
}

// Encodes on the first call and keeps the result, so later tests reuse the same bytes. It is
// const: tests change copies.
const Bytes& RidgeFile() {
  static const Bytes file = [] {
    const Owned image(wsqtest::RidgeImage(96, 80));
    return wsqtest::Encode(image.get(), 0.75f);
  }();
  return file;
}

TEST(WsqEncoderTest, FilesHoldTheSegmentsInOrder) {
  const Bytes& file = RidgeFile();
  ASSERT_GT(file.size(), 4u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0xFF, 0xA0, 0xFF, 0xA8}));
  EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{0xFF, 0xA1}));
  // A Huffman table comes before the first block that needs it. The third block has none in front
  // because it uses the second block's table again.
  EXPECT_EQ(wsqtest::MarkersOf(file),
            (std::vector<std::uint16_t>{kSoi, kCom, kDtt, kDqt, kSof, kDht, kSob, kDht, kSob, kSob,
                                        kEoi}));
  // The number after NIST_COM counts the lines, its own included: nine here.
  EXPECT_EQ(CommentOf(file),
            "NIST_COM 9\nPIX_WIDTH 96\nPIX_HEIGHT 80\nPIX_DEPTH 8\nPPI 500\nLOSSY 1\n"
            "COLORSPACE GRAY\nCOMPRESSION WSQ\nWSQ_BITRATE 0.750000");

  std::vector<Segment> segments = wsqtest::SegmentsOf(file);
  // Transform table: length 58, filter lengths 9 and 7, then the centre
  // tap of the low-pass filter: positive, 852698560 / 10^9.
  EXPECT_EQ(
      Bytes(FirstOf(segments, kDtt).bytes.begin() + 2, FirstOf(segments, kDtt).bytes.begin() + 12),
      (Bytes{0x00, 58, 9, 7, 0, 9, 0x32, 0xD3, 0x25, 0xC0}));
  // Quantisation table: length 389 and the bin centre 44 / 10^2.
  EXPECT_EQ(FirstOf(segments, kDqt).bytes.size(), 2u + 389u);
  EXPECT_EQ(
      Bytes(FirstOf(segments, kDqt).bytes.begin() + 4, FirstOf(segments, kDqt).bytes.begin() + 7),
      (Bytes{2, 0, 44}));
  // Frame header: length 17, black 0, white 255, height, width.
  EXPECT_EQ(
      Bytes(FirstOf(segments, kSof).bytes.begin() + 2, FirstOf(segments, kSof).bytes.begin() + 10),
      (Bytes{0, 17, 0, 255, 0, 80, 0, 96}));
  // Huffman tables 0 and 1; the blocks name 0, 1 and 1.
  std::vector<int> tables;
  std::vector<int> blockTables;
  for (const Segment& segment : segments) {
    // Byte 4 is the first after marker and length: the table's number in a Huffman segment and the
    // number of the table used in a block.
    if (segment.marker == kDht) tables.push_back(segment.bytes[4]);
    if (segment.marker == kSob) blockTables.push_back(segment.bytes[4]);
  }
  EXPECT_EQ(tables, (std::vector<int>{0, 1}));
  EXPECT_EQ(blockTables, (std::vector<int>{0, 1, 1}));
}

TEST(WsqEncoderTest, TheFrameHeaderStoresTheShiftAsAScaledNumber) {
  // Nine samples of 127 and one of 130: the mean is 127.3.
  const Owned image(
      wsqtest::GrayImage(10, 1, 500, [](NUInt x, NUInt) { return x == 9 ? 130 : 127; }));
  std::vector<Segment> segments = wsqtest::SegmentsOf(wsqtest::Encode(image.get(), 0.75f));
  const Bytes& frame = FirstOf(segments, kSof).bytes;
  // The fields before the shift take 2 + 2 + 1 + 1 + 2 + 2 = 10 bytes. The shift is a power of ten
  // and a 16-bit number: 0x31BA is 12730, and 12730 / 10^2 = 127.30.
  EXPECT_EQ(Bytes(frame.begin() + 10, frame.begin() + 13), (Bytes{2, 0x31, 0xBA}));
}

// Print-like images come back close to the original at both rates, and the
// higher rate buys a larger file and a closer image.
TEST(WsqRoundTripTest, PrintLikeImagesKeepTheirDetail) {
  struct Case {
    NUInt width;
    NUInt height;
    float bitRate;
    double minPsnr;
  };
  // The order matters: a higher rate must directly follow the lower rate for the same size,
  // because it is compared with the previous case.
  const Case cases[] = {{800, 750, 0.75f, 33.0},
                        {800, 750, 2.25f, 38.0},
                        {257, 301, 0.75f, 30.0},
                        {257, 301, 2.25f, 35.0}};
  std::size_t previousSize = 0;
  double previousPsnr = 0;
  for (const Case& c : cases) {
    const Owned source(wsqtest::RidgeImage(c.width, c.height));
    const Bytes file = wsqtest::Encode(source.get(), c.bitRate);
    Owned decoded;
    ASSERT_EQ(wsqtest::Decode(file, decoded), N_OK);
    const NImage& image = codectest::ImageOf(decoded);
    ASSERT_EQ(image.pixelFormat, NPF_GRAY8);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    // Rows are stored without padding, even at the odd width of 257.
    EXPECT_EQ(image.stride, c.width);
    EXPECT_EQ(image.horzResolution, 500.0f);
    const double psnr = wsqtest::Psnr(codectest::ImageOf(source), image);
    EXPECT_GT(psnr, c.minPsnr) << c.width << " x " << c.height << " at " << c.bitRate;
    // Picks out the 2.25 cases, whose predecessor is the same image at 0.75.
    if (c.bitRate > 1) {
      EXPECT_GT(file.size(), previousSize);
      EXPECT_GT(psnr, previousPsnr);
    }
    previousSize = file.size();
    previousPsnr = psnr;
  }
}

TEST(WsqRoundTripTest, TinyUniformAndNoiseImagesEncodeAndDecode) {
  struct Case {
    const char* name;
    // A plain handle that the loop passes to an Owned, so a case's image is used once and released
    // there.
    HNImage image;
    // Uniform images come back exactly.
    bool exact;
  };
  const Case cases[] = {
      {"1 x 1", wsqtest::GrayImage(1, 1, 500, [](NUInt, NUInt) { return 77; }), true},
      {"16 x 16", wsqtest::RidgeImage(16, 16), false},
      {"uniform", wsqtest::GrayImage(40, 30, 500, [](NUInt, NUInt) { return 200; }), true},
      {"noise", wsqtest::NoiseImage(64, 64), false},
      {"one row", wsqtest::RidgeImage(300, 1), false},
  };
  for (const Case& c : cases) {
    const Owned source(c.image);
    const Bytes file = wsqtest::Encode(source.get(), 0.75f);
    Owned decoded;
    ASSERT_EQ(wsqtest::Decode(file, decoded), N_OK) << c.name;
    const NImage& original = codectest::ImageOf(source);
    const NImage& image = codectest::ImageOf(decoded);
    ASSERT_EQ(image.width, original.width) << c.name;
    ASSERT_EQ(image.height, original.height) << c.name;
    if (c.exact) {
      EXPECT_EQ(wsqtest::Psnr(original, image), INFINITY) << c.name;
    }
  }
}

// With bins this narrow the coded blocks outgrow the raw image.
TEST(WsqRoundTripTest, ARateTheRawSizeCannotHoldFailsWithMinusOne) {
  const Owned noise(wsqtest::NoiseImage(64, 64));
  void* buffer = nullptr;
  NSizeType size = 0;
  // 100 bits per pixel is far above the 8 of the raw image, which has 64 * 64 = 4096 bytes. The
  // failure must leave the caller without a buffer to free.
  EXPECT_EQ(WsqSaveImageToMemory(noise.get(), 100.0f, &buffer, &size), N_E_FAILED);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(WsqSaveTest, TheCommentRecordsTheRoundedResolutionOrMinusOne) {
  // 499.6 is rounded to 500, not cut to 499. Resolution 0 is written as -1, whereas 0.4 rounds to
  // a written 0; both load as 0. The line break in the expected text keeps "PPI 500" from matching
  // a longer number.
  for (const auto& [resolution, ppi, loaded] : {std::tuple{500.0f, "PPI 500\n", 500.0f},
                                                {499.6f, "PPI 500\n", 500.0f},
                                                {0.0f, "PPI -1\n", 0.0f},
                                                {0.4f, "PPI 0\n", 0.0f}}) {
    // The brightest column is 19 * 9 = 171, so the ramp fits in a byte.
    const Owned image(wsqtest::GrayImage(20, 20, resolution, [](NUInt x, NUInt) { return x * 9; }));
    const Bytes file = wsqtest::Encode(image.get(), 0.75f);
    EXPECT_NE(CommentOf(file).find(ppi), std::string::npos) << resolution;
    EXPECT_EQ(ResolutionAfterLoad(file), loaded) << resolution;
  }
}

TEST(WsqSaveTest, TheCheckRefusesUnequalResolutionsLargeSidesAndBadRates) {
  HNImage unequal = nullptr;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 8, 8, 0, 500.0f, 500.5f, &unequal), N_OK);
  const Owned unequalImage(unequal);
  HNImage wide = nullptr;
  // 65536 is one more than the frame header's two-byte width can hold.
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 65536, 1, 0, 500.0f, 500.0f, &wide), N_OK);
  const Owned wideImage(wide);
  const Owned good(wsqtest::RidgeImage(16, 16));
  struct Case {
    HNImage image;
    float bitRate;
    NResult expected;
  };
  // Resolutions half a unit apart already count as unequal. A rate must be positive and finite, so
  // NaN and infinity are refused along with zero and negative values.
  const Case cases[] = {{unequal, 0.75f, N_E_NOT_SUPPORTED}, {wide, 0.75f, N_E_NOT_SUPPORTED},
                        {good.get(), 0.0f, N_E_ARGUMENT},    {good.get(), -1.0f, N_E_ARGUMENT},
                        {good.get(), NAN, N_E_ARGUMENT},     {good.get(), INFINITY, N_E_ARGUMENT}};
  for (const Case& c : cases) {
    void* buffer = nullptr;
    NSizeType size = 0;
    EXPECT_EQ(WsqSaveImageToMemory(c.image, c.bitRate, &buffer, &size), c.expected) << c.bitRate;
    EXPECT_EQ(buffer, nullptr);
    Owned stream;
    ASSERT_EQ(NMemoryStreamCreate(stream.Out()), N_OK);
    EXPECT_EQ(WsqSaveImageToStream(c.image, c.bitRate, stream.get()), c.expected) << c.bitRate;
    // The refusal has to come before the first byte is written, or the stream would be left with
    // part of a file.
    EXPECT_TRUE(codectest::WrittenBytes(stream.get()).empty());
  }
}

// Colour images are written as the WSQ of their gray conversion, and the
// format object writes at 0.75 bits per pixel.
TEST(WsqSaveTest, RgbIsSavedAsGrayAndTheFormatUsesTheDefaultRate) {
  HNImage rgb = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 40, 30, 0, 500, 500, &rgb), N_OK);
  const Owned rgbImage(rgb);
  codectest::FillPattern(codectest::ImageOf(rgbImage), 0x35);
  Owned gray;
  ASSERT_EQ(NImageCreateFromImage(NPF_GRAY8, 0, rgb, gray.Out()), N_OK);
  const Bytes fromRgb = wsqtest::Encode(rgb, 0.75f);
  EXPECT_EQ(fromRgb, wsqtest::Encode(gray.get(), 0.75f));

  HNImageFormat wsq = nullptr;
  ASSERT_EQ(NImageFormatGetWsq(&wsq), N_OK);
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  // This call has no rate parameter, so getting the same bytes as the encoding at 0.75 shows which
  // rate the format object uses.
  ASSERT_EQ(NImageFormatSaveImageToMemory(wsq, rgb, &buffer.block, &size), N_OK);
  EXPECT_EQ(codectest::BytesOf(buffer.block, size), fromRgb);
  Owned loaded;
  ASSERT_EQ(NImageFormatLoadImageFromMemory(wsq, fromRgb.data(), fromRgb.size(), loaded.Out()),
            N_OK);
  EXPECT_EQ(codectest::ImageOf(loaded).pixelFormat, NPF_GRAY8);
}

TEST(WsqDecoderTest, ResolutionComesFromTheFirstNistComment) {
  const Bytes& file = RidgeFile();
  const std::string nistcom = "NIST_COM 3\nPIX_WIDTH 96\n";
  struct Case {
    std::vector<std::string> comments;
    float resolution;
  };
  // A comment counts when it starts with the NIST_COM line, so free text is passed over even if it
  // comes first. Of two such comments the first decides, giving 750 and not 1000. The number is
  // read as far as it goes, so "600dpi" gives 600, and a missing or unreadable one gives 0.
  const Case cases[] = {
      {{}, 0.0f},
      {{"scanned by hand"}, 0.0f},
      {{"scanned by hand", nistcom + "PPI 1000"}, 1000.0f},
      {{nistcom + "PPI 750", nistcom + "PPI 1000"}, 750.0f},
      {{nistcom + "LOSSY 1"}, 0.0f},
      {{nistcom + "PPI"}, 0.0f},
      {{nistcom + "PPI 600dpi"}, 600.0f},
      {{nistcom + "PPI none"}, 0.0f},
  };
  for (const Case& c : cases) {
    // The encoder's own comment is taken out as well, otherwise its PPI 500 would answer in place
    // of the case's text.
    EXPECT_EQ(ResolutionAfterLoad(WithComments(file, c.comments)), c.resolution)
        << (c.comments.empty() ? "no comment" : c.comments.back());
  }
}

TEST(WsqDecoderTest, ABlockNamingAnUndefinedTableUsesTableZero) {
  const Bytes& file = RidgeFile();
  Owned original;
  ASSERT_EQ(wsqtest::Decode(file, original), N_OK);
  std::vector<Segment> segments = wsqtest::SegmentsOf(file);
  // The file defines tables 0 and 1, and its first block names table 0. Falling back from the
  // undefined 3 to 0 must therefore give the same image.
  FirstOf(segments, kSob).bytes[4] = 3;
  Owned redirected;
  ASSERT_EQ(wsqtest::Decode(wsqtest::Join(segments), redirected), N_OK);
  EXPECT_EQ(wsqtest::Psnr(codectest::ImageOf(original), codectest::ImageOf(redirected)), INFINITY);
}

// A quantisation table may come after a block or replace one between
// blocks; the indices of every block are dequantised with the table in
// force at the end, as if it had been the only one, before the frame.
TEST(WsqDecoderTest, TheLastQuantisationTableDequantisesEveryBlock) {
  const Bytes& file = RidgeFile();
  const auto unchanged = [](Bytes&) {};
  // Subband 0's bin width, Q_0, at marker, length, Ec, C and Eq.
  const auto subbandZeroNotCoded = [](Bytes& table) { table[8] = table[9] = 0; };
  // Every bin width's scale one power of ten smaller: ten times wider bins.
  const auto widerBins = [](Bytes& table) {
    for (std::size_t k = 0; k < 64; ++k) {
      // Table k has its scale at 7 + 6k: marker, length and bin centre take 7 bytes, and a subband
      // takes 6. A width of 44 at scale 2 is 0.44, and at scale 1 it is 4.4. A scale of 0 is left
      // alone because the byte would wrap to 255.
      NByte& scale = table[7 + 6 * k];
      if (scale > 0) --scale;
    }
  };
  // The file with its table edited, in its own place.
  const auto withTableEdited = [&](const std::function<void(Bytes&)>& edit) {
    std::vector<Segment> segments = wsqtest::SegmentsOf(file);
    edit(FirstOf(segments, kDqt).bytes);
    return wsqtest::Join(segments);
  };
  // The file with the table, edited, after its `block`th block (1-based),
  // and without the first one unless `keepTheFirst`.
  const auto withTableAfterBlock = [&](int block, bool keepTheFirst,
                                       const std::function<void(Bytes&)>& edit) {
    std::vector<Segment> segments = wsqtest::SegmentsOf(file);
    // Takes a copy, so the table survives the next step, which may replace the vector with one
    // that has no quantisation table.
    Segment table = FirstOf(segments, kDqt);
    edit(table.bytes);
    if (!keepTheFirst) segments = Without(file, kDqt);
    auto at = segments.begin();
    // Moves past segments until `block` blocks have been seen and stops just behind the last of
    // them. With block 1 that is the second Huffman table. The file has three blocks, so larger
    // numbers would run off the end.
    for (int seen = 0; seen < block; ++at) seen += at->marker == kSob;
    segments.insert(at, table);
    return wsqtest::Join(segments);
  };
  struct Case {
    const char* name;
    int block;
    bool keepTheFirst;
    std::function<void(Bytes&)> edit;
  };
  const Case cases[] = {
      {"moved after block 1", 1, false, unchanged},
      {"repeated after block 1", 1, true, unchanged},
      {"moved after block 3", 3, false, unchanged},
      {"replaced after block 1, subband 0 not coded", 1, true, subbandZeroNotCoded},
      {"replaced after block 2, wider bins", 2, true, widerBins},
      {"replaced after block 3, wider bins", 3, true, widerBins},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned expected;
    ASSERT_EQ(wsqtest::Decode(withTableEdited(c.edit), expected), N_OK);
    Owned image;
    // The late table must act on blocks read before it, so a decoder cannot dequantise as it goes;
    // it has to keep the indices until the last table is known.
    ASSERT_EQ(wsqtest::Decode(withTableAfterBlock(c.block, c.keepTheFirst, c.edit), image), N_OK);
    EXPECT_EQ(wsqtest::Psnr(codectest::ImageOf(expected), codectest::ImageOf(image)), INFINITY);
  }
  // The replacing tables do change the image, so the cases above tell which
  // table was used.
  Owned original;
  Owned edited;
  ASSERT_EQ(wsqtest::Decode(file, original), N_OK);
  ASSERT_EQ(wsqtest::Decode(withTableEdited(widerBins), edited), N_OK);
  // A finite PSNR below 60 means that the pictures really differ.
  EXPECT_LT(wsqtest::Psnr(codectest::ImageOf(original), codectest::ImageOf(edited)), 60);
  // Without any quantisation table there is nothing to reconstruct.
  Owned image;
  EXPECT_EQ(wsqtest::Decode(wsqtest::Join(Without(file, kDqt)), image), N_E_FORMAT);
}

TEST(WsqDecoderTest, FilesThatBreakTheFormatFailWithMinusThirteen) {
  const Bytes& file = RidgeFile();
  // Writes both sizes high byte first, the height at bytes 6 and 7 and the width at 8 and 9. The
  // rest of the file still fits a 96 x 80 image.
  const auto withFrame = [&](int width, int height) {
    std::vector<Segment> segments = wsqtest::SegmentsOf(file);
    Bytes& frame = FirstOf(segments, kSof).bytes;
    frame[6] = static_cast<NByte>(height >> 8);
    frame[7] = static_cast<NByte>(height);
    frame[8] = static_cast<NByte>(width >> 8);
    frame[9] = static_cast<NByte>(width);
    return wsqtest::Join(segments);
  };
  const auto withSecondTableInSlot = [&](NByte slot) {
    std::vector<Segment> segments = wsqtest::SegmentsOf(file);
    Bytes& table = FirstOf(segments, kDht).bytes;
    // A separate copy is needed because a vector must not insert a range of its own elements.
    const Bytes body(table.begin() + 4, table.end());
    table.insert(table.end(), body.begin(), body.end());
    // The appended table starts at 4 + body.size(), and its first byte is the slot number. The
    // length is then rewritten without the marker's two bytes, so the segment is consistent and
    // the slot is what gets judged.
    table[4 + body.size()] = slot;
    table[2] = static_cast<NByte>((table.size() - 2) >> 8);
    table[3] = static_cast<NByte>(table.size() - 2);
    return wsqtest::Join(segments);
  };
  // The last segment is the end marker, so the one before it is the third block.
  const std::size_t thirdBlockSize = wsqtest::SegmentsOf(file).rbegin()[1].bytes.size();
  // The cut below keeps 6 bytes of this block: marker, length, table number and one byte of data.
  // The block must be longer for the cut to take something away.
  ASSERT_GT(thirdBlockSize, 6u);
  const std::size_t thirdBlockStart = file.size() - 2 - thirdBlockSize;
  // A table of 257 symbols: two codes of 15 bits and 255 of 16.
  std::vector<Segment> tooManySymbols = wsqtest::SegmentsOf(file);
  // The length 0x0114 is 276: 2 for itself, 1 for the slot, 16 for the counts by code length and
  // 257 for the symbols. That is one symbol more than a byte has values.
  Segment table{kDht, {0xFF, 0xA6, 0x01, 0x14, 0x00}};
  table.bytes.resize(table.bytes.size() + 16);
  table.bytes[5 + 14] = 2;
  table.bytes[5 + 15] = 255;
  table.bytes.insert(table.bytes.end(), 257, 7);
  tooManySymbols.insert(tooManySymbols.begin() + 2, table);

  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"start of image only", {0xFF, 0xA0}},
      {"another format", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}},
      {"no transform table", wsqtest::Join(Without(file, kDtt))},
      {"no quantisation table", wsqtest::Join(Without(file, kDqt))},
      {"no Huffman table", wsqtest::Join(Without(file, kDht))},
      {"cut in the third block", Bytes(file.begin(), file.begin() + thirdBlockStart + 6)},
      {"no end of image", Bytes(file.begin(), file.end() - 2)},
      {"width 0", withFrame(0, 80)},
      {"height 0", withFrame(96, 0)},
      {"65535 x 65535 from a few bytes", withFrame(0xFFFF, 0xFFFF)},
      {"a second table replacing one", withSecondTableInSlot(0)},
      {"a table slot above 7", withSecondTableInSlot(8)},
      {"a table of 257 symbols", wsqtest::Join(tooManySymbols)},
  };
  for (const Case& c : cases) {
    Owned image;
    EXPECT_EQ(wsqtest::Decode(c.bytes, image), N_E_FORMAT) << c.name;
    EXPECT_EQ(image.get(), nullptr) << c.name;
  }
  // The same segment with its second table in a free slot is fine.
  Owned image;
  // Shows that the two slot cases fail because of the slot number and not because a segment holds
  // two tables.
  EXPECT_EQ(wsqtest::Decode(withSecondTableInSlot(5), image), N_OK);
}

// A frame smaller than the data fills its coefficients early; the data
// after them is not read.
TEST(WsqDecoderTest, DataBeyondAFullCoefficientBufferIsIgnored) {
  std::vector<Segment> segments = wsqtest::SegmentsOf(RidgeFile());
  Bytes& frame = FirstOf(segments, kSof).bytes;
  // Only the low bytes need changing: 80 and 96 fit in one byte, so the high bytes are already 0.
  frame[7] = 12;
  frame[9] = 10;
  Segment& lastBlock = segments[segments.size() - 2];
  // Cutting the last block in half would break the decoding if it were read. The load succeeds
  // because the 10 x 12 coefficients are full before that point.
  lastBlock.bytes.resize(lastBlock.bytes.size() / 2);
  Owned image;
  ASSERT_EQ(wsqtest::Decode(wsqtest::Join(segments), image), N_OK);
  EXPECT_EQ(codectest::ImageOf(image).width, 10u);
  EXPECT_EQ(codectest::ImageOf(image).height, 12u);
}

// The stream is read whole: a memory stream from its start whatever its
// position, another stream from its position to its end.
TEST(WsqDecoderTest, StreamsAreReadWhole) {
  const Bytes& file = RidgeFile();
  Owned memory;
  ASSERT_EQ(NMemoryStreamCreate(memory.Out()), N_OK);
  ASSERT_EQ(NStreamWrite(memory.get(), file.data(), file.size()), N_OK);
  // Position 100 is well past the start-of-image marker, so a load that began there would not find
  // a WSQ file.
  ASSERT_EQ(NStreamSetPosition(memory.get(), 100), N_OK);
  Owned image;
  ASSERT_EQ(WsqLoadImageFromStream(memory.get(), image.Out()), N_OK);
  EXPECT_EQ(codectest::ImageOf(image).width, 96u);
}

TEST(WsqDecoderTest, DecodesOnSeveralThreadsAgree) {
  // The file and the expected image are made before the threads start, which then only read them.
  const Bytes& file = RidgeFile();
  Owned expected;
  ASSERT_EQ(wsqtest::Decode(file, expected), N_OK);
  std::vector<double> psnrs(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < psnrs.size(); ++i) {
    // The index is captured by value because the loop changes it while threads run. A thread
    // writes to its own element, so no lock is needed, and one that never decodes leaves the
    // initial 0 there.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) {
        HNImage image = nullptr;
        if (WsqLoadImageFromMemory(file.data(), file.size(), &image) != N_OK) return;
        const Owned decoded(image);
        psnrs[i] = wsqtest::Psnr(codectest::ImageOf(expected), codectest::ImageOf(decoded));
      }
    });
  }
  // The results may be read only after the threads have ended, and a joinable thread must not be
  // destroyed.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(psnrs, std::vector<double>(psnrs.size(), INFINITY));
}

}  // namespace

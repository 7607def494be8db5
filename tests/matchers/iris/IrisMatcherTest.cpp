// The iris record and template matchers: the self-match oracles, rotations
// within and beyond the range, codes of chance, a coarse result built by
// hand, the older encoder's records, codes of another geometry, and the
// fusion of a template's irises.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "matchers/MatcherTestSupport.h"

namespace {

using namespace matchertest;

constexpr NInt kSelfMatch = 3235;
constexpr NInt kSelfMatchWithoutNormalisation = 1774;

struct IrisCodes {
  Bytes full;
  Bytes small;
};

struct IrisCodeShapeForTest {
  int rows;
  int rowBytes;
};

IrisCodes RandomCodes(std::mt19937& random) {
  IrisCodes codes{Bytes(64 * 32), Bytes(16 * 16)};
  for (Bytes* code : {&codes.full, &codes.small}) {
    for (uint8_t& byte : *code) byte = static_cast<uint8_t>(random());
  }
  return codes;
}

// Every row rotated circularly by `bits` bits towards its first byte (a
// negative count the other way), bits running around a row from the most
// significant bit of its first byte.
Bytes RotateRows(const Bytes& code, int rowBytes, int bits) {
  const int rowBits = 8 * rowBytes;
  Bytes rotated(code.size(), 0);
  const auto bitAt = [&](int row, int i) {
    return (code[row * rowBytes + i / 8] >> (7 - i % 8)) & 1;
  };
  for (int row = 0; row < static_cast<int>(code.size()) / rowBytes; ++row) {
    for (int i = 0; i < rowBits; ++i) {
      const int source = ((i + bits) % rowBits + rowBits) % rowBits;
      rotated[row * rowBytes + i / 8] |= static_cast<uint8_t>(bitAt(row, source) << (7 - i % 8));
    }
  }
  return rotated;
}

// The same iris turned: a small-code bit spans four full-code bits.
IrisCodes Turned(const IrisCodes& codes, int smallBits) {
  return {RotateRows(codes.full, 64, 4 * smallBits), RotateRows(codes.small, 16, smallBits)};
}

Bytes Record(const IrisCodes& codes, NInt position = 1, uint16_t productType = 0) {
  return IrisRecord(codes.full, codes.small, position, productType);
}

NInt RecordScore(HNObject hMatcher, const Bytes& probe, const Bytes& gallery) {
  NInt score = -1;
  EXPECT_EQ(NemVerify(hMatcher, probe.data(), static_cast<NSizeType>(probe.size()), gallery.data(),
                      static_cast<NSizeType>(gallery.size()), nullptr, &score),
            N_OK);
  return score;
}

NInt TemplateScore(HNObject hMatcher, const Bytes& probe, const Bytes& gallery,
                   NesmDetails* pDetails = nullptr) {
  NInt score = -1;
  NesmMatchDetails* details = nullptr;
  EXPECT_EQ(NesmVerify(hMatcher, probe.data(), static_cast<NSizeType>(probe.size()), gallery.data(),
                       static_cast<NSizeType>(gallery.size()),
                       pDetails != nullptr ? &details : nullptr, &score),
            N_OK);
  if (pDetails != nullptr) pDetails->reset(details);
  return score;
}

const NInt kSpeeds[] = {N_MATCHING_SPEED_LOW, N_MATCHING_SPEED_MEDIUM, N_MATCHING_SPEED_HIGH};

// Every compared column agrees fully at every speed: the coarse result
// 12 x 64^2 passes every coarse bar and the fine result is 12 x 512^2.
TEST(IrisMatcher, ARecordAgainstItselfScoresTheOracles) {
  std::mt19937 random(3235);
  const Bytes record = Record(RandomCodes(random));
  for (const NInt speed : kSpeeds) {
    for (const NBool normalised : {NTrue, NFalse}) {
      SCOPED_TRACE("speed " + std::to_string(speed) + ", normalised " + std::to_string(normalised));
      const Object matcher = NewMatcher(NemCreate);
      SetParameter(matcher.get(), NEM_PARAMETER_MATCHING_SPEED, speed);
      SetParameter(matcher.get(), NEM_PARAMETER_NORMALIZATION_USE, normalised);
      EXPECT_EQ(RecordScore(matcher.get(), record, record),
                normalised ? kSelfMatch : kSelfMatchWithoutNormalisation);
    }
  }
}

// The coarse stage tries the small-code rotations -(H - 1) to H - 1, with
// H half the MaximalRotation; the fine stage finds the full-code rotation
// among the five around the coarse winner. An iris turned further than the
// range compares as chance.
TEST(IrisMatcher, AGalleryTurnedWithinTheRangeScoresLikeTheSelfMatch) {
  std::mt19937 random(1774);
  const IrisCodes probeCodes = RandomCodes(random);
  const Bytes probe = Record(probeCodes);
  // 128 is kept as 126: H = 63, the largest.
  for (const NByte maximalRotation : {NByte{2}, NByte{4}, NByte{10}, NByte{40}, NByte{128}}) {
    const int halfRange = maximalRotation / 2 - (maximalRotation == 128 ? 1 : 0);
    for (const NInt speed : kSpeeds) {
      const Object matcher = NewMatcher(NemCreate);
      SetParameter(matcher.get(), NEM_PARAMETER_MAXIMAL_ROTATION, maximalRotation);
      SetParameter(matcher.get(), NEM_PARAMETER_MATCHING_SPEED, speed);
      for (const int turn : {-(halfRange + 1), -(halfRange - 1), -1, 0, 1, halfRange / 2,
                             halfRange - 1, halfRange, halfRange + 1}) {
        SCOPED_TRACE("H " + std::to_string(halfRange) + ", speed " + std::to_string(speed) +
                     ", turned " + std::to_string(turn));
        const bool within = std::abs(turn) <= halfRange - 1;
        EXPECT_EQ(RecordScore(matcher.get(), probe, Record(Turned(probeCodes, turn))),
                  within ? kSelfMatch : 0);
      }
    }
  }
}

TEST(IrisMatcher, CodesOfChanceScoreZero) {
  std::mt19937 random(48);
  for (const NInt speed : kSpeeds) {
    const Object matcher = NewMatcher(NemCreate);
    SetParameter(matcher.get(), NEM_PARAMETER_MATCHING_SPEED, speed);
    for (int pair = 0; pair < 20; ++pair) {
      EXPECT_EQ(
          RecordScore(matcher.get(), Record(RandomCodes(random)), Record(RandomCodes(random))), 0)
          << "speed " << speed << ", pair " << pair;
    }
  }
}

// An iris whose rows change little outward: every row is one row of chance
// with one bit of every column flipped at random. Seen one row further
// out, gallery row k + 1 is probe row k.
struct RadiallyShifted {
  IrisCodes probe;
  IrisCodes gallery;
};

Bytes SlowlyChangingRows(const IrisCodeShapeForTest& shape, std::mt19937& random) {
  Bytes base(shape.rowBytes);
  for (uint8_t& byte : base) byte = static_cast<uint8_t>(random());
  Bytes code;
  const int columnBits = 8 * shape.rowBytes / 16;
  for (int row = 0; row < shape.rows; ++row) {
    Bytes bytes = base;
    for (int column = 0; column < 16; ++column) {
      const int bit = column * columnBits + static_cast<int>(random() % columnBits);
      bytes[bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
    code.insert(code.end(), bytes.begin(), bytes.end());
  }
  return code;
}

Bytes OneRowFurtherOut(const Bytes& code, int rowBytes, std::mt19937& random) {
  Bytes shifted(code.size());
  for (int i = 0; i < rowBytes; ++i) shifted[i] = static_cast<uint8_t>(random());
  std::copy(code.begin(), code.end() - rowBytes, shifted.begin() + rowBytes);
  return shifted;
}

RadiallyShifted RadiallyShiftedIris(std::mt19937& random) {
  IrisCodes probe{SlowlyChangingRows({32, 64}, random), SlowlyChangingRows({16, 16}, random)};
  IrisCodes gallery{OneRowFurtherOut(probe.full, 64, random),
                    OneRowFurtherOut(probe.small, 16, random)};
  return {probe, gallery};
}

NInt ScoreAtSpeed(NInt speed, const RadiallyShifted& codes) {
  const Object matcher = NewMatcher(NemCreate);
  SetParameter(matcher.get(), NEM_PARAMETER_MATCHING_SPEED, speed);
  return RecordScore(matcher.get(), Record(codes.probe), Record(codes.gallery));
}

// Compared one row apart, every column of the full code agrees in 31 rows,
// 992 bits plus 8 for the unpaired row: 12 x (1000 - 512)^2 = 2857728,
// which scores 2856. The Low speed's radial paths find that offset in the
// coarse stage. When rows change little outward, rows compared aligned
// agree well enough for the refinement, which finds it at Medium too; High
// does neither and scores less. Rows of chance agree aligned no better than
// chance, and only the paths find them.
TEST(IrisMatcher, ARadiallyShiftedGalleryIsFoundByThePathsOrTheRefinement) {
  constexpr NInt kShiftedMatch = 2856;
  std::mt19937 random(2856);
  for (int iris = 0; iris < 5; ++iris) {
    SCOPED_TRACE("iris " + std::to_string(iris));
    const RadiallyShifted slowlyChanging = RadiallyShiftedIris(random);
    EXPECT_EQ(ScoreAtSpeed(N_MATCHING_SPEED_LOW, slowlyChanging), kShiftedMatch);
    EXPECT_EQ(ScoreAtSpeed(N_MATCHING_SPEED_MEDIUM, slowlyChanging), kShiftedMatch);
    const NInt high = ScoreAtSpeed(N_MATCHING_SPEED_HIGH, slowlyChanging);
    EXPECT_GT(high, 0);
    EXPECT_LT(high, kShiftedMatch);

    const IrisCodes chance = RandomCodes(random);
    const RadiallyShifted ofChance = {
        chance,
        {OneRowFurtherOut(chance.full, 64, random), OneRowFurtherOut(chance.small, 16, random)}};
    EXPECT_EQ(ScoreAtSpeed(N_MATCHING_SPEED_LOW, ofChance), kShiftedMatch);
    EXPECT_EQ(ScoreAtSpeed(N_MATCHING_SPEED_MEDIUM, ofChance), 0);
    EXPECT_EQ(ScoreAtSpeed(N_MATCHING_SPEED_HIGH, ofChance), 0);
  }
}

// A probe of zero bits against a gallery whose column 6 has 68 zero bits
// (rows 0 to 7, and half of row 8) and whose other compared columns have
// none. Rows aligned, the column scores (68 - 64)^2 = 16 at every rotation:
// without normalisation trunc(sqrt(64 x 16) + 0.5) = 32. The radial path
// of the Low speed finds more with probe row k + 1 on gallery row k: 15
// rows with 68 zero bits, plus 4 for the unpaired row, (72 - 64)^2 = 64,
// which scores 64.
TEST(IrisMatcher, CoarseResultsScoreWithoutTheFineStage) {
  IrisCodes probe{Bytes(64 * 32, 0), Bytes(16 * 16, 0)};
  IrisCodes gallery{Bytes(64 * 32, 0xFF), Bytes(16 * 16, 0xFF)};
  for (int row = 0; row < 8; ++row) gallery.small[row * 16 + 6] = 0x00;
  gallery.small[8 * 16 + 6] = 0x0F;
  struct Case {
    NInt speed;
    NBool normalised;
    NInt threshold;
    NInt score;
  };
  const Case cases[] = {
      {N_MATCHING_SPEED_MEDIUM, NFalse, 0, 32},
      {N_MATCHING_SPEED_MEDIUM, NFalse, 48, 0},
      {N_MATCHING_SPEED_MEDIUM, NFalse, 32, 32},
      {N_MATCHING_SPEED_LOW, NFalse, 0, 64},
      // The normalised score of such a small result is negative.
      {N_MATCHING_SPEED_LOW, NTrue, 0, 0},
  };
  for (const Case& c : cases) {
    const Object matcher = NewMatcher(NemCreate);
    SetParameter(matcher.get(), NEM_PARAMETER_MATCHING_SPEED, c.speed);
    SetParameter(matcher.get(), NEM_PARAMETER_NORMALIZATION_USE, c.normalised);
    SetParameter(matcher.get(), NEM_PARAMETER_MATCHING_THRESHOLD, c.threshold);
    EXPECT_EQ(RecordScore(matcher.get(), Record(probe), Record(gallery)), c.score)
        << "speed " << c.speed << ", threshold " << c.threshold;
  }
}

// The high byte of the product type tells the encoder; 0 is the Irivo 2.0
// encoder, whose records meet the current encoder's only when allowed.
TEST(IrisMatcher, RecordsOfTheOlderEncoderAreComparedOnlyWhenAllowed) {
  std::mt19937 random(20);
  const IrisCodes codes = RandomCodes(random);
  struct Case {
    uint16_t probeType;
    uint16_t galleryType;
    NBool allowed;
    bool refused;
  };
  const Case cases[] = {
      {0x0100, 0x0000, NFalse, true},  {0x0000, 0x0207, NFalse, true},
      {0x0100, 0x0000, NTrue, false},  {0x0000, 0x0000, NFalse, false},
      {0x0100, 0x0200, NFalse, false}, {0x0105, 0x01FF, NFalse, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.probeType) + " against " + std::to_string(c.galleryType));
    const Object matcher = NewMatcher(NemCreate);
    SetParameter(matcher.get(), NEM_PARAMETER_MATCH_WITH_IRIVO20_RECORDS, c.allowed);
    const Bytes probe = Record(codes, 1, c.probeType);
    const Bytes gallery = Record(codes, 1, c.galleryType);
    ASSERT_EQ(NemIdentifyStart(matcher.get(), probe.data(), static_cast<NSizeType>(probe.size()),
                               nullptr),
              N_OK);
    NInt score = -1;
    const NResult result = NemIdentifyNext(matcher.get(), gallery.data(),
                                           static_cast<NSizeType>(gallery.size()), nullptr, &score);
    if (c.refused) {
      EXPECT_EQ(result, N_E_FAILED);
      EXPECT_EQ(testsupport::LastMessage(),
                u"Cannot match with template which was generated by Irivo 2.0");
      EXPECT_EQ(score, -1);
    } else {
      EXPECT_EQ(result, N_OK);
      EXPECT_EQ(score, kSelfMatch);
    }
    EXPECT_EQ(NemIdentifyEnd(matcher.get()), N_OK);
  }
}

// The comparisons and the matcher's code buffers are made for codes of 32
// rows of 64 bytes and 16 rows of 16 bytes; records with other codes are
// refused as probe and as gallery, and the identification keeps running.
TEST(IrisMatcher, CodesOfAnotherGeometryAreRefused) {
  std::mt19937 random(13);
  const IrisCodes codes = RandomCodes(random);
  const Bytes good = Record(codes);
  const std::vector<Bytes> others = {
      IrisRecordWith({{64, 33, Bytes(64 * 33, 1)}, {16, 16, codes.small}}),
      IrisRecordWith({{64, 32, codes.full}, {32, 8, Bytes(256, 1)}}),
      IrisRecordWith({{64, 32, codes.full}}),
  };
  const Object matcher = NewMatcher(NemCreate);
  for (const Bytes& other : others) {
    EXPECT_EQ(NemIdentifyStart(matcher.get(), other.data(), static_cast<NSizeType>(other.size()),
                               nullptr),
              N_E_FORMAT);
    ASSERT_EQ(
        NemIdentifyStart(matcher.get(), good.data(), static_cast<NSizeType>(good.size()), nullptr),
        N_OK);
    NInt score = -1;
    EXPECT_EQ(NemIdentifyNext(matcher.get(), other.data(), static_cast<NSizeType>(other.size()),
                              nullptr, &score),
              N_E_FORMAT);
    EXPECT_EQ(score, -1);
    EXPECT_EQ(NemIdentifyNext(matcher.get(), good.data(), static_cast<NSizeType>(good.size()),
                              nullptr, &score),
              N_OK);
    EXPECT_EQ(score, kSelfMatch);
    EXPECT_EQ(NemIdentifyEnd(matcher.get()), N_OK);
  }
}

TEST(IrisMatcher, DetailsHoldTheScore) {
  std::mt19937 random(1);
  const Bytes record = Record(RandomCodes(random));
  const Object matcher = NewMatcher(NemCreate);
  NemMatchDetails* details = nullptr;
  NInt score = -1;
  ASSERT_EQ(NemVerify(matcher.get(), record.data(), static_cast<NSizeType>(record.size()),
                      record.data(), static_cast<NSizeType>(record.size()), &details, &score),
            N_OK);
  const NemDetails owner(details);
  EXPECT_EQ(details->Score, kSelfMatch);
  EXPECT_EQ(score, kSelfMatch);
}

// Two irises of one eye each (positions 1 and 2) against a gallery: each
// probe iris takes its best score among the gallery irises of its eye, and
// the total is fused with 1000 for one iris and 1550 for more.
TEST(IrisTemplateMatcher, FusesTheBestScoreOfEachProbeIris) {
  std::mt19937 random(1550);
  const IrisCodes left = RandomCodes(random);
  const IrisCodes right = RandomCodes(random);
  const Bytes probe = IrisTemplate({Record(left, 1), Record(right, 2)});
  // (1550 x 3235 + 1000) x 2 / 4000 and (1550 x 6470 + 1000) x 2 / 4000
  constexpr NInt kOneOfTwo = 2507;
  constexpr NInt kTwoOfTwo = 5014;
  struct Case {
    const char* name;
    std::vector<Bytes> gallery;
    NInt score;
  };
  const Case cases[] = {
      {"one iris of the first eye", {Record(left, 1)}, kOneOfTwo},
      {"one iris of an unknown eye", {Record(left, 0)}, kOneOfTwo},
      {"the first iris as the other eye", {Record(left, 2)}, 0},
      {"both irises, the other order", {Record(right, 2), Record(left, 1)}, kTwoOfTwo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Object matcher = NewMatcher(NesmCreate);
    EXPECT_EQ(TemplateScore(matcher.get(), probe, IrisTemplate(c.gallery)), c.score);
  }
}

TEST(IrisTemplateMatcher, DetailsNameTheBestGalleryIrisOfEachProbeIris) {
  std::mt19937 random(2507);
  const IrisCodes left = RandomCodes(random);
  const IrisCodes right = RandomCodes(random);
  const Object matcher = NewMatcher(NesmCreate);
  NesmDetails details;
  EXPECT_EQ(TemplateScore(matcher.get(), IrisTemplate({Record(left, 1), Record(right, 2)}),
                          IrisTemplate({Record(right, 1), Record(left, 1)}), &details),
            2507);
  ASSERT_EQ(details->Count, 2);
  EXPECT_EQ(details->Score, 2507);
  EXPECT_EQ(details->Items[0].Score, kSelfMatch);
  EXPECT_EQ(details->Items[0].GalleryIndex, 1);
  ASSERT_NE(details->Items[0].Details, nullptr);
  EXPECT_EQ(details->Items[0].Details->Score, kSelfMatch);
  // The second iris is of the other eye than every gallery iris.
  EXPECT_EQ(details->Items[1].Score, 0);
  EXPECT_EQ(details->Items[1].GalleryIndex, -1);
  EXPECT_EQ(details->Items[1].Details->Score, 0);
}

// Once MinMatchedIrisCount irises are compared, a fused score of those so
// far below MinMatchedIrisCountThreshold ends the comparison at 0.
TEST(IrisTemplateMatcher, AWeakStartEndsTheComparisonOnceEnoughIrisesAreCompared) {
  std::mt19937 random(24);
  const IrisCodes unmatched = RandomCodes(random);
  const IrisCodes matched = RandomCodes(random);
  const Bytes probe = IrisTemplate({Record(unmatched, 1), Record(matched, 2)});
  const Bytes gallery = IrisTemplate({Record(matched, 2)});
  struct Case {
    NInt minCount;
    NInt countThreshold;
    NInt score;
  };
  const Case cases[] = {{255, 24, 2507}, {1, 24, 0}, {1, 0, 2507}, {2, 24, 2507}, {2, 2508, 0}};
  for (const Case& c : cases) {
    const Object matcher = NewMatcher(NesmCreate);
    SetParameter(matcher.get(), NESM_PARAMETER_MIN_MATCHED_IRIS_COUNT, c.minCount);
    SetParameter(matcher.get(), NESM_PARAMETER_MIN_MATCHED_IRIS_COUNT_THRESHOLD, c.countThreshold);
    EXPECT_EQ(TemplateScore(matcher.get(), probe, gallery), c.score)
        << c.minCount << " irises, threshold " << c.countThreshold;
  }
}

// A stored record is a template of one; the record matcher's parameters
// reach the template matcher's irises through part 1.
TEST(IrisTemplateMatcher, TakesASingleRecordAndItsRecordMatchersParameters) {
  std::mt19937 random(31);
  const Bytes record = Record(RandomCodes(random));
  const Object matcher = NewMatcher(NesmCreate);
  EXPECT_EQ(TemplateScore(matcher.get(), record, IrisTemplate({record})), kSelfMatch);
  const NBool off = NFalse;
  ASSERT_EQ(NObjectSetParameterWithPartW(matcher.get(), N_TEMPLATE_MATCHER_PART_RECORD_MATCHER,
                                         NEM_PARAMETER_NORMALIZATION_USE, &off),
            N_OK);
  EXPECT_EQ(TemplateScore(matcher.get(), record, IrisTemplate({record})),
            kSelfMatchWithoutNormalisation);
}

}  // namespace

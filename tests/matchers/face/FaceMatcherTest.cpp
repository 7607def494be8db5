// The face record and template matchers on records of the face extractor's
// size, 2268 bytes (18144 bits) per subrecord: the normalised score, the
// early-stop gate, the correction by subrecord counts, the degenerate
// records and anchors, and the best record pair of two templates.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "matchers/MatcherTestSupport.h"

namespace {

using namespace matchertest;

constexpr NInt kSubrecordSize = 2268;
constexpr double kBits = 8.0 * kSubrecordSize;

Bytes RandomVector(std::mt19937& random, NInt size = kSubrecordSize) {
  Bytes vector(static_cast<std::size_t>(size));
  for (uint8_t& byte : vector) byte = static_cast<uint8_t>(random());
  return vector;
}

// A vector that agrees with `vector` in exactly `equalBits` bits.
Bytes WithEqualBits(const Bytes& vector, int equalBits) {
  Bytes other = vector;
  const int flipped = 8 * static_cast<int>(vector.size()) - equalBits;
  for (int bit = 0; bit < flipped; ++bit) other[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
  return other;
}

Bytes Face(const std::vector<Bytes>& subrecords, NInt size = kSubrecordSize) {
  return FaceRecordWith(size, subrecords);
}

std::vector<Bytes> Copies(const Bytes& vector, NInt count) {
  return std::vector<Bytes>(static_cast<std::size_t>(count), vector);
}

double RecordScore(HNObject hMatcher, const Bytes& probe, const Bytes& gallery) {
  double score = -1.0;
  EXPECT_EQ(NlmVerify(hMatcher, probe.data(), static_cast<NSizeType>(probe.size()), gallery.data(),
                      static_cast<NSizeType>(gallery.size()), &score),
            N_OK);
  return score;
}

// The default anchors 0.4 and 0.6, as the matcher's scale is computed.
const double kDefaultScale = 1.0 / (0.6 - 0.4);

double Normalised(int equalBits, double correction) {
  return (equalBits / kBits - 0.4) * kDefaultScale + correction;
}

// One subrecord against one gains 0.015: with the default threshold 0.65, a
// fraction of equal bits passes from 0.527 on.
TEST(FaceMatcher, OneSubrecordAgainstOneScoresTheNormalisedFraction) {
  std::mt19937 random(527);
  const Bytes vector = RandomVector(random);
  struct Case {
    int equalBits;
    NBool normalised;
    double score;
  };
  const Case cases[] = {
      {9072, NTrue, 0.0},                        // 0.5
      {9435, NTrue, 0.0},                        // 0.52
      {9707, NTrue, Normalised(9707, 0.015)},    // 0.535
      {10500, NTrue, Normalised(10500, 0.015)},  // 0.58
      {12000, NTrue, 1.0},
      {18144, NTrue, 1.0},
      // Without normalisation the fraction itself, from 0.65 / 5 + 0.4 = 0.53.
      {9435, NFalse, 0.0},
      {9707, NFalse, 9707 / kBits},
      {18144, NFalse, 1.0},
  };
  for (const Case& c : cases) {
    const Object matcher = NewMatcher(NlmCreate);
    SetParameter(matcher.get(), NLM_PARAMETER_NORMALIZATION_USE, c.normalised);
    EXPECT_EQ(
        RecordScore(matcher.get(), Face({vector}), Face({WithEqualBits(vector, c.equalBits)})),
        c.score)
        << c.equalBits << " equal bits, normalised " << c.normalised;
  }
}

// Records with more subrecords in all than the gate's count stop comparing
// as soon as the best count is below 9072 bits, half a subrecord: the
// first pair decides. Every case below has an identical pair after the
// first one, which scores 1 when it is reached. Unnormalised and without a
// threshold, the score is the fraction of equal bits.
TEST(FaceMatcher, TheGateEndsTheComparisonAfterAWeakFirstPair) {
  std::mt19937 random(9072);
  const Bytes vector = RandomVector(random);
  struct Case {
    NInt speed;
    NInt probeCount;
    NInt galleryCount;
    int firstPairEqualBits;
    bool stops;
  };
  const Case cases[] = {
      {N_MATCHING_SPEED_LOW, 4, 3, 9000, true},  {N_MATCHING_SPEED_LOW, 4, 4, 9071, true},
      {N_MATCHING_SPEED_LOW, 4, 4, 9072, false}, {N_MATCHING_SPEED_LOW, 3, 3, 9000, false},
      {N_MATCHING_SPEED_LOW, 1, 2, 9000, false}, {N_MATCHING_SPEED_HIGH, 1, 2, 9000, true},
      {N_MATCHING_SPEED_HIGH, 2, 1, 9071, true}, {N_MATCHING_SPEED_HIGH, 2, 1, 9500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.probeCount) + " against " + std::to_string(c.galleryCount) +
                 ", speed " + std::to_string(c.speed));
    const Bytes weak = WithEqualBits(vector, c.firstPairEqualBits);
    // Pairs in order: (vector, weak) first, then (vector, vector) or
    // (weak, weak).
    std::vector<Bytes> probe = Copies(weak, c.probeCount);
    probe[0] = vector;
    std::vector<Bytes> gallery = Copies(vector, c.galleryCount);
    gallery[0] = weak;
    const Object matcher = NewMatcher(NlmCreate);
    SetParameter(matcher.get(), NLM_PARAMETER_MATCHING_SPEED, c.speed);
    SetParameter(matcher.get(), NLM_PARAMETER_NORMALIZATION_USE, NFalse);
    SetParameter(matcher.get(), NLM_PARAMETER_MATCHING_THRESHOLD, 0.0);
    EXPECT_EQ(RecordScore(matcher.get(), Face(probe), Face(gallery)),
              c.stops ? c.firstPairEqualBits / kBits : 1.0);
  }
}

// The correction by gallery and probe subrecord counts, after the limits.
TEST(FaceMatcher, SubrecordCountsCorrectTheScore) {
  std::mt19937 random(55);
  const Bytes probeVector = RandomVector(random);
  constexpr int kEqualBits = 10524;  // 0.58, well above the gate
  const Bytes galleryVector = WithEqualBits(probeVector, kEqualBits);
  struct Case {
    NInt probeCount;
    NInt galleryCount;
    NInt probeLimit;
    NInt galleryLimit;
    double correction;
  };
  const Case cases[] = {
      {1, 1, INT32_MAX, INT32_MAX, 0.015},
      {5, 5, INT32_MAX, INT32_MAX, -0.03},
      {5, 9, INT32_MAX, INT32_MAX, -0.03},
      {25, 9, INT32_MAX, INT32_MAX, -0.03},
      {9, 25, INT32_MAX, INT32_MAX, -0.03},
      {25, 25, INT32_MAX, INT32_MAX, -0.055},
      {2, 3, INT32_MAX, INT32_MAX, 0.0},
      {24, 25, INT32_MAX, INT32_MAX, 0.0},
      {1, 2, INT32_MAX, INT32_MAX, 0.0},
      {9, 9, 4, INT32_MAX, 0.0},
      {9, 9, 5, 5, -0.03},
      {9, 9, 25, 25, -0.03},
      {25, 25, 1, 1, 0.015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.probeCount) + " against " + std::to_string(c.galleryCount) +
                 ", limits " + std::to_string(c.probeLimit) + " and " +
                 std::to_string(c.galleryLimit));
    const Object matcher = NewMatcher(NlmCreate);
    SetParameter(matcher.get(), NLM_PARAMETER_LIMIT_PROBE_SUBRECORD_COUNT_TO, c.probeLimit);
    SetParameter(matcher.get(), NLM_PARAMETER_LIMIT_GALLERY_SUBRECORD_COUNT_TO, c.galleryLimit);
    EXPECT_EQ(RecordScore(matcher.get(), Face(Copies(probeVector, c.probeCount)),
                          Face(Copies(galleryVector, c.galleryCount))),
              Normalised(kEqualBits, c.correction));
  }
}

// Nothing to compare scores 0, whatever the threshold and the formula; a
// vector of no bits has no fraction of equal ones and scores 0 too, rather
// than 0 / 0.
TEST(FaceMatcher, RecordsWithNothingToCompareScoreZero) {
  std::mt19937 random(0);
  const Bytes vector = RandomVector(random);
  struct Case {
    const char* name;
    Bytes probe;
    Bytes gallery;
    NInt probeLimit;
  };
  const Case cases[] = {
      {"a gallery without subrecords", Face({vector}), Face({}), INT32_MAX},
      {"a probe limited to none", Face({vector}), Face({vector}), 0},
      {"a probe limited below none", Face({vector}), Face({vector}), -1},
      {"vectors of no bytes", Face({Bytes{}, Bytes{}}, 0), Face({Bytes{}}, 0), INT32_MAX},
  };
  for (const Case& c : cases) {
    for (const NBool normalised : {NTrue, NFalse}) {
      SCOPED_TRACE(std::string(c.name) + ", normalised " + std::to_string(normalised));
      const Object matcher = NewMatcher(NlmCreate);
      SetParameter(matcher.get(), NLM_PARAMETER_NORMALIZATION_USE, normalised);
      SetParameter(matcher.get(), NLM_PARAMETER_MATCHING_THRESHOLD, 0.0);
      SetParameter(matcher.get(), NLM_PARAMETER_LIMIT_PROBE_SUBRECORD_COUNT_TO, c.probeLimit);
      EXPECT_EQ(RecordScore(matcher.get(), c.probe, c.gallery), 0.0);
    }
  }
}

// Anchors set equal are kept 2^-52 apart, so the scale stays finite: a
// fraction at the lower anchor scores its correction, one above it 1.
// Vectors of 5 bytes make the fractions 0.4 and 0.6 exact.
TEST(FaceMatcher, EqualAnchorsKeepTheScoresFinite) {
  std::mt19937 random(52);
  const Bytes vector = RandomVector(random, 5);
  struct Case {
    NInt anchor;
    double value;
    int equalBits;
    double score;
  };
  const Case cases[] = {
      {NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.4, 16, 0.015},
      {NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.4, 17, 1.0},
      {NLM_PARAMETER_NORMALIZATION_SCORE_HIGH, 0.4, 15, 0.0},
      {NLM_PARAMETER_NORMALIZATION_SCORE_LOW, 0.6, 24, 1.0},
      {NLM_PARAMETER_NORMALIZATION_SCORE_LOW, 0.6, 23, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchor) + ", " + std::to_string(c.equalBits) + " equal bits");
    const Object matcher = NewMatcher(NlmCreate);
    SetParameter(matcher.get(), c.anchor, c.value);
    SetParameter(matcher.get(), NLM_PARAMETER_MATCHING_THRESHOLD, 0.0);
    const double score = RecordScore(matcher.get(), Face({vector}, 5),
                                     Face({WithEqualBits(vector, c.equalBits)}, 5));
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_EQ(score, c.score);
  }
}

TEST(FaceMatcher, RecordsOfAnotherFeatureSizeAreRefused) {
  std::mt19937 random(1);
  const Bytes probe = Face({RandomVector(random)});
  const Bytes gallery = Face({RandomVector(random, 32)}, 32);
  const Object matcher = NewMatcher(NlmCreate);
  ASSERT_EQ(NlmIdentifyStart(matcher.get(), probe.data(), static_cast<NSizeType>(probe.size())),
            N_OK);
  double score = -1.0;
  EXPECT_EQ(NlmIdentifyNext(matcher.get(), gallery.data(), static_cast<NSizeType>(gallery.size()),
                            &score),
            N_E_FAILED);
  EXPECT_EQ(testsupport::LastCode(), N_E_FAILED);
  EXPECT_EQ(score, -1.0);
  EXPECT_EQ(
      NlmIdentifyNext(matcher.get(), probe.data(), static_cast<NSizeType>(probe.size()), &score),
      N_OK);
  EXPECT_EQ(score, 1.0);
  EXPECT_EQ(NlmIdentifyEnd(matcher.get()), N_OK);
}

double TemplateScore(HNObject hMatcher, const Bytes& probe, const Bytes& gallery,
                     NlsmDetails* pDetails) {
  double score = -1.0;
  NlsmMatchDetails* details = nullptr;
  EXPECT_EQ(NlsmVerify(hMatcher, probe.data(), static_cast<NSizeType>(probe.size()), gallery.data(),
                       static_cast<NSizeType>(gallery.size()), &details, &score),
            N_OK);
  pDetails->reset(details);
  return score;
}

// Every probe record takes its best gallery record (the first of equal
// ones); the template scores the best of those. The record matchers answer
// unthresholded scores, which the details show. The second probe record is
// the first one's complement, so that every pair's count is known: a
// gallery vector agreeing with one in E bits agrees with the other in
// 18144 - E.
TEST(FaceTemplateMatcher, ScoresTheBestRecordPair) {
  std::mt19937 random(625);
  const Bytes first = RandomVector(random);
  Bytes second = first;
  for (uint8_t& byte : second) byte = static_cast<uint8_t>(~byte);
  const Bytes probe = FaceTemplate({Face({first}), Face({second})});
  const auto score = [](int equalBits) { return Normalised(equalBits, 0.015); };
  struct Case {
    const char* name;
    std::vector<Bytes> gallery;
    double score;
    NInt probeIndex;
    NlsmRecordMatch items[2];
  };
  const Case cases[] = {
      {"the second probe record's pair",
       {Face({WithEqualBits(first, 10000)}), Face({WithEqualBits(first, 9072)}),
        Face({WithEqualBits(second, 10500)})},
       score(10500),
       1,
       {{score(10000), 0}, {score(10500), 2}}},
      {"equal pairs: the first ones",
       {Face({WithEqualBits(second, 10500)}), Face({WithEqualBits(first, 10500)}),
        Face({WithEqualBits(first, 10500)})},
       score(10500),
       0,
       {{score(10500), 1}, {score(10500), 0}}},
      {"below the threshold 0.625",
       {Face({WithEqualBits(first, 9300)})},
       0.0,
       -1,
       {{score(9300), 0}, {score(18144 - 9300), 0}}},
      {"an empty gallery", {}, 0.0, -1, {{0.0, -1}, {0.0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Object matcher = NewMatcher(NlsmCreate);
    NlsmDetails details;
    EXPECT_EQ(TemplateScore(matcher.get(), probe, FaceTemplate(c.gallery), &details), c.score);
    ASSERT_EQ(details->Count, 2);
    EXPECT_EQ(details->Score, c.score);
    EXPECT_EQ(details->ProbeIndex, c.probeIndex);
    for (NInt i = 0; i < 2; ++i) {
      EXPECT_EQ(details->Items[i].Score, c.items[i].Score) << "item " << i;
      EXPECT_EQ(details->Items[i].GalleryIndex, c.items[i].GalleryIndex) << "item " << i;
    }
  }
}

}  // namespace

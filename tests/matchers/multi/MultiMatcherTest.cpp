// The multi-modal matcher: the face share, the fusion factor of the
// probe's modalities, the face gate, and the details of every modality.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "matchers/MatcherTestSupport.h"
#include "matchers/details/DetailsCodecs.h"
#include "frame/ScoreFusion.h"
#include "multi/MultiFusion.h"
#include "records/SyntheticFingers.h"

namespace {

using namespace matchertest;
using nmatch::FaceShare;
using nmatch::FusedScore;
using nmatch::MultiFusionFactor;

TEST(MultiFusion, FaceShareAndFactorsOfTheModalityMix) {
  EXPECT_EQ(FaceShare(0.7, 0.55, 400.0), 60);
  // Below FacesB a face adds nothing, never a negative amount.
  EXPECT_EQ(FaceShare(0.3, 0.55, 400.0), 0);
  EXPECT_EQ(FaceShare(1.0, 0.0, 1e300), INT_MAX);

  // Faces only, score 0.7: (60000 + 500) x 2 / 2000.
  EXPECT_EQ(MultiFusionFactor(true, false, 0, 1), 1000);
  EXPECT_EQ(FusedScore(1000, FaceShare(0.7, 0.55, 400.0), 1), 60);
  // Faces and one finger scoring 100: row A at index 1.
  EXPECT_EQ(MultiFusionFactor(true, false, 1, 2), 1430);
  EXPECT_EQ(FusedScore(1430, FaceShare(0.7, 0.55, 400.0) + 100, 2), 114);

  const struct {
    bool faces;
    bool irises;
    NInt fingerRecords;
    NInt modalities;
    NInt factor;
  } cases[] = {
      {false, true, 0, 2, 1000},   // irises and palms: row A at index 0
      {false, true, 3, 2, 1320},   // row A
      {true, true, 0, 2, 1520},    // row B
      {true, true, 12, 4, 1650},   // ten or more finger records alike
      {false, false, 2, 2, 1000},  // fingers and palms have no row
      {false, false, 5, 1, 1000},  // one modality
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MultiFusionFactor(c.faces, c.irises, c.fingerRecords, c.modalities), c.factor)
        << c.faces << c.irises << " " << c.fingerRecords << " " << c.modalities;
  }
}

// The parts of the matcher tests' multi-modal templates.
struct Parts {
  Bytes fingers;
  Bytes faces;
  Bytes irises;
  Bytes palms;

  Bytes Template() const { return MultiTemplate(fingers, faces, irises, palms); }
};

// A face of 32-byte vectors, and the same face with `flipped` bits changed.
Bytes Face(NInt flipped) {
  Bytes vector(32, 0x5C);
  for (NInt bit = 0; bit < flipped; ++bit) vector[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
  return FaceTemplate({FaceRecordWith(32, {vector})});
}

template <typename Verify, typename Score>
Score ScoreOf(NResult (*create)(HNObject*), Verify verify, const Bytes& probe,
              const Bytes& gallery, Score threshold) {
  const Object matcher = NewMatcher(create);
  SetParameter(matcher.get(), 100, threshold);
  Score score{};
  EXPECT_EQ(verify(matcher.get(), probe.data(), SizeOf(probe), gallery.data(), SizeOf(gallery),
                   nullptr, &score),
            N_OK);
  return score;
}

// The template scores that the multi-modal matcher fuses: unthresholded.
NInt FingerScore(const Bytes& probe, const Bytes& gallery) {
  return ScoreOf(NfsmCreate, NfsmVerify, probe, gallery, NInt{0});
}
NInt PalmScore(const Bytes& probe, const Bytes& gallery) {
  return ScoreOf([](HNObject* p) { return NfsmCreateEx(NTrue, p); }, NfsmVerify, probe, gallery,
                 NInt{0});
}
double FaceScore(const Bytes& probe, const Bytes& gallery) {
  return ScoreOf(NlsmCreate, NlsmVerify, probe, gallery, 0.0);
}

NInt MultiScore(HNObject hMatcher, const Parts& probe, const Parts& gallery,
                NMDetails* pDetails = nullptr) {
  const Bytes probeBytes = probe.Template();
  const Bytes galleryBytes = gallery.Template();
  NInt score = -1;
  NMMatchDetails* details = nullptr;
  EXPECT_EQ(NMVerify(hMatcher, probeBytes.data(), SizeOf(probeBytes), galleryBytes.data(),
                     SizeOf(galleryBytes), pDetails != nullptr ? &details : nullptr, &score),
            N_OK);
  if (pDetails != nullptr) pDetails->reset(details);
  return score;
}

Object MultiMatcher(NInt fusionType = NM_FUSION_TYPE_FUSE_ALWAYS) {
  Object matcher = NewMatcher(NMCreate);
  SetParameter(matcher.get(), NM_PARAMETER_MATCHING_THRESHOLD, NInt{0});
  SetParameter(matcher.get(), NM_PARAMETER_FUSION_TYPE, fusionType);
  return matcher;
}

class MultiMatcherScores : public testing::Test {
 protected:
  void SetUp() override {
    probe_.fingers = FingerTemplate(NFalse, {synthetic::NaturalRecord(600, 1, false)});
    gallery_.fingers = FingerTemplate(NFalse, {synthetic::NaturalRecord(600, 2, false)});
    probe_.faces = Face(0);
    fingerScore_ = FingerScore(probe_.fingers, gallery_.fingers);
    ASSERT_GT(fingerScore_, 0);
  }

  Parts probe_;
  Parts gallery_;
  NInt fingerScore_ = 0;
};

// Faces and fingers take row A at one finger record; the face score enters
// through its share.
TEST_F(MultiMatcherScores, FacesAndFingersFuseWithRowA) {
  gallery_.faces = Face(20);
  const double face = FaceScore(probe_.faces, gallery_.faces);
  ASSERT_GT(face, 0.6);
  const Object matcher = MultiMatcher();
  EXPECT_EQ(MultiScore(matcher.get(), probe_, gallery_),
            FusedScore(1430, FaceShare(face, 0.55, 400.0) + fingerScore_, 2));
}

// A modality that the gallery lacks adds nothing and still counts.
TEST_F(MultiMatcherScores, AModalityMissingInTheGalleryStillCounts) {
  const Object matcher = MultiMatcher();
  EXPECT_EQ(MultiScore(matcher.get(), probe_, gallery_), FusedScore(1430, fingerScore_, 2));
}

// With SelectByFaceThenFuse a face below FacesMatchingThreshold settles the
// score at 0 whatever the fingers give; FuseAlways fuses it.
TEST_F(MultiMatcherScores, SelectByFaceThenFuseGatesOnTheFace) {
  gallery_.faces = Face(124);
  const double face = FaceScore(probe_.faces, gallery_.faces);
  // Between FacesB and FacesMatchingThreshold: a share, but below the gate.
  ASSERT_LT(face, 0.6);
  ASSERT_GT(face, 0.55);
  const Object gated = MultiMatcher(NM_FUSION_TYPE_SELECT_BY_FACE_THEN_FUSE);
  EXPECT_EQ(MultiScore(gated.get(), probe_, gallery_), 0);
  const Object fused = MultiMatcher();
  const NInt expected = FusedScore(1430, FaceShare(face, 0.55, 400.0) + fingerScore_, 2);
  ASSERT_GT(expected, 0);
  EXPECT_EQ(MultiScore(fused.get(), probe_, gallery_), expected);
}

// Fingers with palms have no fusion row: they are weighed 1000.
TEST_F(MultiMatcherScores, FingersWithPalmsAreWeighedAsOne) {
  probe_.faces.clear();
  probe_.palms = FingerTemplate(NTrue, {synthetic::NaturalRecord(601, 1, true)});
  gallery_.palms = FingerTemplate(NTrue, {synthetic::NaturalRecord(601, 2, true)});
  const NInt palmScore = PalmScore(probe_.palms, gallery_.palms);
  const Object matcher = MultiMatcher();
  EXPECT_EQ(MultiScore(matcher.get(), probe_, gallery_),
            FusedScore(1000, fingerScore_ + palmScore, 2));
}

// Every modality of the probe fills its nested record; the record round
// trips through its stored form.
TEST_F(MultiMatcherScores, DetailsOfEveryModalityRoundTrip) {
  gallery_.faces = Face(20);
  probe_.irises = IrisTemplate({IrisRecord()});
  gallery_.irises = probe_.irises;
  probe_.palms = FingerTemplate(NTrue, {FingerRecord(NTrue, 9)});
  gallery_.palms = probe_.palms;
  const Object matcher = MultiMatcher();
  NMDetails details;
  const NInt score = MultiScore(matcher.get(), probe_, gallery_, &details);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->Score, score);
  ASSERT_TRUE(details->Fingers && details->Faces && details->Irises && details->Palms);
  EXPECT_EQ(details->Fingers->Score, fingerScore_);
  EXPECT_EQ(details->Fingers->Items[0].GalleryIndex, 0);
  EXPECT_EQ(details->Faces->Score, FaceScore(probe_.faces, gallery_.faces));
  EXPECT_EQ(details->Palms->IsPalm, NTrue);

  void* buffer = nullptr;
  NSizeType size = 0;
  ASSERT_EQ(NMMatchDetailsSerialize(details.get(), &buffer, &size), N_OK);
  const Bytes stored(static_cast<const std::uint8_t*>(buffer),
                     static_cast<const std::uint8_t*>(buffer) + size);
  NFree(buffer);
  NMMatchDetails* read = nullptr;
  ASSERT_EQ(NMMatchDetailsDeserialize(stored.data(), SizeOf(stored), &read), N_OK);
  const NMDetails readOwner(read);
  EXPECT_EQ(read->Score, score);
  EXPECT_EQ(read->Fingers->Items[0].Details->Score, fingerScore_);
  EXPECT_EQ(read->Faces->Score, details->Faces->Score);
  EXPECT_EQ(read->Irises->Score, details->Irises->Score);
  EXPECT_EQ(read->Palms->Score, details->Palms->Score);
  ASSERT_EQ(NMMatchDetailsSerialize(read, &buffer, &size), N_OK);
  EXPECT_EQ(Bytes(static_cast<const std::uint8_t*>(buffer),
                  static_cast<const std::uint8_t*>(buffer) + size),
            stored);
  NFree(buffer);
}

}  // namespace

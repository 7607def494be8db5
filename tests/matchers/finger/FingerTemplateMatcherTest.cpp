// The finger and palm template matcher: the best compatible gallery record
// per probe record, the fused score, the early stop and the details that
// each probe record keeps.
#include <gtest/gtest.h>

#include <vector>

#include "matchers/MatcherTestSupport.h"
#include "matchers/details/DetailsCodecs.h"
#include "finger/PositionCompatibility.h"
#include "frame/ScoreFusion.h"
#include "records/SyntheticFingers.h"

namespace {

using namespace matchertest;

// Two impressions of the print of a seed: probe and genuine gallery record.
struct Pair {
  // A bare record, not a template. Tests wrap it with FingerTemplate, mostly after AtPosition has
  // given it a position.
  Bytes probe;
  Bytes gallery;
};

// The seed selects the print and the second argument the impression. Equal seeds therefore make a
// genuine pair, and records from different seeds serve as impostors.
Pair Impressions(std::uint32_t seed, bool isPalm) {
  return {synthetic::NaturalRecord(seed, 1, isPalm), synthetic::NaturalRecord(seed, 2, isPalm)};
}

// The record matcher's score, unthresholded, as the template matcher's
// record matchers see it.
NInt RecordScore(bool isPalm, const Bytes& probe, const Bytes& gallery,
                 NfmDetails* pDetails = nullptr) {
  // Gives the tests their expected values: the template matcher should reach the same score for a
  // pair of records as this standalone comparison. The matcher is created and released on each
  // call, so no state carries over.
  HNObject hMatcher = nullptr;
  EXPECT_EQ(NfmCreateEx(isPalm ? NTrue : NFalse, &hMatcher), N_OK);
  const Object matcher(hMatcher);
  // With a threshold of 0 a low score comes back as it is, so weak pairs can be used in the
  // expected sums.
  SetParameter(matcher.get(), NFM_PARAMETER_MATCHING_THRESHOLD, NInt{0});
  NInt score = -1;
  NfmMatchDetails* details = nullptr;
  EXPECT_EQ(NfmVerify(matcher.get(), probe.data(), SizeOf(probe), gallery.data(), SizeOf(gallery),
                      pDetails != nullptr ? &details : nullptr, &score),
            N_OK);
  // The caller's holder takes over the details and releases them. When no details are wanted, none
  // are requested above, so nothing is left to free.
  if (pDetails != nullptr) pDetails->reset(details);
  return score;
}

// The threshold defaults to 0 so that the fused score can be compared with the sums worked out
// from RecordScore.
Object TemplateMatcher(bool isPalm, NInt matchingThreshold = 0) {
  HNObject hMatcher = nullptr;
  EXPECT_EQ(NfsmCreateEx(isPalm ? NTrue : NFalse, &hMatcher), N_OK);
  Object matcher(hMatcher);
  SetParameter(matcher.get(), NFSM_PARAMETER_MATCHING_THRESHOLD, matchingThreshold);
  return matcher;
}

// Works like RecordScore but on whole templates and with the caller's matcher, so a test can set
// parameters before comparing.
NInt TemplateScore(HNObject hMatcher, const Bytes& probe, const Bytes& gallery,
                   NfsmDetails* pDetails = nullptr) {
  NInt score = -1;
  NfsmMatchDetails* details = nullptr;
  EXPECT_EQ(NfsmVerify(hMatcher, probe.data(), SizeOf(probe), gallery.data(), SizeOf(gallery),
                       pDetails != nullptr ? &details : nullptr, &score),
            N_OK);
  if (pDetails != nullptr) pDetails->reset(details);
  return score;
}

// Turns details into plain bytes, so that two sets held at different addresses can be compared by
// content.
Bytes Serialized(const NfmMatchDetails* pDetails) {
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(NfmMatchDetailsSerialize(pDetails, &buffer, &size), N_OK);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // Copied before NFree releases the buffer, which belongs to the caller after serializing.
  Bytes copy(bytes, bytes + size);
  NFree(buffer);
  return copy;
}

TEST(ScoreFusion, RoundsTheWeightedMeanOfTheTotal) {
  // The factor is in thousandths and 500 per record is added for rounding. For 1330, 160 and 2
  // that is 213800 x 2 / 4000 = 106.9, cut to 106.
  const struct {
    NInt factor;
    // Wider than NInt, because the last row's total of 2 to the power 40 doesn't fit in 32 bits.
    // Its mean is also far above the NInt maximum, so the result stays at 2147483647.
    NLong total;
    NInt count;
    NInt fused;
  } cases[] = {
      {1000, 60, 1, 60},     // one record keeps its score
      {1330, 160, 2, 106},   // (1330 x 160 + 1000) x 2 / 4000
      {1430, 160, 2, 114},   // (1430 x 160 + 1000) x 2 / 4000
      {1000, 0, 3, 0},
      {2070, 1LL << 40, 9, 2147483647},  // saturates
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nmatch::FusedScore(c.factor, c.total, c.count), c.fused) << c.total;
  }
}

TEST(PositionCompatibility, UnknownPositionsAndOverlappingPalmAreas) {
  // Several pairs appear in both orders, such as 21 with 25 and 25 with 21, because the answer
  // mustn't depend on which side is the probe.
  const struct {
    bool isPalm;
    NInt probe;
    NInt gallery;
    bool compatible;
  } cases[] = {
      {false, 0, 7, true},   {false, 7, 0, true},   {false, 7, 7, true},   {false, 7, 8, false},
      {true, 20, 36, true},  {true, 36, 20, true},  {true, 20, 20, true},  {true, 21, 25, true},
      {true, 25, 21, true},  {true, 23, 36, true},  {true, 28, 34, true},  {true, 25, 26, false},
      {true, 21, 23, false}, {true, 22, 22, true},  {true, 22, 24, false},
      // Outside 20 to 36 nothing is compatible, not even the position itself.
      {true, 19, 20, false}, {true, 20, 37, false}, {true, 37, 37, false}, {true, 0, 21, false},
  };
  for (const auto& c : cases) {
    // The two functions share a signature, so one table and one loop can serve both kinds.
    const auto compatible =
        c.isPalm ? nmatch::PalmPositionsCompatible : nmatch::FingerPositionsCompatible;
    EXPECT_EQ(compatible(c.probe, c.gallery), c.compatible)
        << (c.isPalm ? "palm " : "finger ") << c.probe << " with " << c.gallery;
  }
}

// Each probe record takes its best score over the gallery records of its
// position; the details keep, per probe record, the gallery index and the
// record comparison's own details.
TEST(FingerTemplateMatcher, FusesTheBestCompatibleScoreOfEachProbeRecord) {
  const Pair a = Impressions(500, false);
  const Pair b = Impressions(501, false);
  // A different print that is put at position 1 beside the genuine record, so probe record a has
  // two candidates to choose from.
  const Bytes other = synthetic::NaturalRecord(502, 2, false);
  const Bytes probe = FingerTemplate(NFalse, {AtPosition(a.probe, 1), AtPosition(b.probe, 2)});
  // The gallery order is the reverse of the probe's, with the impostor ahead of the genuine
  // record. Matching by index, or taking the first compatible record, would give other indices
  // than the expected 2 and 0.
  const Bytes gallery = FingerTemplate(
      NFalse, {AtPosition(b.gallery, 2), AtPosition(other, 1), AtPosition(a.gallery, 1)});

  NfmDetails aDetails;
  NfmDetails bDetails;
  const NInt aScore = RecordScore(false, a.probe, a.gallery, &aDetails);
  const NInt bScore = RecordScore(false, b.probe, b.gallery, &bDetails);
  // A precondition of the test: unless the genuine pair scores higher, the best record for a
  // wouldn't be the one at index 2.
  ASSERT_GT(aScore, RecordScore(false, a.probe, other));

  const Object matcher = TemplateMatcher(false);
  NfsmDetails details;
  const NInt score = TemplateScore(matcher.get(), probe, gallery, &details);
  // 1330 is the factor for two probe records. Scores of 100 and 60 would give (1330 x 160 + 1000)
  // x 2 / 4000 = 106.
  EXPECT_EQ(score, (1330 * (aScore + bScore) + 1000) * 2 / 4000);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->Score, score);
  // Fatal on a mismatch, because the lines below index two items.
  ASSERT_EQ(details->Count, 2);
  EXPECT_EQ(details->Items[0].GalleryIndex, 2);
  EXPECT_EQ(details->Items[0].Score, aScore);
  // The nested details must equal, byte for byte, those of the standalone comparison, so neither
  // the position nor the wrapping in a template may alter them.
  EXPECT_EQ(Serialized(details->Items[0].Details), Serialized(aDetails.get()));
  EXPECT_EQ(details->Items[1].GalleryIndex, 0);
  EXPECT_EQ(details->Items[1].Score, bScore);
  EXPECT_EQ(Serialized(details->Items[1].Details), Serialized(bDetails.get()));

  // The details round trip through their stored form.
  void* buffer = nullptr;
  NSizeType size = 0;
  ASSERT_EQ(NfsmMatchDetailsSerialize(details.get(), &buffer, &size), N_OK);
  NfsmMatchDetails* read = nullptr;
  EXPECT_EQ(NfsmMatchDetailsDeserialize(buffer, size, &read), N_OK);
  // Takes ownership before the fatal check below, so the details are released even if the test
  // ends there.
  const NfsmDetails readOwner(read);
  // Freed before the restored details are looked at, which means they can't rely on pointers into
  // the buffer.
  NFree(buffer);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Items[0].GalleryIndex, 2);
  EXPECT_EQ(Serialized(read->Items[1].Details), Serialized(bDetails.get()));
}

// A probe record that no gallery record shares a position with adds
// nothing but still counts.
TEST(FingerTemplateMatcher, AnUnmatchedPositionLowersTheScore) {
  const Pair a = Impressions(510, false);
  const Pair b = Impressions(511, false);
  const Bytes probe = FingerTemplate(NFalse, {AtPosition(a.probe, 1), AtPosition(b.probe, 2)});
  const Bytes gallery = FingerTemplate(NFalse, {AtPosition(a.gallery, 1)});
  const NInt aScore = RecordScore(false, a.probe, a.gallery);

  const Object matcher = TemplateMatcher(false);
  NfsmDetails details;
  // The divisor stays at two records although one found no partner: an aScore of 100 gives (133000
  // + 1000) x 2 / 4000 = 67.
  EXPECT_EQ(TemplateScore(matcher.get(), probe, gallery, &details),
            (1330 * aScore + 1000) * 2 / 4000);
  // -1 marks a probe record without a compatible gallery record, as 0 is a real index.
  EXPECT_EQ(details->Items[1].GalleryIndex, -1);
  EXPECT_EQ(details->Items[1].Score, 0);
  // An unmatched item still carries a details object, with a score of 0, so readers of the items
  // don't meet a null here.
  EXPECT_EQ(details->Items[1].Details->Score, 0);
}

// Finger position 0 and palm position 20 are compared with every position;
// other positions only with compatible ones.
TEST(FingerTemplateMatcher, UnknownPositionsAreComparedWithEveryPosition) {
  // One genuine pair per kind is enough: each row relabels the same records with other positions,
  // so the score may change only through compatibility.
  const Pair finger = Impressions(520, false);
  const Pair palm = Impressions(521, true);
  const struct {
    bool isPalm;
    NInt probe;
    NInt gallery;
    bool compared;
  } cases[] = {
      {false, 0, 3, true},  {false, 3, 0, true},  {false, 3, 3, true},  {false, 3, 4, false},
      {true, 20, 27, true}, {true, 27, 20, true}, {true, 21, 25, true}, {true, 22, 23, false},
  };
  const NInt fingerScore = RecordScore(false, finger.probe, finger.gallery);
  const NInt palmScore = RecordScore(true, palm.probe, palm.gallery);
  // Both scores have to be positive, or a pair that was compared couldn't be told from one that
  // was skipped and scored 0.
  ASSERT_GT(fingerScore, 0);
  ASSERT_GT(palmScore, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.probe << " with " << c.gallery);
    const Pair& pair = c.isPalm ? palm : finger;
    const NBool isPalm = c.isPalm ? NTrue : NFalse;
    const Object matcher = TemplateMatcher(c.isPalm);
    const NInt score =
        TemplateScore(matcher.get(), FingerTemplate(isPalm, {AtPosition(pair.probe, c.probe)}),
                      FingerTemplate(isPalm, {AtPosition(pair.gallery, c.gallery)}));
    // With a single probe record the factor is 1000, so the fused score equals the record score
    // unchanged.
    EXPECT_EQ(score, c.compared ? (c.isPalm ? palmScore : fingerScore) : 0);
  }
}

// Once MinMatchedFingerCount probe records found a compatible gallery
// record, a fused score of those below MinMatchedFingerCountThreshold ends
// the comparison at 0, however well the later records match.
TEST(FingerTemplateMatcher, MinMatchedFingerCountStopsAWeakStart) {
  // Records of two different prints that share position 1: compatible by position, so they are
  // compared and counted, but expected to score low.
  const Pair weak = {synthetic::NaturalRecord(530, 1, false),
                     synthetic::NaturalRecord(531, 2, false)};
  const Pair strong = Impressions(532, false);
  // The first probe record's position is in no gallery record: it is not
  // counted towards MinMatchedFingerCount.
  const Bytes probe = FingerTemplate(
      NFalse, {AtPosition(strong.probe, 9), AtPosition(weak.probe, 1), AtPosition(strong.probe, 2)});
  const Bytes gallery =
      FingerTemplate(NFalse, {AtPosition(weak.gallery, 1), AtPosition(strong.gallery, 2)});
  const NInt weakScore = RecordScore(false, weak.probe, weak.gallery);
  const NInt strongScore = RecordScore(false, strong.probe, strong.gallery);
  // All three probe records count in the mean, including the one at position 9, hence 1500 and
  // 6000 with the factor 1620. A sum of 100 would give 163500 x 2 / 6000 = 54.
  const NInt unstopped = (1620 * (weakScore + strongScore) + 1500) * 2 / 6000;
  // A stopped comparison returns 0, so the full score must differ from 0 for the rows to mean
  // anything.
  ASSERT_GT(unstopped, 0);

  // With a minimum of 1 the check comes right after the weak record: a threshold one above its
  // score stops, an equal one doesn't. With a minimum of 2 the check waits for the strong record,
  // which lifts the fused score over the same threshold.
  const struct {
    NInt minMatched;
    NInt threshold;
    NInt score;
  } cases[] = {
      {1, weakScore + 1, 0},
      {1, weakScore, unstopped},
      {2, weakScore + 1, unstopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minMatched << ", " << c.threshold);
    const Object matcher = TemplateMatcher(false);
    SetParameter(matcher.get(), NFSM_PARAMETER_MIN_MATCHED_FINGER_COUNT, c.minMatched);
    SetParameter(matcher.get(), NFSM_PARAMETER_MIN_MATCHED_FINGER_COUNT_THRESHOLD, c.threshold);
    EXPECT_EQ(TemplateScore(matcher.get(), probe, gallery), c.score);
  }
}

TEST(FingerTemplateMatcher, AGalleryOfTheOtherKindIsRefusedAndTheIdentificationRuns) {
  const Pair finger = Impressions(540, false);
  const Bytes probe = FingerTemplate(NFalse, {finger.probe});
  const Bytes palms = FingerTemplate(NTrue, {FingerRecord(NTrue, 9)});
  const Object matcher = TemplateMatcher(false);
  // The probe is given once here, and each NfsmIdentifyNext below compares one gallery template
  // with it.
  ASSERT_EQ(NfsmIdentifyStart(matcher.get(), probe.data(), SizeOf(probe), nullptr), N_OK);
  NInt score = -1;
  EXPECT_EQ(NfsmIdentifyNext(matcher.get(), palms.data(), SizeOf(palms), nullptr, &score),
            N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"Passed finger NFTemplate to palm NfsMatcher or vice versa",
                    u"");
  const Bytes gallery = FingerTemplate(NFalse, {finger.gallery});
  // Continues without a new start: the refused gallery must leave the running identification and
  // its probe intact.
  EXPECT_EQ(NfsmIdentifyNext(matcher.get(), gallery.data(), SizeOf(gallery), nullptr, &score),
            N_OK);
  // One record on each side, so the score has to be exactly that of the plain record comparison.
  EXPECT_EQ(score, RecordScore(false, finger.probe, finger.gallery));
  EXPECT_EQ(NfsmIdentifyEnd(matcher.get()), N_OK);
}

}  // namespace

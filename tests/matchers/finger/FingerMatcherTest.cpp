// The finger and palm record matcher at work: refused records and
// parameter combinations, genuine and impostor scores of synthetic prints
// on every pipeline, the alignment in the match details, independence of
// gallery order, the subrecord pairs compared and the record score's
// factors, and no allocation per comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "matchers/MatcherTestSupport.h"
#include "NParameters.h"
#include "records/SyntheticFingers.h"

namespace {

using namespace matchertest;

// Drives the Nfm functions over synthetic records and checks result codes, scores and match
// details. One-to-one comparisons go through the two Verify helpers; the other tests start an
// identification with a probe, pass gallery records one by one and end it. Expected scores are
// mostly relative: a test measures a score with one matcher and holds differently configured
// matchers to it. Several tests set the matching threshold to 0 so that low scores show instead of
// being cut to 0. The helpers check with EXPECT, so a failed call is reported and the test still
// goes on.
NInt Verify(HNObject hMatcher, const Bytes& probe, const Bytes& gallery) {
  NInt score = -1;
  EXPECT_EQ(NfmVerify(hMatcher, probe.data(), SizeOf(probe), gallery.data(), SizeOf(gallery),
                      nullptr, &score),
            N_OK);
  return score;
}

// Hands the matcher an empty pointer to fill and wraps what comes back. A failed call does not
// stop the test here, so the result can be null and callers assert that it isn't before reading
// it.
NfmDetails VerifyWithDetails(HNObject hMatcher, const Bytes& probe, const Bytes& gallery) {
  NfmMatchDetails* pDetails = nullptr;
  NInt score = -1;
  EXPECT_EQ(NfmVerify(hMatcher, probe.data(), SizeOf(probe), gallery.data(), SizeOf(gallery),
                      &pDetails, &score),
            N_OK);
  if (pDetails != nullptr) {
    EXPECT_EQ(pDetails->Score, score);
  }
  return NfmDetails(pDetails);
}

// The record with its kind byte set and the subrecords of mask (bit k - 1
// for subrecord k) holding copies of the primary minutiae.
Bytes WithSubRecords(const Bytes& record, NInt kind, NInt mask) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateFromMemory(record.data(), SizeOf(record), 0, nullptr, &hRecord), N_OK);
  const Object owner(hRecord);
  // The kind goes into the high byte of the product type: kind 2 is written as 0x0200, with a low
  // byte of 0.
  EXPECT_EQ(NFRecordSetCbeffProductType(hRecord, static_cast<uint16_t>(kind << 8)), N_OK);
  NFRecord& fields = *reinterpret_cast<NFRecord*>(hRecord);
  fields.SubRecordMask = mask;
  // The order must match the mask bits: bit 0 selects the inverted subrecord and bit 4 the light
  // inverted one. A mask of 0 adds no subrecord and changes only the kind and the mask.
  NFSubRecord* const extra[] = {&fields.InvertedSubRecord, &fields.AuxSubRecord,
                                &fields.AuxInvertedSubRecord, &fields.LightSubRecord,
                                &fields.LightInvertedSubRecord};
  const NFSubRecord& primary = fields.SubRecord;
  for (NInt k = 0; k < 5; ++k) {
    // The shift binds tighter than the bitwise and, so this tests bit k of the mask.
    if ((mask >> k & 1) == 0) continue;
    EXPECT_EQ(N_LIST_ADD_RANGE(extra[k]->Minutiae, primary.Minutiae.Items, primary.Minutiae.Count),
              N_OK);
    // The neighbours are copied in the same order as the minutiae, so each copied minutia keeps
    // the neighbours its original has.
    EXPECT_EQ(N_LIST_ADD_RANGE(extra[k]->MinutiaeNeighbors, primary.MinutiaeNeighbors.Items,
                               primary.MinutiaeNeighbors.Count),
              N_OK);
  }
  // The record is saved before owner is destroyed, so the handle is still valid during the call.
  return SaveWith(hRecord, NFRecordSaveToMemory);
}

TEST(FingerMatcher, RecordsOfTheOtherKindAreRefused) {
  const Bytes finger = synthetic::NaturalRecord(1, 1, false);
  const Bytes palm = FingerRecord(NTrue, 20);
  const struct {
    bool isPalm;
    const Bytes* own;
    const Bytes* other;
  } cases[] = {{false, &finger, &palm}, {true, &palm, &finger}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isPalm);
    const Object matcher = NewFingerMatcher(c.isPalm);
    // The refused start must leave the matcher free: the start with the right kind below follows
    // without an NfmIdentifyEnd in between.
    EXPECT_EQ(NfmIdentifyStart(matcher.get(), c.other->data(), SizeOf(*c.other), nullptr),
              N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT, u"Passed finger NFRecord to palm NFMatcher or vice versa", u"");
    ASSERT_EQ(NfmIdentifyStart(matcher.get(), c.own->data(), SizeOf(*c.own), nullptr), N_OK);
    NInt score = -1;
    EXPECT_EQ(NfmIdentifyNext(matcher.get(), c.other->data(), SizeOf(*c.other), nullptr, &score),
              N_E_ARGUMENT);
    EXPECT_LAST_ERROR(N_E_ARGUMENT, u"Passed finger NFRecord to palm NFMatcher or vice versa", u"");
    // A refused comparison leaves the caller's score untouched, so the -1 set before the call is
    // still there.
    EXPECT_EQ(score, -1);
    // The identification goes on.
    EXPECT_EQ(NfmIdentifyNext(matcher.get(), c.own->data(), SizeOf(*c.own), nullptr, &score), N_OK);
    EXPECT_EQ(NfmIdentifyEnd(matcher.get()), N_OK);
  }
}

// Palms are matched on the current pipeline only, and minutiae parts need
// a radius.
TEST(FingerMatcher, UnsupportedCombinationsAreRefusedAtStart) {
  const Bytes finger = synthetic::NaturalRecord(1, 1, false);
  const Bytes palm = FingerRecord(NTrue, 20);
  // Each setting is a parameter and its value. The message is null where the start is expected to
  // succeed, since no error is read then.
  const struct {
    const char* name;
    bool isPalm;
    std::vector<std::pair<NInt, NInt>> settings;
    NResult result;
    const char16_t* message;
  } cases[] = {
      {"palm, UseOld",
       true,
       {{NFM_PARAMETER_PARAMS_USE_OLD, 1}},
       N_E_NOT_SUPPORTED,
       u"Parameter combination is not supported for palmprint matching"},
      {"palm, UsePro off",
       true,
       {{NFM_PARAMETER_PARAMS_USE_PRO, 0}},
       N_E_NOT_SUPPORTED,
       u"Parameter combination is not supported for palmprint matching"},
      {"finger, UseOld", false, {{NFM_PARAMETER_PARAMS_USE_OLD, 1}}, N_OK, nullptr},
      {"parts of radius 0",
       false,
       {{NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS, 1}},
       N_E_ARGUMENT,
       u"MinutiaePartRadius must be above 0 while UseMinutiaeParts is on"},
      {"palm parts of radius 0",
       true,
       {{NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS, 1}},
       N_E_ARGUMENT,
       u"MinutiaePartRadius must be above 0 while UseMinutiaeParts is on"},
      {"parts of radius 1",
       false,
       {{NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS, 1},
        {NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS, 1}},
       N_OK,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Object matcher = NewFingerMatcher(c.isPalm, c.settings);
    const Bytes& probe = c.isPalm ? palm : finger;
    NfmMatchDetails* pDetails = nullptr;
    // The combinations are judged here and not when the matcher is set up, because each value is
    // acceptable alone: UseOld passes for a finger, and parts pass once the radius is 1.
    EXPECT_EQ(NfmIdentifyStart(matcher.get(), probe.data(), SizeOf(probe), &pDetails), c.result);
    if (c.result == N_OK) {
      // A successful start has filled in the details, which this test holds as a raw pointer and
      // must free itself.
      NfmMatchDetailsFree(pDetails);
      continue;
    }
    EXPECT_LAST_ERROR(c.result, c.message, u"");
    EXPECT_EQ(pDetails, nullptr);
    // Ending is an invalid operation because the refused start opened no identification.
    EXPECT_EQ(NfmIdentifyEnd(matcher.get()), N_E_INVALID_OPERATION);
  }
}

// Scores of genuine pairs (two impressions of one print) and of impostors
// (impressions of different prints).
struct ScoreSets {
  std::vector<NInt> genuine;
  std::vector<NInt> impostor;
};

// Compares every probe with every gallery record, so n prints give n genuine scores and n * (n -
// 1) impostor scores: 16 and 240 for 16 prints. At least two prints are needed, or the impostor
// set stays empty and the minimum and maximum taken from it later have nothing to point to.
ScoreSets ScoreAll(HNObject hMatcher, NInt prints, bool isPalm) {
  std::vector<Bytes> probes;
  std::vector<Bytes> galleries;
  for (NInt i = 0; i < prints; ++i) {
    // The first argument picks the print and the second the impression. Probes use impression 1
    // and galleries impression 2, so a genuine pair is never a record against itself.
    probes.push_back(synthetic::NaturalRecord(100 + i, 1, isPalm));
    galleries.push_back(synthetic::NaturalRecord(100 + i, 2, isPalm));
  }
  ScoreSets sets;
  for (NInt p = 0; p < prints; ++p) {
    EXPECT_EQ(NfmIdentifyStart(hMatcher, probes[p].data(), SizeOf(probes[p]), nullptr), N_OK);
    for (NInt g = 0; g < prints; ++g) {
      // Declared inside the loop so that a failed call adds -1 to the set and not the previous
      // gallery's score.
      NInt score = -1;
      EXPECT_EQ(
          NfmIdentifyNext(hMatcher, galleries[g].data(), SizeOf(galleries[g]), nullptr, &score),
          N_OK);
      (p == g ? sets.genuine : sets.impostor).push_back(score);
    }
    EXPECT_EQ(NfmIdentifyEnd(hMatcher), N_OK);
  }
  return sets;
}

void PrintHistogram(const std::string& name, const ScoreSets& sets) {
  const NInt top = std::max(*std::max_element(sets.genuine.begin(), sets.genuine.end()),
                            *std::max_element(sets.impostor.begin(), sets.impostor.end()));
  // The width is always more than a tenth of the top score, so at most ten bins are printed: a top
  // of 95 gives bins of 10, a top of 100 bins of 11. For a top of 0 or more it is at least 1, so
  // the loop below advances.
  const NInt width = std::max(1, (top + 10) / 10);
  std::printf("%s: impostors %d to %d, genuine %d to %d; bins of %d (impostors | genuine)\n",
              name.c_str(), *std::min_element(sets.impostor.begin(), sets.impostor.end()),
              *std::max_element(sets.impostor.begin(), sets.impostor.end()),
              *std::min_element(sets.genuine.begin(), sets.genuine.end()),
              *std::max_element(sets.genuine.begin(), sets.genuine.end()), width);
  for (NInt low = 0; low <= top; low += width) {
    // Bins include their low end and exclude the next one's, so no score is counted twice. A -1
    // from a failed comparison falls into no bin.
    const auto inBin = [low, width](NInt s) { return s >= low && s < low + width; };
    std::printf("  %4d-%4d %4td | %4td\n", low, low + width - 1,
                std::count_if(sets.impostor.begin(), sets.impostor.end(), inBin),
                std::count_if(sets.genuine.begin(), sets.genuine.end(), inBin));
  }
}

// Every pipeline and form scores every genuine pair above every impostor,
// with the threshold at 0 so that the raw impostor scores show.
TEST(FingerMatcher, GenuineAndImpostorScoresSeparate) {
  const NInt threshold = NFM_PARAMETER_MATCHING_THRESHOLD;
  const struct {
    const char* name;
    bool isPalm;
    NInt prints;
    std::vector<std::pair<NInt, NInt>> settings;
  } cases[] = {
      {"fingers, current pipeline", false, 16, {{threshold, 0}}},
      {"fingers, scalar form", false, 6, {{threshold, 0}, {NFM_PARAMETER_PARAMS_USE_ASM, 0}}},
      {"fingers, older pipeline", false, 6, {{threshold, 0}, {NFM_PARAMETER_PARAMS_USE_OLD, 1}}},
      {"fingers, minutiae parts",
       false,
       6,
       {{threshold, 0},
        {NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS, 1},
        {NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS, 80}}},
      {"fingers, Medium speed",
       false,
       6,
       {{threshold, 0}, {NFM_PARAMETER_MATCHING_SPEED, N_MATCHING_SPEED_MEDIUM}}},
      {"fingers, High speed (four neighbours)",
       false,
       6,
       {{threshold, 0},
        {NFM_PARAMETER_ENABLE_BLOCKED_PARAMS, 1},
        {NFM_PARAMETER_MATCHING_SPEED, N_MATCHING_SPEED_HIGH}}},
      {"fingers, EER gain and quality",
       false,
       6,
       {{threshold, 0},
        {NFM_PARAMETER_PARAMS_USE_EER_GAIN, 1},
        {NFM_PARAMETER_PARAMS_USE_QUALITY, 1}}},
      {"palms", true, 3, {{threshold, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Object matcher = NewFingerMatcher(c.isPalm, c.settings);
    const ScoreSets sets = ScoreAll(matcher.get(), c.prints, c.isPalm);
    // Printed before the checks, so the distribution is there to read when one of them fails.
    PrintHistogram(c.name, sets);
    // The weakest genuine pair is held against the strongest impostor, so a single overlapping
    // pair fails the case even if the averages are far apart.
    const NInt lowestGenuine = *std::min_element(sets.genuine.begin(), sets.genuine.end());
    const NInt highestImpostor = *std::max_element(sets.impostor.begin(), sets.impostor.end());
    EXPECT_GT(lowestGenuine, highestImpostor);
    EXPECT_GT(lowestGenuine, 48);
  }
}

// A gallery that is the probe turned by a known angle and shifted gives
// back the turn and the shift: probe = R(gallery - C) + C + T, with C the
// centre of the matched gallery minutiae.
TEST(FingerMatcher, DetailsRecoverARigidTransform) {
  const synthetic::Master master = synthetic::MakeMaster(7, 40, synthetic::kFingerArea);
  // The probe is the master without turn or shift, so whatever the details report comes from the
  // gallery's transform alone.
  const auto probeMinutiae = synthetic::Impress(master, synthetic::RigidImpression(0, 0, 0), 1);
  const Bytes probe = synthetic::SaveRecord(probeMinutiae, false, master.ridgePeriod);
  const Object matcher = NewFingerMatcher(false);
  // Rotations are in units of 256 to the full turn, as the masking with 0xFF and the division by
  // 128 below show: 20 is 28.125 degrees.
  const struct {
    double rotation;
    double shiftX;
    double shiftY;
  } cases[] = {{0, 0, 0}, {0, 25, -12}, {20, -30, 15}, {-12, 40, 40}, {9, 0, -35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotation) + " " + std::to_string(c.shiftX) + " " +
                 std::to_string(c.shiftY));
    const auto galleryMinutiae =
        synthetic::Impress(master, synthetic::RigidImpression(c.rotation, c.shiftX, c.shiftY), 1);
    const Bytes gallery = synthetic::SaveRecord(galleryMinutiae, false, master.ridgePeriod);
    const NfmDetails details = VerifyWithDetails(matcher.get(), probe, gallery);
    ASSERT_NE(details, nullptr);
    const NfmSubRecordMatch& block = details->SubRecords[NFM_SUBRECORD_PRIMARY];
    // Both records keep the master's order: pairs join equal indexes.
    ASSERT_GE(block.PairCount, static_cast<NInt>(probeMinutiae.size()) * 9 / 10);
    // Equal indexes prove that each pair joins two impressions of the same master point; a high
    // pair count alone would also accept wrong partners.
    for (NInt i = 0; i < block.PairCount; ++i) {
      EXPECT_EQ(block.Pairs[i].ProbeIndex, block.Pairs[i].GalleryIndex);
    }
    // The gallery was turned by the given angle, so bringing it back onto the probe takes the
    // opposite one, wrapped to a byte: 20 gives 236 and -12 gives 12.
    const NInt expectedRotation = static_cast<NInt>(std::lround(-c.rotation)) & 0xFF;
    // Maps the difference into -128 to 127 so that angles on either side of 0 count as close. A
    // rotation of 255 against an expected 0 gives (255 + 128) & 0xFF = 127, less 128, which is -1
    // and not 255.
    const NInt rotationError = ((block.Rotation - expectedRotation + 128) & 0xFF) - 128;
    EXPECT_LE(std::abs(rotationError), 1) << NInt{block.Rotation};
    // The translation the details' own rotation and centre call for.
    const double turn = block.Rotation * std::numbers::pi / 128;
    // Each pair yields its own estimate T = p - R(g - C) - C, and the mean over the pairs is the
    // expected translation. With no turn the centre cancels out: for a shift of 25, a probe x of
    // 100 and a gallery x of 125 give -25.
    double sumX = 0;
    double sumY = 0;
    for (NInt i = 0; i < block.PairCount; ++i) {
      const auto& p = probeMinutiae[static_cast<std::size_t>(block.Pairs[i].ProbeIndex)];
      const auto& g = galleryMinutiae[static_cast<std::size_t>(block.Pairs[i].GalleryIndex)];
      // The gallery point is taken relative to the centre because the turn is about that centre
      // and not the origin. Using the reported rotation, not the expected one, keeps its permitted
      // error of one unit out of the translation check.
      const double x = std::round(g.x) - block.CenterX;
      const double y = std::round(g.y) - block.CenterY;
      sumX += std::round(p.x) - (x * std::cos(turn) - y * std::sin(turn)) - block.CenterX;
      sumY += std::round(p.y) - (x * std::sin(turn) + y * std::cos(turn)) - block.CenterY;
    }
    // The division relies on the pair count asserted above, which is above 0 for a probe of two or
    // more minutiae. The tolerance of 1 leaves room for rounding to whole units.
    EXPECT_NEAR(block.TranslationX, sumX / block.PairCount, 1.0);
    EXPECT_NEAR(block.TranslationY, sumY / block.PairCount, 1.0);
    // The shift itself comes back where the turn is nil.
    if (c.rotation == 0) {
      // Here an exact match is required. The shifts in the table are whole numbers, so the cast
      // loses nothing: a shift of -12 must come back as 12.
      EXPECT_EQ(block.TranslationX, static_cast<NInt>(-c.shiftX));
      EXPECT_EQ(block.TranslationY, static_cast<NInt>(-c.shiftY));
    }
  }
}

// Each comparison depends on its gallery record alone.
TEST(FingerMatcher, ScoresDoNotDependOnGalleryOrder) {
  // Six impressions of three prints: indexes 0 to 5 hold prints 200, 201, 202, 200, 201, 202. The
  // probe is of print 201, so 1 and 4 are its genuine records.
  std::vector<Bytes> gallery;
  for (NInt i = 0; i < 6; ++i)
    gallery.push_back(synthetic::NaturalRecord(200 + i % 3, 5 + i, false));
  const Bytes probe = synthetic::NaturalRecord(201, 1, false);
  const Object matcher = NewFingerMatcher(false, {{NFM_PARAMETER_MATCHING_THRESHOLD, 0}});
  const auto scoresInOrder = [&](const std::vector<NInt>& order, bool withDetails) {
    NfmMatchDetails* pDetails = nullptr;
    EXPECT_EQ(NfmIdentifyStart(matcher.get(), probe.data(), SizeOf(probe),
                               withDetails ? &pDetails : nullptr),
              N_OK);
    // One details object serves the whole run and is refilled by each comparison. Without details
    // it is empty, and get() passes null on.
    const NfmDetails details(pDetails);
    // Scores are filed by gallery index and not by visiting order, so runs in different orders can
    // be compared directly.
    std::vector<NInt> scores(gallery.size());
    for (const NInt i : order) {
      EXPECT_EQ(NfmIdentifyNext(matcher.get(), gallery[i].data(), SizeOf(gallery[i]), details.get(),
                                &scores[i]),
                N_OK);
    }
    EXPECT_EQ(NfmIdentifyEnd(matcher.get()), N_OK);
    return scores;
  };
  const std::vector<NInt> forward = scoresInOrder({0, 1, 2, 3, 4, 5}, false);
  EXPECT_EQ(scoresInOrder({5, 3, 1, 4, 2, 0}, false), forward);
  // Record 2 comes twice in a row and its second score overwrites the first, so a repeat must not
  // change the result. Asking for details must not change it either.
  EXPECT_EQ(scoresInOrder({2, 2, 0, 5, 1, 4, 3}, true), forward);
  // Rules out a matcher that gives every record the same score, which would satisfy the order
  // checks above without comparing anything.
  EXPECT_GT(forward[1], forward[0]);
}

// The edge cases of the record score.
TEST(FingerMatcher, RecordScoreEdgeCases) {
  const Bytes probe = synthetic::NaturalRecord(300, 1, false);
  const Bytes genuine = synthetic::NaturalRecord(300, 2, false);
  const Bytes empty = FingerRecord(NFalse, 0);

  // A gallery without minutiae scores 0: S = 0 gives m = 0.5.
  const Object plain = NewFingerMatcher(false, {{NFM_PARAMETER_MATCHING_THRESHOLD, 0}});
  const NfmDetails emptyDetails = VerifyWithDetails(plain.get(), probe, empty);
  ASSERT_NE(emptyDetails, nullptr);
  EXPECT_EQ(emptyDetails->Score, 0);
  // The block holds zeros and not -1: the primary pair was compared and nothing matched. In a
  // block that was not compared the score stays -1, as the next case shows.
  EXPECT_EQ(emptyDetails->SubRecords[0].Score, 0);
  EXPECT_EQ(emptyDetails->SubRecords[0].PairCount, 0);
  EXPECT_EQ(emptyDetails->SubRecords[0].ConsistentPairs, 0);
  // The plain score of this pair is the measure for the quality and threshold cases below.
  const NInt reference = Verify(plain.get(), probe, genuine);
  EXPECT_GT(reference, 48);

  // No subrecord pair to compare: W = 0.
  const Object none = NewFingerMatcher(false, {{NFM_PARAMETER_PARAMS_USE_SUB_RECORD, 0}});
  const NfmDetails noneDetails = VerifyWithDetails(none.get(), probe, genuine);
  ASSERT_NE(noneDetails, nullptr);
  EXPECT_EQ(noneDetails->Score, 0);
  for (const NfmSubRecordMatch& block : noneDetails->SubRecords) EXPECT_EQ(block.Score, -1);

  // Qualities of 255 make the quality factor 1.
  const Object quality = NewFingerMatcher(false, {{NFM_PARAMETER_MATCHING_THRESHOLD, 0},
                                            {NFM_PARAMETER_PARAMS_USE_QUALITY, 1},
                                            {NFM_PARAMETER_PARAMS_QUALITY_K, 5000}});
  EXPECT_EQ(Verify(quality.get(), probe, genuine), reference);

  // The threshold: a score equal to it passes, one above it is 0.
  const Object atThreshold = NewFingerMatcher(false, {{NFM_PARAMETER_MATCHING_THRESHOLD, reference}});
  // The threshold is set from the measured score, so the pair of checks pins the limit to the
  // unit: the reference itself passes and one more cuts the score to 0.
  EXPECT_EQ(Verify(atThreshold.get(), probe, genuine), reference);
  const Object above = NewFingerMatcher(false, {{NFM_PARAMETER_MATCHING_THRESHOLD, reference + 1}});
  EXPECT_EQ(Verify(above.get(), probe, genuine), 0);
}

// A primary score outside [SubRecordUseMinScore, SubRecordUseMaxScore]
// settles the comparison: the other subrecords are not compared and the
// record score is the primary's.
TEST(FingerMatcher, APrimaryScoreOutsideTheBandSettlesTheComparison) {
  // Kind 1 with mask 1 adds an inverted subrecord that copies the primary one, so a second pair is
  // available for comparison whenever the primary score doesn't settle the matter.
  const Bytes probe = WithSubRecords(synthetic::NaturalRecord(310, 1, false), 1, 1);
  const Bytes gallery = WithSubRecords(synthetic::NaturalRecord(310, 2, false), 1, 1);
  // The high maximum keeps the primary score inside the band, so this run compares both pairs and
  // supplies the reference values for the cases below.
  const Object wide = NewFingerMatcher(false, {{NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE, 100000}});
  const NfmDetails both = VerifyWithDetails(wide.get(), probe, gallery);
  ASSERT_NE(both, nullptr);
  const NInt primary = both->SubRecords[NFM_SUBRECORD_PRIMARY].Score;
  // Besides showing a real match, this keeps the bands in the table in order: with a primary score
  // of at least 49, the upper limit primary - 1 stays above the lower limit of 20.
  ASSERT_GT(primary, 48);
  EXPECT_GE(both->SubRecords[NFM_SUBRECORD_INVERTED].Score, 0);
  EXPECT_GT(both->SubRecords[NFM_SUBRECORD_INVERTED].PairCount, 0);

  // Both limits belong to the band. With a primary score P, the bands from 20 to P and from P to
  // 100000 still compare the inverted pair, while 20 to P - 1 and P + 1 to 100000 leave P outside
  // by one and settle it.
  const struct {
    const char* name;
    NInt minScore;
    NInt maxScore;
    bool settled;
  } cases[] = {{"at the top of the band", 20, primary, false},
               {"above the band", 20, primary - 1, true},
               {"at the bottom of the band", primary, 100000, false},
               {"below the band", primary + 1, 100000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Object matcher =
        NewFingerMatcher(false, {{NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE, c.minScore},
                           {NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE, c.maxScore},
                           {NFM_PARAMETER_MATCHING_THRESHOLD, 0}});
    const NfmDetails details = VerifyWithDetails(matcher.get(), probe, gallery);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->SubRecords[NFM_SUBRECORD_PRIMARY].Score, primary);
    const NfmSubRecordMatch& inverted = details->SubRecords[NFM_SUBRECORD_INVERTED];
    if (c.settled) {
      // The -1 in both fields tells a pair that was skipped from one that was compared and scored
      // 0.
      EXPECT_EQ(inverted.Score, -1);
      EXPECT_EQ(inverted.PairCount, -1);
      // Kinds 1 and 1 without all five subrecords: SmallK, 1000.
      EXPECT_EQ(details->Score, primary);
    } else {
      // Inside the band the limits must have no other effect, so both the inverted score and the
      // record score equal those of the wide run.
      EXPECT_EQ(inverted.Score, both->SubRecords[NFM_SUBRECORD_INVERTED].Score);
      EXPECT_EQ(details->Score, both->Score);
    }
  }
}

// The record score's factor follows the kinds: light records against each
// other use LightSmallK and LightLargeK, never SmallK or LargeK.
TEST(FingerMatcher, TheScoreFactorFollowsTheRecordKinds) {
  // Kind 2 is the light kind here and kind 1 the full one. The mask of 0 leaves only the primary
  // subrecord in use, so the same prints are compared in both sets and only the kind byte differs.
  const Bytes lightProbe = WithSubRecords(synthetic::NaturalRecord(320, 1, false), 2, 0);
  const Bytes lightGallery = WithSubRecords(synthetic::NaturalRecord(320, 2, false), 2, 0);
  const Bytes fullProbe = WithSubRecords(synthetic::NaturalRecord(320, 1, false), 1, 0);
  const Bytes fullGallery = WithSubRecords(synthetic::NaturalRecord(320, 2, false), 1, 0);
  // The small and large factors of a kind get the same value, so the outcome doesn't depend on
  // which of the two the matcher picks, only on whether it takes the light pair or the other.
  const auto scoreWith = [](const Bytes& probe, const Bytes& gallery, NInt smallK,
                            NInt lightSmallK) {
    const Object matcher = NewFingerMatcher(false, {{NFM_PARAMETER_MATCHING_THRESHOLD, 0},
                                              {NFM_PARAMETER_PARAMS_SMALL_K, smallK},
                                              {NFM_PARAMETER_PARAMS_LARGE_K, smallK},
                                              {NFM_PARAMETER_PARAMS_LIGHT_SMALL_K, lightSmallK},
                                              {NFM_PARAMETER_PARAMS_LIGHT_LARGE_K, lightSmallK}});
    return Verify(matcher.get(), probe, gallery);
  };
  const NInt light = scoreWith(lightProbe, lightGallery, 1000, 1000);
  ASSERT_GT(light, 48);
  // Zeroing the factors of the other kind must change nothing, while zeroing the light ones in the
  // next check must bring the score to 0. Together they show which pair is in use.
  EXPECT_EQ(scoreWith(lightProbe, lightGallery, 0, 1000), light);
  EXPECT_EQ(scoreWith(lightProbe, lightGallery, 1000, 0), 0);
  // Factors are in thousandths and the product is rounded half up: a light score of 101 at 500
  // gives (50500 + 500) / 1000 = 51, where plain integer division would give 50.
  EXPECT_EQ(scoreWith(lightProbe, lightGallery, 1000, 500), (light * 500 + 500) / 1000);
  const NInt full = scoreWith(fullProbe, fullGallery, 1000, 1000);
  EXPECT_EQ(scoreWith(fullProbe, fullGallery, 1000, 0), full);
  EXPECT_EQ(scoreWith(fullProbe, fullGallery, 0, 1000), 0);
}

// After a first comparison has made room for records of a size, further
// comparisons allocate nothing: the allocation seam fails the first
// allocation, and none happens.
TEST(FingerMatcher, IdentifyNextAllocatesNothingAfterWarmUp) {
  for (const bool isPalm : {false, true}) {
    for (const bool withDetails : {false, true}) {
      SCOPED_TRACE(std::string(isPalm ? "palm" : "finger") + (withDetails ? ", details" : ""));
      std::vector<Bytes> gallery;
      // The probe shares print 401 with the second record, so the warm-up covers a genuine pair as
      // well as impostors.
      for (NInt i = 0; i < 4; ++i) gallery.push_back(synthetic::NaturalRecord(400 + i, 2, isPalm));
      const Bytes probe = synthetic::NaturalRecord(401, 1, isPalm);
      // A new matcher for each combination, so that no room made by an earlier one hides an
      // allocation.
      const Object matcher = NewFingerMatcher(isPalm);
      NfmMatchDetails* pDetails = nullptr;
      ASSERT_EQ(NfmIdentifyStart(matcher.get(), probe.data(), SizeOf(probe),
                                 withDetails ? &pDetails : nullptr),
                N_OK);
      const NfmDetails details(pDetails);
      NInt score = 0;
      // The warm-up passes the very records that are measured afterwards, so room for the largest
      // of them exists by then. It asserts, because after a failed warm-up the second loop would
      // prove nothing.
      for (const Bytes& record : gallery) {
        ASSERT_EQ(
            NfmIdentifyNext(matcher.get(), record.data(), SizeOf(record), details.get(), &score),
            N_OK);
      }
      for (const Bytes& record : gallery) {
        // Armed anew for each record and switched off before the check, so the failure is confined
        // to the one call under test. An allocation in that call would fail and show as a result
        // other than N_OK.
        testsupport::FailCoreAllocationAt(1);
        const NResult result =
            NfmIdentifyNext(matcher.get(), record.data(), SizeOf(record), details.get(), &score);
        testsupport::StopFailingCoreAllocations();
        EXPECT_EQ(result, N_OK);
      }
      EXPECT_EQ(NfmIdentifyEnd(matcher.get()), N_OK);
    }
  }
}

}  // namespace

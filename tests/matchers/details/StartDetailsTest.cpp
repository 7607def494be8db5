// What IdentifyStart reads of the probe: the details record sized for it,
// the finger and palm kinds kept apart, and the library information.
#include <gtest/gtest.h>

#include <string>

#include "matchers/details/DetailsCodecs.h"

namespace {

using namespace matchertest;

// Details is named by the caller and Start is deduced from the function passed in, so one helper
// serves each matcher type. The caller owns the returned record and wraps it at once. A failure is
// reported with EXPECT because ASSERT cannot be used in a function that returns a value; the
// callers then assert that the pointer is not NULL.
template <typename Details, typename Start>
Details* StartWithDetails(Start start, HNObject hMatcher, const Bytes& probe) {
  Details* pDetails = nullptr;
  EXPECT_EQ(start(hMatcher, probe.data(), static_cast<NSizeType>(probe.size()), &pDetails), N_OK);
  return pDetails;
}

// The reset values tell "nothing compared yet" from a real result: counts and scores are -1,
// because 0 could be a genuine outcome, while the geometry is simply 0. Pairs is left to the
// caller, since a reset block may already have an array while its PairCount is still -1.
void ExpectReset(const NfmSubRecordMatch& block) {
  EXPECT_EQ(block.CenterX, 0);
  EXPECT_EQ(block.CenterY, 0);
  EXPECT_EQ(block.Rotation, 0);
  EXPECT_EQ(block.TranslationX, 0);
  EXPECT_EQ(block.TranslationY, 0);
  EXPECT_EQ(block.PairCount, -1);
  EXPECT_EQ(block.Score, -1);
  EXPECT_EQ(block.ConsistentPairs, -1);
}

// Every block is reset, and the blocks of probe subrecords with minutiae
// have room for a pair per minutia (the sanitizer checks the last one).
void ExpectSizedFor(const NfmMatchDetails& details, NBool isPalm, NInt primary, NInt inverted) {
  EXPECT_EQ(details.IsPalm, isPalm);
  EXPECT_EQ(details.Score, 0);
  // Only the first two subrecords of the test records can hold minutiae, so the other four blocks
  // must have no pair array.
  const NInt minutiae[NFM_SUBRECORD_COUNT] = {primary, inverted, 0, 0, 0, 0};
  for (NInt k = 0; k < NFM_SUBRECORD_COUNT; ++k) {
    SCOPED_TRACE(k);
    const NfmSubRecordMatch& block = details.SubRecords[k];
    ExpectReset(block);
    if (minutiae[k] == 0) {
      EXPECT_EQ(block.Pairs, nullptr);
      continue;
    }
    ASSERT_NE(block.Pairs, nullptr);
    // Writes to the last slot that must exist: with 9 minutiae that is Pairs[8]. An array one pair
    // too short makes the sanitizer stop here. The const reference does not prevent the write, as
    // it does not extend to what Pairs points at.
    block.Pairs[minutiae[k] - 1] = {minutiae[k] - 1, 0};
  }
}

TEST(StartDetails, FingerDetailsHaveRoomForTheProbeMinutiae) {
  for (const NBool isPalm : {NFalse, NTrue}) {
    SCOPED_TRACE(isPalm);
    HNObject hMatcher = nullptr;
    ASSERT_EQ(NfmCreateEx(isPalm, &hMatcher), N_OK);
    const Object matcher(hMatcher);
    // Different counts for the two subrecords, 9 and 5, reveal an array sized from the wrong one.
    // The owner is declared after the matcher, so the details are released first.
    const NfmDetails details(
        StartWithDetails<NfmMatchDetails>(NfmIdentifyStart, hMatcher, FingerRecord(isPalm, 9, 5)));
    ASSERT_NE(details, nullptr);
    ExpectSizedFor(*details, isPalm, 9, 5);
  }
}

TEST(StartDetails, TemplateDetailsHoldOneItemPerProbeRecord) {
  HNObject hMatcher = nullptr;
  ASSERT_EQ(NfsmCreateEx(NTrue, &hMatcher), N_OK);
  const Object fingers(hMatcher);
  // The two records differ in size, so an item sized from its neighbour's minutiae would be
  // noticed. The first has no inverted minutiae, which leaves its second block without an array.
  const NfsmDetails fingerDetails(StartWithDetails<NfsmMatchDetails>(
      NfsmIdentifyStart, hMatcher,
      FingerTemplate(NTrue, {FingerRecord(NTrue, 4), FingerRecord(NTrue, 11, 2)})));
  ASSERT_NE(fingerDetails, nullptr);
  EXPECT_EQ(fingerDetails->IsPalm, NTrue);
  EXPECT_EQ(fingerDetails->Score, 0);
  ASSERT_EQ(fingerDetails->Count, 2);
  for (NInt i = 0; i < 2; ++i) {
    EXPECT_EQ(fingerDetails->Items[i].Score, 0);
    // -1 means that no gallery record is chosen yet; 0 would already name the first one.
    EXPECT_EQ(fingerDetails->Items[i].GalleryIndex, -1);
    ASSERT_NE(fingerDetails->Items[i].Details, nullptr);
  }
  ExpectSizedFor(*fingerDetails->Items[0].Details, NTrue, 4, 0);
  ExpectSizedFor(*fingerDetails->Items[1].Details, NTrue, 11, 2);

  const Object irises = NewMatcher(NesmCreate);
  const NesmDetails irisDetails(StartWithDetails<NesmMatchDetails>(
      NesmIdentifyStart, irises.get(),
      IrisTemplate({IrisRecord(1), IrisRecord(2), IrisRecord(1)})));
  ASSERT_NE(irisDetails, nullptr);
  ASSERT_EQ(irisDetails->Count, 3);
  for (NInt i = 0; i < 3; ++i) {
    EXPECT_EQ(irisDetails->Items[i].GalleryIndex, -1);
    // The nested record is there from the start, before any gallery record has been compared.
    ASSERT_NE(irisDetails->Items[i].Details, nullptr);
    EXPECT_EQ(irisDetails->Items[i].Details->Score, 0);
  }

  const Object faces = NewMatcher(NlsmCreate);
  const NlsmDetails faceDetails(StartWithDetails<NlsmMatchDetails>(
      NlsmIdentifyStart, faces.get(), FaceTemplate({FaceRecord(1), FaceRecord(4)})));
  ASSERT_NE(faceDetails, nullptr);
  EXPECT_EQ(faceDetails->Score, 0.0);
  // Both the record and its items start without an index, while the score starts at 0, which is a
  // valid stored score.
  EXPECT_EQ(faceDetails->ProbeIndex, -1);
  ASSERT_EQ(faceDetails->Count, 2);
  EXPECT_EQ(faceDetails->Items[1].GalleryIndex, -1);
}

// A bare iris record counts as a template of one record.
TEST(StartDetails, AnIrisRecordIsATemplateOfOne) {
  const Object irises = NewMatcher(NesmCreate);
  // The probe is passed without the IrisTemplate wrapper used in the previous test.
  const NesmDetails details(
      StartWithDetails<NesmMatchDetails>(NesmIdentifyStart, irises.get(), IrisRecord()));
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->Count, 1);
}

TEST(StartDetails, MultiModalDetailsNestTheProbeModalitiesOnly) {
  const Object matcher = NewMatcher(NMCreate);
  const Bytes fingers = FingerTemplate(NFalse, {FingerRecord(NFalse, 3)});
  const Bytes palms = FingerTemplate(NTrue, {FingerRecord(NTrue, 6), FingerRecord(NTrue, 2)});
  {
    // The inner scope releases the first details before the second probe is tried. This probe
    // carries all four modalities, so each nested pointer must be set.
    const NMDetails details(StartWithDetails<NMMatchDetails>(
        NMIdentifyStart, matcher.get(),
        MultiTemplate(fingers, FaceTemplate({FaceRecord()}), IrisTemplate({IrisRecord()}), palms)));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->Score, 0);
    ASSERT_NE(details->Fingers, nullptr);
    EXPECT_EQ(details->Fingers->IsPalm, NFalse);
    EXPECT_EQ(details->Fingers->Count, 1);
    ASSERT_NE(details->Faces, nullptr);
    EXPECT_EQ(details->Faces->Count, 1);
    ASSERT_NE(details->Irises, nullptr);
    ASSERT_NE(details->Palms, nullptr);
    EXPECT_EQ(details->Palms->IsPalm, NTrue);
    // Nested palm details follow the same sizing rule as those of a single matcher: 6 minutiae
    // give room for 6 pairs in the first block.
    ExpectSizedFor(*details->Palms->Items[0].Details, NTrue, 6, 0);
    // Ends the first identification, so that the same matcher can start again with another probe.
    ASSERT_EQ(NMIdentifyEnd(matcher.get()), N_OK);
  }
  // Only a face is given this time. The other three pointers must be NULL, so nothing of the first
  // probe's modalities may carry over.
  const NMDetails details(StartWithDetails<NMMatchDetails>(
      NMIdentifyStart, matcher.get(), MultiTemplate({}, FaceTemplate({FaceRecord()}), {}, {})));
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->Fingers, nullptr);
  EXPECT_NE(details->Faces, nullptr);
  EXPECT_EQ(details->Irises, nullptr);
  EXPECT_EQ(details->Palms, nullptr);
}

// Details made by IdentifyStart are written and read like any others.
TEST(StartDetails, StartDetailsHaveAStoredForm) {
  const Object matcher = NewMatcher(NMCreate);
  const NMDetails details(StartWithDetails<NMMatchDetails>(
      NMIdentifyStart, matcher.get(),
      MultiTemplate(FingerTemplate(NFalse, {FingerRecord(NFalse, 3)}), FaceTemplate({FaceRecord()}),
                    IrisTemplate({IrisRecord()}),
                    FingerTemplate(NTrue, {FingerRecord(NTrue, 6)}))));
  // These records hold -1 for indexes and pair counts, so this checks that the writer accepts the
  // starting values and not just finished results.
  const Bytes stored = Serialized(kNM, details.get());
  ASSERT_FALSE(stored.empty());
  const ReadDetails read(kNM, stored);
  ASSERT_EQ(read.Result(), N_OK);
  // The comparison is made on stored bytes because the records themselves differ: a block with
  // PairCount -1 may have a pair array here, but reads back with Pairs NULL.
  EXPECT_EQ(Serialized(kNM, read.Get()), stored);
}

// A finger matcher takes finger records and templates only, a palm matcher
// palm ones only; the refused probe leaves the matcher idle.
TEST(StartDetails, FingerAndPalmProbesAreKeptApart) {
  // The lambdas capture nothing, so they convert to plain function pointers; they pass NULL for
  // the details, which are optional. Each case holds a valid probe of either kind, so a refusal
  // can only come from the mismatch.
  const struct {
    const char* name;
    NResult (*createEx)(NBool, HNObject*);
    NResult (*start)(HNObject, const void*, NSizeType);
    NResult (*end)(HNObject);
    Bytes fingerProbe;
    Bytes palmProbe;
    const char16_t* message;
  } cases[] = {
      {"NFMatcher", NfmCreateEx,
       [](HNObject h, const void* p, NSizeType s) { return NfmIdentifyStart(h, p, s, nullptr); },
       NfmIdentifyEnd, FingerRecord(NFalse, 3), FingerRecord(NTrue, 3),
       u"Passed finger NFRecord to palm NFMatcher or vice versa"},
      {"NfsMatcher", NfsmCreateEx,
       [](HNObject h, const void* p, NSizeType s) { return NfsmIdentifyStart(h, p, s, nullptr); },
       NfsmIdentifyEnd, FingerTemplate(NFalse, {FingerRecord(NFalse, 3)}),
       FingerTemplate(NTrue, {FingerRecord(NTrue, 3)}),
       u"Passed finger NFTemplate to palm NfsMatcher or vice versa"},
  };
  for (const auto& c : cases) {
    for (const NBool isPalm : {NFalse, NTrue}) {
      SCOPED_TRACE(std::string(c.name) + (isPalm ? " palm" : " finger"));
      HNObject hMatcher = nullptr;
      ASSERT_EQ(c.createEx(isPalm, &hMatcher), N_OK);
      const Object matcher(hMatcher);
      // The probe of the opposite kind goes first, while the matcher has not started anything.
      const Bytes& other = isPalm ? c.fingerProbe : c.palmProbe;
      EXPECT_EQ(c.start(hMatcher, other.data(), static_cast<NSizeType>(other.size())),
                N_E_ARGUMENT);
      EXPECT_LAST_ERROR(N_E_ARGUMENT, c.message, u"");
      // There is nothing to end, which proves that the refused start did not leave an
      // identification half open.
      EXPECT_EQ(c.end(hMatcher), N_E_INVALID_OPERATION);
      const Bytes& own = isPalm ? c.palmProbe : c.fingerProbe;
      // The same matcher then accepts its own kind, so the refusal has no lasting effect.
      EXPECT_EQ(c.start(hMatcher, own.data(), static_cast<NSizeType>(own.size())), N_OK);
    }
  }
}

TEST(StartDetails, IsPalmAnswersTheKindFixedAtCreation) {
  const struct {
    NResult (*createEx)(NBool, HNObject*);
    NResult (*isPalm)(HNObject, NBool*);
  } cases[] = {{NfmCreateEx, NfmIsPalm}, {NfsmCreateEx, NfsmIsPalm}};
  for (const auto& c : cases) {
    // 7 stands for any non-zero flag: it must create a palm matcher and be reported as exactly
    // NTrue, not as 7.
    for (const NBool isPalm : {NFalse, NTrue, 7}) {
      HNObject hMatcher = nullptr;
      ASSERT_EQ(c.createEx(isPalm, &hMatcher), N_OK);
      const Object matcher(hMatcher);
      // -1 is neither answer, so a getter that succeeds without writing the value is caught.
      NBool value = -1;
      ASSERT_EQ(c.isPalm(hMatcher, &value), N_OK);
      EXPECT_EQ(value, isPalm != 0 ? NTrue : NFalse);
      EXPECT_EQ(c.isPalm(hMatcher, nullptr), N_E_ARGUMENT_NULL);
      EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pValue is NULL", u"pValue");
    }
  }
  // Creation without a kind gives a finger matcher.
  HNObject hMatcher = nullptr;
  ASSERT_EQ(NfmCreate(&hMatcher), N_OK);
  const Object matcher(hMatcher);
  NBool value = -1;
  ASSERT_EQ(NfmIsPalm(hMatcher, &value), N_OK);
  EXPECT_EQ(value, NFalse);
}

TEST(BioCompareGetInfo, FillsBothFormsWithTheSameTexts) {
  NModuleVersionInfoW wide;
  NModuleVersionInfoA narrow;
  // Filling both structures with a non-zero pattern makes sure that the terminators, the version
  // numbers and the empty texts are really written by the call. With zeroed memory, an untouched
  // field would look like an empty text.
  std::memset(&wide, 0x55, sizeof wide);
  std::memset(&narrow, 0x55, sizeof narrow);
  ASSERT_EQ(BioCompareGetInfoW(&wide), N_OK);
  ASSERT_EQ(BioCompareGetInfoA(&narrow), N_OK);
  EXPECT_EQ(std::u16string(wide.title), u"Tavrel BioCompare 3.1");
  EXPECT_EQ(std::u16string(wide.company), u"Tavrel");
  EXPECT_EQ(std::string(narrow.title), "Tavrel BioCompare 3.1");
  EXPECT_EQ(std::string(narrow.company), "Tavrel");
  EXPECT_EQ(std::string(narrow.product), "Tavrel Biometrics");
  EXPECT_FALSE(std::string(narrow.notice).empty());
  // A generic lambda, because the wide and narrow structures are separate types with the same
  // version fields. As vectors, the four numbers compare in one step.
  const auto version = [](const auto& info) {
    return std::vector<NInt>{info.versionMajor, info.versionMinor, info.versionBuild,
                             info.versionRevision};
  };
  EXPECT_EQ(version(wide), (std::vector<NInt>{3, 1, 0, 1}));
  EXPECT_EQ(version(narrow), version(wide));
  // A first character of 0 means an empty text; left untouched, it would still hold the fill
  // pattern.
  EXPECT_EQ(wide.additionalInfo[0], 0);
  EXPECT_EQ(narrow.additionalInfo[0], 0);
  EXPECT_EQ(BioCompareGetInfoW(nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(BioCompareGetInfoA(nullptr), N_E_ARGUMENT_NULL);
}

}  // namespace

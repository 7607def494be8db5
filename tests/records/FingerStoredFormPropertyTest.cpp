// Random finger and palm records saved in each stored version with a set of
// save flags and loaded back with a set of load flags: the size query equals
// the bytes written, and the loaded record equals the saved one less what
// the version and the flags leave out, whether its minutia sets are parsed
// during the load or deferred to their first update (into a reloaded work
// record with neighbour geometry, as the matchers load their galleries).
#include <gtest/gtest.h>

#include "FingerRecord.h"
#include "RandomFingerRecords.h"

using namespace fingertest;

namespace {

constexpr NUInt kSkipSaved = NFR_SKIP_QUALITIES | NFR_SKIP_CURVATURES | NFR_SKIP_GS |
                             NFR_SKIP_RIDGE_COUNTS | NFR_SKIP_SINGULAR_POINTS;
constexpr NUInt kGalleryFlags = NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS |
                                NFR_SKIP_CURVATURES | NFR_SKIP_GS | NFR_MAIN_SUBRECORD_ONLY;
constexpr int kRecordsPerVersion = 10000;

struct FlagSet {
  const char* name;
  NUInt save;
  NUInt load;
};

constexpr FlagSet kFlagSets[] = {
    {"plain", 0, 0},
    {"with grid", NFR_SAVE_BLOCKED_ORIENTS, 0},
    {"skipping on save", kSkipSaved, 0},
    {"skipping on load", NFR_SAVE_BLOCKED_ORIENTS, kSkipSaved | NFR_SKIP_BLOCKED_ORIENTS},
    {"main set only", NFR_SAVE_BLOCKED_ORIENTS, NFR_MAIN_SUBRECORD_ONLY},
    {"matcher gallery", NFR_SAVE_BLOCKED_ORIENTS, kGalleryFlags},
};

using SaveFunction = NResult (*)(HNFRecord, void*, NSizeType, NUInt, NSizeType*);

// One stored version: how to save it, which records it takes, and what a
// save and load through it keep of a record (applied to a clone).
struct StoredVersion {
  const char* name;
  SaveFunction save;
  NUInt versionFlags;
  bool takesPalms;
  RandomRecordShape shape;
  void (*keep)(HNObject hExpected, const FlagSet& flags);
};

void ClearPoints(HNObject hRecord) {
  EXPECT_EQ(NFRecordClearCores(hRecord), 0);
  EXPECT_EQ(NFRecordClearDeltas(hRecord), 0);
  EXPECT_EQ(NFRecordClearDoubleCores(hRecord), 0);
}

// What versions 2 and 3 share: skipped fields, points and sets are gone.
// Ridge counts skipped on load leave version 2 without a type and version 3
// with its type and lists selected anew, without ridge counts.
void KeepSignedForm(HNObject hExpected, const FlagSet& flags, bool version3) {
  NFRecord& record = *FingerFields(hExpected);
  const NUInt skipped = flags.save | flags.load;
  NInt format = record.MinutiaFormat;
  if ((skipped & NFR_SKIP_QUALITIES) != 0) format &= ~NFMF_HAS_QUALITY;
  if ((skipped & NFR_SKIP_CURVATURES) != 0) format &= ~NFMF_HAS_CURVATURE;
  if ((skipped & NFR_SKIP_GS) != 0) format &= ~NFMF_HAS_G;
  EXPECT_EQ(NFRecordSetMinutiaFormat(hExpected, format), 0);
  const NInt type = record.RidgeCountsType;
  if ((skipped & NFR_SKIP_RIDGE_COUNTS) != 0) {
    EXPECT_EQ(NFRecordSetRidgeCountsType(hExpected, 0), 0);
    if (version3 && (flags.save & NFR_SKIP_RIDGE_COUNTS) == 0) {
      EXPECT_EQ(NFRecordSetRidgeCountsType(hExpected, type), 0);
    }
  }
  if ((skipped & NFR_SKIP_SINGULAR_POINTS) != 0) ClearPoints(hExpected);
  const bool mainOnly = (flags.load & NFR_MAIN_SUBRECORD_ONLY) != 0;
  const bool gridKept = !version3 && (flags.save & NFR_SAVE_BLOCKED_ORIENTS) != 0 &&
                        (flags.load & NFR_SKIP_BLOCKED_ORIENTS) == 0 && !mainOnly;
  if (!gridKept) {
    record.BoWidth = 0;
    record.BoHeight = 0;
  }
  if (mainOnly) {
    record.SubRecordMask = 0;
    for (int k = 1; k < nrec::kSubRecordCount; ++k) {
      NFSubRecord& set = record.*nrec::kSubRecords[k];
      set.G = 255;
      set.Minutiae.Count = 0;
      set.MinutiaeNeighbors.Count = 0;
    }
  }
}

void KeepVersion2(HNObject hExpected, const FlagSet& flags) {
  KeepSignedForm(hExpected, flags, false);
}
void KeepVersion3(HNObject hExpected, const FlagSet& flags) {
  KeepSignedForm(hExpected, flags, true);
}

const StoredVersion kVersions[] = {
    {"version 2",
     NFRecordSaveToMemory,
     2u << NFR_VERSION_SHIFT,
     false,
     {.maxMinutiaType = 2},
     KeepVersion2},
    {"version 3", NFRecordSaveToMemory, 3u << NFR_VERSION_SHIFT, true, {}, KeepVersion3},
};

Object Clone(HNObject hRecord) {
  HNObject hClone = nullptr;
  EXPECT_EQ(NFRecordClone(hRecord, &hClone), 0);
  return Object(hClone);
}

TEST(FingerStoredFormProperty, SaveThenLoadKeepsTheRecord) {
  for (const StoredVersion& version : kVersions) {
    SCOPED_TRACE(version.name);
    const Object work = NewFingerRecord(N_FLAG_RELOADABLE);
    int failures = 0;
    for (std::uint32_t seed = 0; seed < kRecordsPerVersion && failures < 5; ++seed) {
      const FlagSet& flags = kFlagSets[seed % std::size(kFlagSets)];
      RandomRecordShape shape = version.shape;
      shape.isPalm = version.takesPalms && seed % 2 == 1;
      const Object source = RandomFingerRecord(seed, shape);
      const NUInt saveFlags = version.versionFlags | flags.save;

      NSizeType size = 0;
      ASSERT_EQ(version.save(source.get(), nullptr, 0, saveFlags, &size), 0) << seed;
      std::vector<std::uint8_t> bytes(size);
      NSizeType written = 0;
      ASSERT_EQ(version.save(source.get(), bytes.data(), size, saveFlags, &written), 0) << seed;
      ASSERT_EQ(written, size) << seed;

      const Object expected = Clone(source.get());
      version.keep(expected.get(), flags);
      const FingerRecordSnapshot want = Snapshot(expected.get());

      HNObject hLoaded = nullptr;
      ASSERT_EQ(NFRecordCreateFromMemory(bytes.data(), size, flags.load, nullptr, &hLoaded), 0)
          << seed << ", " << flags.name;
      const Object eager(hLoaded);
      ASSERT_EQ(NFRecordLoadFromMemory(work.get(), bytes.data(), size,
                                       flags.load | N_FLAG_REFERENCE_BUFFER, nullptr),
                0)
          << seed << ", " << flags.name;
      for (const auto& [how, hRecord] :
           {std::pair{"eager", eager.get()}, {"deferred", work.get()}}) {
        const std::string difference = Difference(want, Snapshot(hRecord));
        if (!difference.empty()) {
          ADD_FAILURE() << "seed " << seed << ", " << flags.name << ", " << how << ": "
                        << difference;
          ++failures;
        }
      }
    }
  }
}

}  // namespace

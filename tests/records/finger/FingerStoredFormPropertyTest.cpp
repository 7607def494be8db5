// Random finger and palm records saved in each stored version with a set of
// save flags and loaded back with a set of load flags: the size query equals
// the bytes written, and the loaded record equals the saved one less what
// the version and the flags leave out, whether its minutia sets are parsed
// during the load or deferred to their first update (into a reloaded work
// record with neighbour geometry, as the matchers load their galleries).
// Records that no stored form keeps fail the size query as they fail the
// save.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "finger/FingerRecord.h"
#include "records/finger/RandomFingerRecords.h"

using namespace fingertest;

namespace {

constexpr NUInt kSkipSaved = NFR_SKIP_QUALITIES | NFR_SKIP_CURVATURES | NFR_SKIP_GS |
                             NFR_SKIP_RIDGE_COUNTS | NFR_SKIP_SINGULAR_POINTS;
constexpr NUInt kGalleryFlags = NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS |
                                NFR_SKIP_CURVATURES | NFR_SKIP_GS | NFR_MAIN_SUBRECORD_ONLY;
constexpr int kRecordsPerVersion = 10000;
constexpr int kMeasuredRecordsPerVersion = 3000;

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

void ClearAdditionalSets(NFRecord& record) {
  record.SubRecordMask = 0;
  for (int k = 1; k < nrec::kSubRecordCount; ++k) {
    NFSubRecord& set = record.*nrec::kSubRecords[k];
    set.G = 255;
    set.Minutiae.Count = 0;
    set.MinutiaeNeighbors.Count = 0;
  }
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
  if (mainOnly) ClearAdditionalSets(record);
}

void KeepVersion2(HNObject hExpected, const FlagSet& flags) {
  KeepSignedForm(hExpected, flags, false);
}
void KeepVersion3(HNObject hExpected, const FlagSet& flags) {
  KeepSignedForm(hExpected, flags, true);
}

template <typename Item>
void Widen(NFRecord& record, const NList<Item>& items) {
  for (const Item& item : std::span(items.Items, items.Count)) {
    record.Width = std::max<uint16_t>(record.Width, item.X + 1);
    record.Height = std::max<uint16_t>(record.Height, item.Y + 1);
  }
}

// Version 1 keeps G, the main minutiae without qualities, in steps of 1.5
// degrees and with type 3 as 0, their curvatures and Gs when some minutia
// has one, the singular points' positions with the cores' directions, and
// the grid; the image size is what holds every item and the grid, at 500
// ppi.
void KeepVersion1(HNObject hExpected, const FlagSet& flags) {
  NFRecord& record = *FingerFields(hExpected);
  const NUInt skipped = flags.save | flags.load;
  EXPECT_EQ(NFRecordSetRidgeCountsType(hExpected, 0), 0);
  ClearAdditionalSets(record);
  record.Position = 0;
  record.ImpressionType = 0;
  record.PatternClass = 0;
  record.Quality = 255;
  record.CbeffProductType = 0;
  record.SubRecord.G = 255;
  const std::span minutiae(record.SubRecord.Minutiae.Items, record.SubRecord.Minutiae.Count);
  const auto keeps = [&](NInt bit, NUInt skip, auto field) {
    return (record.MinutiaFormat & bit) != 0 && (skipped & skip) == 0 &&
           std::any_of(minutiae.begin(), minutiae.end(),
                       [field](const NFMinutia& minutia) { return minutia.*field != 255; });
  };
  const bool curvatures = keeps(NFMF_HAS_CURVATURE, NFR_SKIP_CURVATURES, &NFMinutia::Curvature);
  const bool gs = keeps(NFMF_HAS_G, NFR_SKIP_GS, &NFMinutia::G);
  record.MinutiaFormat = (curvatures ? NFMF_HAS_CURVATURE : 0) | (gs ? NFMF_HAS_G : 0);
  for (NFMinutia& minutia : minutiae) {
    minutia = {minutia.X,
               minutia.Y,
               minutia.Type == 3 ? 0 : minutia.Type,
               StoredAngle(minutia.Angle),
               0,
               curvatures ? minutia.Curvature : NByte{255},
               gs ? minutia.G : NByte{255}};
  }
  if ((skipped & NFR_SKIP_SINGULAR_POINTS) != 0) ClearPoints(hExpected);
  for (NFCore& core : std::span(record.Cores.Items, record.Cores.Count)) {
    if (core.Angle >= 0) core.Angle = StoredAngle(core.Angle);
  }
  for (NFDelta& delta : std::span(record.Deltas.Items, record.Deltas.Count)) {
    delta = {delta.X, delta.Y, -1, -1, -1};
  }
  if ((flags.save & NFR_SAVE_BLOCKED_ORIENTS) == 0 ||
      (flags.load & NFR_SKIP_BLOCKED_ORIENTS) != 0) {
    record.BoWidth = 0;
    record.BoHeight = 0;
  }
  record.HorzResolution = 500;
  record.VertResolution = 500;
  record.Width = static_cast<uint16_t>(std::max(1, 16 * record.BoWidth));
  record.Height = static_cast<uint16_t>(std::max(1, 16 * record.BoHeight));
  Widen(record, record.SubRecord.Minutiae);
  Widen(record, record.Cores);
  Widen(record, record.Deltas);
  Widen(record, record.DoubleCores);
}

const StoredVersion kVersions[] = {
    {"version 1", NFRecordSaveToMemoryV1, 0, false, {}, KeepVersion1},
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

// Records with items that a stored form cannot keep (minutiae of type 3 in
// version 2, a stray item beyond the image) among sound ones: the size query
// fails exactly when the save does, with the same code, and otherwise tells
// the bytes written.
TEST(FingerStoredFormProperty, SizeQueryFailsExactlyWhenTheSaveDoes) {
  for (const StoredVersion& version : kVersions) {
    SCOPED_TRACE(version.name);
    int refused = 0;
    for (std::uint32_t seed = 0; seed < kMeasuredRecordsPerVersion; ++seed) {
      RandomRecordShape shape = version.shape;
      shape.isPalm = version.takesPalms && seed % 2 == 1;
      shape.strayItems = true;
      if (seed % 3 == 0) shape.maxMinutiaType = 3;
      const Object record = RandomFingerRecord(seed, shape);
      const NUInt flags = version.versionFlags | kFlagSets[seed % std::size(kFlagSets)].save;
      NSizeType size = 0;
      const NResult measured = version.save(record.get(), nullptr, 0, flags, &size);
      std::vector<std::uint8_t> bytes(measured == 0 ? size : 0x10000);
      NSizeType written = 0;
      ASSERT_EQ(version.save(record.get(), bytes.data(), bytes.size(), flags, &written), measured)
          << seed;
      if (measured == 0) {
        ASSERT_EQ(written, size) << seed;
      } else {
        ++refused;
      }
    }
    // Both kinds of outcome are covered.
    EXPECT_GT(refused, kMeasuredRecordsPerVersion / 10);
    EXPECT_LT(refused, kMeasuredRecordsPerVersion * 9 / 10);
  }
}

}  // namespace

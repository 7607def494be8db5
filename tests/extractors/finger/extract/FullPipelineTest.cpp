// The full pipeline on a real print, one switch at a time: update mode,
// singular points off, no G image, no filtering, the returned skeleton and
// the switches the default leaves off, each against a run with the default
// parameters; and the pipeline run a stage at a time, as the tools run it,
// against the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "extractors/finger/FingerRecords.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/PrintImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "extractors/finger/extract/PipelineTest.h"
#include "finger/extract/FullPipeline.h"
#include "finger/extract/Pipelines.h"

namespace fingertest {
namespace {

class FullPipeline : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    params_ = FieldsOf(extractor_).Params;
  }

  // A new record of the print's size that asks for the sets of mask, of
  // the full extractor's kind, as record building starts one.
  ObjectPtr NewRecord(NInt mask) const {
    const NImage& image = nraster::ImageOf(print_.get());
    ObjectPtr record = EmptyRecord(image.width, image.height, 2);
    RecordFields(record).CbeffProductType = 256;
    RecordFields(record).SubRecordMask = mask;
    RecordFields(record).MinutiaFormat = NFMF_HAS_QUALITY | NFMF_HAS_G;
    return record;
  }

  // One run on a fresh copy of the print into record (a new one when null).
  PipelineRun Extract(const nfe::PipelineArguments& arguments, NInt mask, ObjectPtr record = ObjectPtr()) const {
    nfe::RowImageStore store;
    const nfe::RowImage rows = CopyToRows(nraster::ImageOf(print_.get()), store);
    if (record == nullptr) record = NewRecord(mask);
    EXPECT_EQ(nfe::NfeExtractFeatures(rows, RecordFields(record), params_, arguments), N_OK);
    return {std::move(record), PixelsOf(rows)};
  }

  // A record of at least a dozen minutiae in each set, every one inside the
  // image and with its neighbours, that saves and loads back as it is.
  static void ExpectSound(const ObjectPtr& record) {
    const NFRecord& fields = RecordFields(record);
    const synthetic::Bytes bytes = Saved(record);
    HNFRecord hLoaded = nullptr;
    ASSERT_EQ(NFRecordCreateFromMemory(bytes.data(), bytes.size(), 0, nullptr, &hLoaded), N_OK);
    const ObjectPtr loaded(hLoaded);
    for (const auto member : {&NFRecord::SubRecord, &NFRecord::InvertedSubRecord}) {
      const NFSubRecord& set = fields.*member;
      EXPECT_GE(set.Minutiae.Count, 12);
      EXPECT_EQ(set.MinutiaeNeighbors.Count, set.Minutiae.Count);
      for (const Found& m : MinutiaeOf(set)) {
        EXPECT_LT(m.x, fields.Width) << m;
        EXPECT_LT(m.y, fields.Height) << m;
      }
      EXPECT_EQ(MinutiaeOf(RecordFields(loaded).*member), MinutiaeOf(set));
    }
  }

  NfeParams params_{};
};

TEST_F(FullPipeline, UpdateModeKeepsTheSingularPointsAndMinutiae) {
  PipelineRun first = Extract(Defaults(), 1);
  NFRecord& record = RecordFields(first.record);
  ASSERT_GT(record.Cores.Count + record.Deltas.Count, 0) << "the print shows singular points";
  const std::vector<Found> minutiae = MinutiaeOf(record.SubRecord);
  const NInt cores = record.Cores.Count, deltas = record.Deltas.Count;
  // Singular points off would empty the lists of a new record; an updated
  // record keeps them, since the block field and the cut are skipped.
  nfe::PipelineArguments update = Defaults();
  update.update = true;
  update.extractSingularPoints = false;
  const PipelineRun updated = Extract(update, 1, std::move(first.record));
  const NFRecord& after = RecordFields(updated.record);
  EXPECT_EQ(after.Cores.Count, cores);
  EXPECT_EQ(after.Deltas.Count, deltas);
  EXPECT_EQ(MinutiaeOf(after.SubRecord), minutiae);
}

TEST_F(FullPipeline, SingularPointsOffEmptiesTheListsOfANewRecord) {
  nfe::PipelineArguments arguments = Defaults();
  arguments.extractSingularPoints = false;
  const PipelineRun run = Extract(arguments, 1);
  const NFRecord& record = RecordFields(run.record);
  EXPECT_EQ(record.Cores.Count, 0);
  EXPECT_EQ(record.Deltas.Count, 0);
  EXPECT_EQ(record.DoubleCores.Count, 0);
  EXPECT_GT(record.SubRecord.Minutiae.Count, 0);
}

TEST_F(FullPipeline, WithoutTheGImageMinutiaeCarryNoDensity) {
  const auto distinctGs = [](const NFSubRecord& set) {
    std::vector<NByte> gs;
    for (NInt i = 0; i < set.Minutiae.Count; ++i) gs.push_back(set.Minutiae.Items[i].G);
    std::sort(gs.begin(), gs.end());
    return std::unique(gs.begin(), gs.end()) - gs.begin();
  };
  EXPECT_GT(distinctGs(RecordFields(Extract(Defaults(), 1).record).SubRecord), 1);
  params_.UseGImage = 0;
  const PipelineRun run = Extract(Defaults(), 1);
  const NFSubRecord& set = RecordFields(run.record).SubRecord;
  EXPECT_GT(set.Minutiae.Count, 10);
  EXPECT_EQ(distinctGs(set), 1);
}

TEST_F(FullPipeline, WithoutFilteringTheUnfilteredSetsEqualTheFilteredOnes) {
  const PipelineRun filtered = Extract(Defaults(), 7);
  EXPECT_NE(MinutiaeOf(RecordFields(filtered.record).AuxSubRecord), MinutiaeOf(RecordFields(filtered.record).SubRecord));
  params_.OrientFilteringIterations = 0;
  params_.FilteringNecessaryIterations = 0;
  params_.FilteringAdditionalIterations = 0;
  const PipelineRun run = Extract(Defaults(), 7);
  const NFRecord& record = RecordFields(run.record);
  EXPECT_GT(record.SubRecord.Minutiae.Count, 0);
  EXPECT_EQ(MinutiaeOf(record.AuxSubRecord), MinutiaeOf(record.SubRecord));
  EXPECT_EQ(MinutiaeOf(record.AuxInvertedSubRecord), MinutiaeOf(record.InvertedSubRecord));
}

TEST_F(FullPipeline, TheCallerGetsTheSkeletonOrTheBinaryImage) {
  const auto ridgePixels = [](const std::vector<NByte>& image) {
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](NByte v) { return v == 0 || v == 255; }));
    return std::count(image.begin(), image.end(), NByte{0});
  };
  nfe::PipelineArguments skeleton = Defaults();
  skeleton.returnSkeleton = true;
  const PipelineRun binaryRun = Extract(Defaults(), 1);
  const PipelineRun skeletonRun = Extract(skeleton, 1);
  const auto binary = ridgePixels(binaryRun.returned);
  const auto thin = ridgePixels(skeletonRun.returned);
  // Ridges are several pixels wide at 500 ppi; their skeleton is one.
  EXPECT_GT(thin, 0);
  EXPECT_LT(thin * 2, binary);
  // Both are whitened outside the usable area, which the corners are in.
  const NImage& image = nraster::ImageOf(print_.get());
  for (const std::vector<NByte>* returned : {&binaryRun.returned, &skeletonRun.returned}) {
    EXPECT_EQ(returned->front(), 255);
    EXPECT_EQ((*returned)[image.width - 1], 255);
    EXPECT_EQ(returned->back(), 255);
  }
  EXPECT_EQ(MinutiaeOf(RecordFields(binaryRun.record).SubRecord), MinutiaeOf(RecordFields(skeletonRun.record).SubRecord));
}

// The switches the default leaves off, each on its own: the record is
// sound and its minutiae are not the default run's. With ExtractMinutiaType
// each set keeps its own minutiae of that type ahead of the ones of the
// other type, which its inverted partner gave it.
TEST_F(FullPipeline, EachSwitchOffByDefaultMakesASoundRecordOfItsOwn) {
  const std::vector<Found> defaults = MinutiaeOf(RecordFields(Extract(Defaults(), 1).record).SubRecord);
  const struct {
    const char* name;
    std::function<void(NfeParams&, nfe::PipelineArguments&)> set;
    NInt keptType;
  } cases[] = {
      {"UareU4KTweaks", [](NfeParams& p, nfe::PipelineArguments&) { p.UareU4KTweaks = 1; }, 0},
      {"WienerFirst", [](NfeParams& p, nfe::PipelineArguments&) { p.WienerFirst = 1; }, 0},
      {"ExtractMinutiaType 1", [](NfeParams&, nfe::PipelineArguments& a) { a.extractMinutiaType = 1; }, 1},
      {"ExtractMinutiaType 2", [](NfeParams&, nfe::PipelineArguments& a) { a.extractMinutiaType = 2; }, 2},
  };
  const NfeParams defaultParams = params_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params_ = defaultParams;
    nfe::PipelineArguments arguments = Defaults();
    c.set(params_, arguments);
    const PipelineRun run = Extract(arguments, 1);
    ExpectSound(run.record);
    const NFRecord& record = RecordFields(run.record);
    EXPECT_NE(MinutiaeOf(record.SubRecord), defaults);
    if (c.keptType == 0) continue;
    for (const NFSubRecord* set : {&record.SubRecord, &record.InvertedSubRecord}) {
      const std::vector<Found> minutiae = MinutiaeOf(*set);
      const auto kept = [&](const Found& m) { return m.type == c.keptType; };
      EXPECT_TRUE(std::is_partitioned(minutiae.begin(), minutiae.end(), kept));
      EXPECT_FALSE(std::all_of(minutiae.begin(), minutiae.end(), kept)) << "the partner gave some";
    }
  }
}

TEST_F(FullPipeline, AStagedRunLeavesTheFieldsAndTheSkeletonOfTheWholeRun) {
  nfe::PipelineArguments skeleton = Defaults();
  skeleton.returnSkeleton = true;
  const PipelineRun whole = Extract(skeleton, 1);

  nfe::RowImageStore store;
  const nfe::RowImage rows = CopyToRows(nraster::ImageOf(print_.get()), store);
  const ObjectPtr record = NewRecord(1);
  nfe::FullPipeline staged(rows, RecordFields(record), params_, skeleton);
  ASSERT_EQ(staged.Allocate(), N_OK);
  ASSERT_EQ(staged.Normalise(), N_OK);
  ASSERT_EQ(staged.Orient(), N_OK);
  // The fields are settled before binarisation: the quality, and the
  // usable area the later stages keep to.
  EXPECT_EQ(RecordFields(record).Quality, RecordFields(whole.record).Quality);
  const std::vector<NByte> orientations = PixelsOf(staged.Orientations());
  ASSERT_EQ(staged.Binarize(), N_OK);
  ASSERT_EQ(staged.FindMinutiae(), N_OK);
  EXPECT_EQ(MinutiaeOf(RecordFields(record).SubRecord), MinutiaeOf(RecordFields(whole.record).SubRecord));
  // The skeleton the whole run returns is the staged one whitened outside
  // the usable area.
  const std::vector<NByte> thinned = PixelsOf(staged.Binary());
  ASSERT_EQ(thinned.size(), whole.returned.size());
  std::size_t usable = 0;
  for (std::size_t i = 0; i < thinned.size(); ++i) {
    if ((orientations[i] & 0x80) != 0) continue;
    ++usable;
    ASSERT_EQ(thinned[i], whole.returned[i]) << "pixel " << i;
  }
  EXPECT_GT(usable, thinned.size() / 4);
}

}  // namespace
}  // namespace fingertest

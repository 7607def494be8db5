// The light pipeline called on its own, on the print halved as record
// building halves it: the temporary record it fills and the image it
// leaves.
#include <gtest/gtest.h>

#include <utility>

#include "rasterlib/ImageLayout.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/PrintImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "extractors/finger/extract/PipelineTest.h"
#include "finger/extract/Pipelines.h"
#include "finger/framing/Resampling.h"

namespace fingertest {
namespace {

class LightPipeline : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    params_ = FieldsOf(extractor_).LightParams;
  }

  // One run on the print halved into a fresh image, with a record that
  // asks for the inverted set when mask is 1.
  PipelineRun Extract(NInt mask) const {
    const NImage& image = nraster::ImageOf(print_.get());
    nfe::RowImageStore store;
    EXPECT_EQ(store.Allocate(image.width / 2, image.height / 2), N_OK);
    const nfe::RowImage rows = store.Image();
    const nfe::FrameBox whole{0, 0, static_cast<NInt>(image.width), static_cast<NInt>(image.height)};
    EXPECT_EQ(nfe::NfeResample({static_cast<const NByte*>(image.planes[0]), image.stride}, whole, rows), N_OK);
    ObjectPtr record = EmptyRecord(rows.width, rows.height, 2);
    NFRecord& fields = RecordFields(record);
    fields.SubRecordMask = mask;
    fields.MinutiaFormat = NFMF_HAS_QUALITY | NFMF_HAS_G;
    EXPECT_EQ(nfe::NfeExtractLightFeatures(rows, fields, params_, Defaults()), N_OK);
    return {std::move(record), PixelsOf(rows)};
  }

  NfeLightParams params_{};
};

TEST_F(LightPipeline, TheInvertedSetIsMadeOnlyWhenTheMaskAsksForIt) {
  for (const NInt mask : {0, 1}) {
    const PipelineRun run = Extract(mask);
    const NFRecord& record = RecordFields(run.record);
    EXPECT_GE(record.SubRecord.Minutiae.Count, 12) << mask;
    EXPECT_EQ(record.InvertedSubRecord.Minutiae.Count > 0, mask == 1) << mask;
  }
}

// The light record keeps no singular points, and they are dropped before
// the usable-area mask: no pixel stays usable for being near one, so the
// distance that spares such pixels changes nothing.
TEST_F(LightPipeline, ItsResultsDoNotDependOnTheSingularPointDistance) {
  const PipelineRun reference = Extract(1);
  const NFRecord& expected = RecordFields(reference.record);
  for (const NInt distance : {0, 64}) {
    SCOPED_TRACE(distance);
    params_.BadAreaSPDistance = distance;
    const PipelineRun run = Extract(1);
    const NFRecord& record = RecordFields(run.record);
    EXPECT_EQ(record.Cores.Count + record.Deltas.Count + record.DoubleCores.Count, 0);
    EXPECT_EQ(MinutiaeOf(record.SubRecord), MinutiaeOf(expected.SubRecord));
    EXPECT_EQ(MinutiaeOf(record.InvertedSubRecord), MinutiaeOf(expected.InvertedSubRecord));
    EXPECT_EQ(record.G, expected.G);
    EXPECT_TRUE(run.returned == reference.returned) << "the image left differs";
  }
}

}  // namespace
}  // namespace fingertest

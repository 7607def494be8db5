// The extraction core run as the extractor runs it: the Extract settings of a
// new extractor with both filter grids, an empty record, and the status.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ExtractInternal.h"
#include "ExtractionTestSupport.h"
#include "NLRecord.h"
#include "NObject.h"
#include "NRecordLayouts.h"
#include "TemplateTestSupport.h"

namespace facetest {

// The Extract block with the coarse grid (9 x 9 points 15 apart) and the fine
// grid (29 x 29 points 5 apart) that an extractor builds.
class ExtractSetup {
 public:
  ExtractSetup() : coarse_(MakeGrid(4, 15, 15)), fine_(MakeGrid(14, 5, 5)) {
    params.CoarseGrid = coarse_.get();
    params.FineGrid = fine_.get();
  }
  NleExtractParams params = DefaultExtractParams();

 private:
  GridPtr coarse_;
  GridPtr fine_;
};

struct Extraction {
  NResult result = N_OK;
  NInt status = nleesNone;
  NByte quality = 0;
  uint16_t productType = 0;
  NInt tag = 0;
  nle::test::Subrecords subrecords;
};

inline Extraction Extract(const NleExtractParams& params, HNImage hImage,
                          const NleDetectionDetails& details) {
  HNLRecord hRecord = nullptr;
  EXPECT_EQ(NLRecordCreate(0, &hRecord), N_OK);
  Extraction e;
  e.result = NleExtractInternal(&params, hImage, &details, &e.status, hRecord);
  const NLRecord* record = reinterpret_cast<const NLRecord*>(hRecord);
  e.quality = record->Quality;
  e.productType = record->CbeffProductType;
  e.tag = record->Tag;
  e.subrecords = nle::test::SubrecordsOf(record);
  NObjectFree(hRecord);
  return e;
}

// Details that give only the two eye centres.
inline NleDetectionDetails EyesOnly(NInt x1, NInt y1, NInt x2, NInt y2) {
  NleDetectionDetails details{};
  details.EyesAvailable = 1;
  details.LeftEyeCenter = {x1, y1, 50.0};
  details.RightEyeCenter = {x2, y2, 50.0};
  return details;
}

}  // namespace facetest

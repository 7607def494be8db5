// The extraction core run as the extractor runs it: the Extract block of a
// new extractor with both its filter grids, an empty record, and the status.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "NLRecord.h"
#include "NObject.h"
#include "biorecords/NRecordLayouts.h"
#include "extractors/face/ExtractionTestSupport.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "extractors/face/TemplateTestSupport.h"
#include "face/extract/ExtractInternal.h"

namespace facetest {

// A copy of a new extractor's Extract block, whose grids (9 x 9 points 15
// apart, 29 x 29 points 5 apart) the extractor keeps.
class ExtractSetup {
  // Made before params, which is copied from it.
  ExtractorPtr extractor_ = MakeExtractor();

 public:
  NleExtractParams params = FieldsOf(extractor_).Extract;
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

// What the tests of the two pipelines share: the developer print they run
// on, a default extractor and the pipeline arguments of its settings.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/PrintImages.h"
#include "finger/extract/PipelineArguments.h"
#include "support/SharedData.h"

namespace fingertest {

struct PipelineRun {
  ObjectPtr record;
  std::vector<NByte> returned;  // the processing image as the pipeline left it
};

class PipelineTest : public testing::Test {
 protected:
  static constexpr char kPrint[] = "fingerprints/fvc2002/DB1_B/101_1.tif";

  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA(kPrint);
    print_ = LoadPrint(testsupport::SharedDataPath(kPrint), 500);
    ASSERT_NE(print_, nullptr);
  }

  // A new record with singular points, features anywhere a record can
  // store them.
  nfe::PipelineArguments Defaults() const {
    const NFExtractor& e = FieldsOf(extractor_);
    return {false, false, true, e.MaxMinutiaCount, e.MaxCoreCount, e.MaxDeltaCount, e.MaxDoubleCoreCount,
            2047, 2047, e.ExtractMinutiaType};
  }

  ObjectPtr extractor_ = MakeExtractor();
  nfeatures::ObjectOwner print_;
};

}  // namespace fingertest

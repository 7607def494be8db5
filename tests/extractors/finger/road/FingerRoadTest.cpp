// The fingerprint road on real prints: the first fingers of each developer
// set extracted with the default parameters and every pair matched with
// NFMatcher on the stored records, and the WSQ prints extracted. The bounds
// sit above the error rates measured on these samples with a margin, so
// that a regression in any stage fails the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NFExtractor.h"
#include "NFMatcher.h"
#include "NFRecord.h"
#include "printsets/PrintSet.h"
#include "roadfigures/ErrorRates.h"
#include "common/ObjectOwner.h"
#include "extractors/finger/PrintImages.h"
#include "support/SharedData.h"

namespace {

namespace fs = std::filesystem;
using printsets::ListPrints;
using printsets::PrintFile;

// Fingers of each set in the sample (8 impressions each: 112 genuine and
// 384 impostor pairs). Measured on these samples: EER 0 to 0.89 % and FNMR
// at FMR 1 % 0 to 0.9 % (at most one genuine pair lost); the whole sets
// give the figures of the road tool. The bounds (EER 3 %, FNMR 5 %, about
// six genuine pairs) leave room for a neighbouring sample, not for a
// broken stage.
constexpr std::size_t kFingers = 4;

struct SetBounds {
  const char* folder;
  float ppi;
  double mostEer;
  double mostFnmrAt1Percent;
};

std::vector<NByte> Stored(HNFExtractor hExtractor, const fs::path& file, float ppi) {
  const nfeatures::ObjectOwner image = fingertest::LoadPrint(file, ppi);
  NfeExtractionStatus status{};
  HNObject hRecord = nullptr;
  EXPECT_EQ(NfeExtract(hExtractor, image.get(), 0, 0, &status, &hRecord), N_OK) << file;
  if (hRecord == nullptr) return {};
  const nfeatures::ObjectOwner record(hRecord);
  NSizeType size = 0;
  EXPECT_EQ(NFRecordGetSize(hRecord, 0, &size), N_OK);
  std::vector<NByte> stored(size);
  EXPECT_EQ(NFRecordSaveToMemory(hRecord, stored.data(), size, 0, &size), N_OK);
  return stored;
}

class FingerRoad : public testing::TestWithParam<SetBounds> {};

TEST_P(FingerRoad, ImpressionsOfOneFingerMatchAndOthersDoNot) {
  const SetBounds& bounds = GetParam();
  const std::string folder = std::string("fingerprints/") + bounds.folder;
  SKIP_WITHOUT_SHARED_DATA(folder);
  std::vector<PrintFile> prints = ListPrints(testsupport::SharedDataPath(folder));
  std::vector<std::string> fingers;
  for (const PrintFile& p : prints) fingers.push_back(p.finger);
  fingers.erase(std::unique(fingers.begin(), fingers.end()), fingers.end());
  fingers.resize(std::min(fingers.size(), kFingers));
  std::erase_if(prints, [&](const PrintFile& p) { return std::find(fingers.begin(), fingers.end(), p.finger) == fingers.end(); });

  HNFExtractor hExtractor = nullptr;
  ASSERT_EQ(NfeCreate(&hExtractor), N_OK);
  const nfeatures::ObjectOwner extractor(hExtractor);
  std::vector<std::vector<NByte>> records;
  for (const PrintFile& p : prints) records.push_back(Stored(hExtractor, p.path, bounds.ppi));

  HNFMatcher hMatcher = nullptr;
  ASSERT_EQ(NfmCreate(&hMatcher), N_OK);
  const nfeatures::ObjectOwner matcher(hMatcher);
  std::vector<double> genuine, impostor;
  for (std::size_t i = 0; i < prints.size(); ++i) {
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      NInt score = 0;
      if (!records[i].empty() && !records[j].empty()) {
        ASSERT_EQ(NfmVerify(hMatcher, records[i].data(), records[i].size(), records[j].data(), records[j].size(),
                            nullptr, &score),
                  N_OK);
      }
      (prints[i].finger == prints[j].finger ? genuine : impostor).push_back(score);
    }
  }
  ASSERT_FALSE(genuine.empty());
  ASSERT_FALSE(impostor.empty());
  const roadfigures::ErrorRates rates = roadfigures::MeasureErrorRates(genuine, impostor);
  RecordProperty("eer", std::to_string(rates.eer));
  RecordProperty("fnmr1", std::to_string(rates.fnmrAt1));
  EXPECT_LE(rates.eer, bounds.mostEer) << bounds.folder;
  EXPECT_LE(rates.fnmrAt1, bounds.mostFnmrAt1Percent) << bounds.folder;
}

INSTANTIATE_TEST_SUITE_P(DeveloperSets, FingerRoad,
                         testing::Values(SetBounds{"fvc2002/DB1_B", 500, 0.03, 0.05},
                                         SetBounds{"fvc2002/DB3_B", 500, 0.03, 0.05},
                                         SetBounds{"fvc2002/DB4_B", 500, 0.03, 0.05},
                                         SetBounds{"fvc2004/DB2_B", 512, 0.03, 0.05}));

// The WSQ prints (one impression each) all give a template at the 500 ppi
// the data's notes give for all fifteen. (The three slap files read back at
// 255 ppi from their own headers, where they fail the quality check.)
TEST(FingerRoadWsq, EveryPrintEnrols) {
  SKIP_WITHOUT_SHARED_DATA("formats/wsq");
  HNFExtractor hExtractor = nullptr;
  ASSERT_EQ(NfeCreate(&hExtractor), N_OK);
  const nfeatures::ObjectOwner extractor(hExtractor);
  std::size_t count = 0;
  for (const PrintFile& p : ListPrints(testsupport::SharedDataPath("formats/wsq"))) {
    if (p.path.extension() != ".wsq") continue;
    ++count;
    EXPECT_FALSE(Stored(hExtractor, p.path, 500).empty()) << p.path;
  }
  EXPECT_EQ(count, 15u);
}

}  // namespace

// The iris road on real near-infrared eyes: a sample of the developer set
// extracted with the default parameters and every pair matched through
// NEMatcher on the stored records. The error rates are those every road
// reports (support/road-figures); the bounds sit above the ones measured on
// this sample with a margin, so that a regression in any stage
// (segmentation, contours, strip, code, matcher) fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "NEExtractor.h"
#include "NEMatcher.h"
#include "NERecord.h"
#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "common/ObjectOwner.h"
#include "roadfigures/ErrorRates.h"
#include "support/SharedData.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSet[] = "iris/casia-interval";
// The first subjects of the set, both eyes each.
constexpr int kSubjects = 6;
// Measured on this sample: no failure to enrol, and no impostor pair
// scoring as high as the lowest genuine pair (EER 0, FNMR 0 at FMR 1 %);
// the whole set gives EER 0.0010 and FNMR 0.0010. The bounds leave
// room for a different sample of the same quality, not for a broken stage.
constexpr double kMostEer = 0.02;
constexpr double kMostFnmrAt1Percent = 0.03;
constexpr double kMostFailureToEnrol = 0.05;

struct Eye {
  std::string iris;  // the SSS/E folder
  std::vector<NByte> record;
};

std::vector<NByte> ExtractFile(HNObject hExtractor, const fs::path& file) {
  HNImage hSource = nullptr;
  EXPECT_EQ(NImageCreateFromFileA(file.c_str(), nullptr, &hSource), N_OK) << file;
  const nfeatures::ObjectOwner source(hSource);
  HNImage hGray = nullptr;
  EXPECT_EQ(NImageCreateFromImage(NPF_GRAY8, 0, hSource, &hGray), N_OK) << file;
  const nfeatures::ObjectOwner gray(hGray);
  NInt status = 0;
  HNObject hRecord = nullptr;
  EXPECT_EQ(NeeExtract(hExtractor, hGray, 0, nullptr, &status, &hRecord), N_OK) << file;
  if (hRecord == nullptr) return {};
  const nfeatures::ObjectOwner record(hRecord);
  NSizeType size = 0;
  NERecordSaveToMemory(hRecord, nullptr, 0, 0, &size);
  std::vector<NByte> stored(size);
  NERecordSaveToMemory(hRecord, stored.data(), stored.size(), 0, &size);
  return stored;
}

TEST(IrisRoadTest, RealEyesSeparate) {
  SKIP_WITHOUT_SHARED_DATA(kSet);
  std::vector<fs::path> subjects;
  for (const auto& entry : fs::directory_iterator(testsupport::SharedDataPath(kSet))) {
    if (entry.is_directory()) subjects.push_back(entry.path());
  }
  std::sort(subjects.begin(), subjects.end());
  subjects.resize(std::min<std::size_t>(subjects.size(), kSubjects));

  HNEExtractor hExtractor = nullptr;
  ASSERT_EQ(NeeCreate(&hExtractor), N_OK);
  const nfeatures::ObjectOwner extractor(hExtractor);
  std::vector<Eye> eyes;
  int images = 0;
  int failed = 0;
  for (const fs::path& subject : subjects) {
    for (const auto& side : fs::directory_iterator(subject)) {
      std::vector<fs::path> files;
      for (const auto& file : fs::directory_iterator(side.path())) files.push_back(file.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        images += 1;
        std::vector<NByte> record = ExtractFile(hExtractor, file);
        if (record.empty()) {
          failed += 1;
        } else {
          eyes.push_back({side.path().string(), std::move(record)});
        }
      }
    }
  }
  ASSERT_GT(images, 0);
  EXPECT_LE(static_cast<double>(failed) / images, kMostFailureToEnrol);

  HNEMatcher hMatcher = nullptr;
  ASSERT_EQ(NemCreate(&hMatcher), N_OK);
  const nfeatures::ObjectOwner matcher(hMatcher);
  std::vector<double> genuine;
  std::vector<double> impostor;
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    ASSERT_EQ(NemIdentifyStart(hMatcher, eyes[i].record.data(), eyes[i].record.size(), nullptr),
              N_OK);
    for (std::size_t j = i + 1; j < eyes.size(); ++j) {
      NInt score = 0;
      ASSERT_EQ(NemIdentifyNext(hMatcher, eyes[j].record.data(), eyes[j].record.size(), nullptr,
                                &score),
                N_OK);
      (eyes[i].iris == eyes[j].iris ? genuine : impostor).push_back(score);
    }
    NemIdentifyEnd(hMatcher);
  }
  ASSERT_FALSE(genuine.empty());
  ASSERT_FALSE(impostor.empty());
  const roadfigures::ErrorRates rates = roadfigures::MeasureErrorRates(genuine, impostor);
  RecordProperty("eer", std::to_string(rates.eer));
  RecordProperty("fnmr1", std::to_string(rates.fnmrAt1));
  EXPECT_LE(rates.eer, kMostEer) << genuine.size() << " genuine, " << impostor.size() << " impostor";
  EXPECT_LE(rates.fnmrAt1, kMostFnmrAt1Percent);
}

}  // namespace

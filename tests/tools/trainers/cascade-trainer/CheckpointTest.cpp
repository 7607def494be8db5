// The cascade trainer's checkpoint: what it saves loads back, and a damaged
// file is refused rather than read into wrong classifiers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "cascade-trainer/Checkpoint.h"

namespace {

using namespace cascadetrain;

class CheckpointTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) const {
    std::ofstream(path_) << text;
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  const std::string path_ =
      (std::filesystem::temp_directory_path() /
       ("checkpoint-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
          .string();
};

constexpr char kHeader[] = "cascade-trainer-checkpoint 4 base 7\nstage 0 0 0 1 0x1p-1\n";

TEST_F(CheckpointTest, AWeakClassifierLoadsBack) {
  CheckpointHeader header;
  TrainedCascade cascade;
  ASSERT_TRUE(LoadCheckpoint(Write(std::string(kHeader) + "1 2 3 4 5 6 7 8 9 -5 10 1 0x1p+0 3\n"),
                             header, cascade));
  ASSERT_EQ(cascade.stages.size(), 1u);
  ASSERT_EQ(cascade.stages[0].weaks.size(), 1u);
  const TrainedWeak& weak = cascade.stages[0].weaks[0];
  EXPECT_EQ(weak.calc.Type, 1);
  EXPECT_EQ(weak.calc.Sizes[5], 9);
  EXPECT_EQ(weak.split.low, -5);
  EXPECT_EQ(weak.leaf, 3u);
}

// A byte field above 255 (or negative, which reads as a huge unsigned
// value) would wrap into another feature.
TEST_F(CheckpointTest, ByteFieldsOutOfRangeAreDamage) {
  for (const char* weak : {"256 2 3 4 5 6 7 8 9 -5 10 1 0x1p+0 3\n",
                           "1 2 3 4 5 6 7 8 300 -5 10 1 0x1p+0 3\n",
                           "1 -1 3 4 5 6 7 8 9 -5 10 1 0x1p+0 3\n"}) {
    CheckpointHeader header;
    TrainedCascade cascade;
    EXPECT_THROW(LoadCheckpoint(Write(std::string(kHeader) + weak), header, cascade),
                 std::runtime_error)
        << weak;
  }
}

}  // namespace

// Minutiae added one by one to a set whose ridge-counts type selects its
// neighbour lists: the selection over all pairs waits for the next update,
// and what every read gives is what a selection after each addition gave.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "records/finger/FingerRecordTestSupport.h"
#include "records/finger/RandomFingerRecords.h"
#include "platform/FaultSeams.h"

using namespace fingertest;

namespace {

constexpr NInt kSelectedTypes[] = {1, 2, 5, 6};

// Selections since the counter was made.
class SelectionCounter {
 public:
  NLong Count() const { return static_cast<NLong>(Selections() - start_); }

 private:
  static std::uint64_t Selections() {
    return platform::FaultSeamHits(platform::FaultSeam::kFingerNeighborSelection);
  }

  std::uint64_t start_ = Selections();
};

NFMinutia SpreadMinutia(std::mt19937& engine) {
  return Minutia(static_cast<uint16_t>(engine() % 2000), static_cast<uint16_t>(engine() % 2500),
                 static_cast<NByte>(engine() % 256));
}

TEST(DeferredNeighborSelection, AdditionsSelectOnceAtTheNextRead) {
  for (const NInt type : kSelectedTypes) {
    SCOPED_TRACE(type);
    const Object palm = NewPalmRecord();
    ASSERT_EQ(NFRecordSetRidgeCountsType(palm.get(), type), 0);
    std::mt19937 engine(7);
    const SelectionCounter selections;
    for (int i = 0; i < 1000; ++i) {
      const NFMinutia minutia = SpreadMinutia(engine);
      ASSERT_EQ(NFRecordAddMinutia(palm.get(), &minutia), 0);
    }
    const NFMinutia inserted = SpreadMinutia(engine);
    ASSERT_EQ(NFRecordInsertMinutia(palm.get(), 500, &inserted), 0);
    EXPECT_EQ(selections.Count(), 0);
    EXPECT_EQ(FingerFields(palm.get())->SubRecord.NeighborsValid, NFalse);

    NInt count = 0;
    ASSERT_EQ(NFRecordGetMinutiaNeighborCount(palm.get(), 0, &count), 0);
    EXPECT_EQ(count, type == 1 || type == 5 ? 4 : 8);
    EXPECT_EQ(selections.Count(), 1);
    ASSERT_EQ(NFRecordGetMinutiaNeighborCount(palm.get(), 1, &count), 0);
    EXPECT_EQ(selections.Count(), 1);
  }
}

// Two twins receive the same operations; one is updated after each, as
// every addition selected its lists before additions waited. Minutiae on a
// coarse grid meet at equal distances, so that the order of the candidates
// matters; ridge counts are set between additions, and some operations
// renumber, remove, move and sort minutiae or change the ridge-counts type.
class Twins {
 public:
  Twins(bool isPalm, NUInt flags, NInt type) {
    for (Object& record : records_) {
      HNObject hRecord = nullptr;
      EXPECT_EQ(NFRecordCreateEx(isPalm, 2000, 2000, 500, 500, flags, &hRecord), 0);
      record.reset(hRecord);
      EXPECT_EQ(NFRecordSetRidgeCountsType(hRecord, type), 0);
    }
  }

  // Runs operation on both records, expecting the same result, and updates
  // the eager one.
  template <typename Operation>
  void Apply(Operation operation) {
    const NResult eager = operation(records_[0].get());
    EXPECT_EQ(NFSubRecordUpdate(MainSet(records_[0].get())), 0);
    EXPECT_EQ(operation(records_[1].get()), eager);
  }

  std::string Difference() const {
    return fingertest::Difference(Snapshot(records_[0].get()), Snapshot(records_[1].get()));
  }

 private:
  Object records_[2];
};

void ApplyRandomOperation(Twins& twins, std::mt19937& engine, NInt& count) {
  const auto roll = [&engine](NInt bound) { return static_cast<NInt>(engine() % bound); };
  const NFMinutia minutia = Minutia(static_cast<uint16_t>(400 + 20 * roll(10)),
                                    static_cast<uint16_t>(400 + 20 * roll(10)),
                                    static_cast<NByte>(32 * roll(8)), 1 + roll(2));
  const NInt index = count == 0 ? 0 : roll(count);
  switch (roll(20)) {
    case 0:
      twins.Apply([&](HNObject h) { return NFRecordInsertMinutia(h, index, &minutia); });
      ++count;
      return;
    case 1:
      if (count == 0) return;
      twins.Apply([&](HNObject h) { return NFRecordRemoveMinutia(h, index); });
      --count;
      return;
    case 2:
      if (count == 0) return;
      twins.Apply([&](HNObject h) { return NFRecordSetMinutia(h, index, &minutia); });
      return;
    case 3:
      twins.Apply(
          [](HNObject h) { return NFSubRecordSortMinutiae(MainSet(h), 0x80000000, nullptr); });
      return;
    case 4: {
      constexpr NInt kTypes[] = {0, 1, 2, 5, 6, 132};
      const NInt type = kTypes[roll(6)];
      twins.Apply([type](HNObject h) { return NFRecordSetRidgeCountsType(h, type); });
      return;
    }
    case 5:
    case 6: {
      if (count == 0) return;
      const NInt slot = roll(4);
      const NInt ridges = roll(15);
      twins.Apply([&](HNObject h) {
        NFMinutiaNeighbor neighbor{};
        N_CHECK(NFRecordGetMinutiaNeighbor(h, index, slot, &neighbor));
        neighbor.RidgeCount = ridges;
        return NFRecordSetMinutiaNeighbor(h, index, slot, &neighbor);
      });
      return;
    }
    default:
      twins.Apply([&](HNObject h) { return NFRecordAddMinutia(h, &minutia); });
      ++count;
  }
}

TEST(DeferredNeighborSelection, ReadsGiveWhatSelectingAfterEachAdditionGave) {
  int run = 0;
  for (const bool isPalm : {false, true}) {
    for (const NUInt flags : {NUInt{0}, NUInt{N_FLAG_RELOADABLE}}) {
      for (const NInt type : kSelectedTypes) {
        SCOPED_TRACE(::testing::Message()
                     << "palm " << isPalm << ", flags " << flags << ", type " << type);
        Twins twins(isPalm, flags, type);
        std::mt19937 engine(static_cast<std::uint32_t>(++run));
        NInt count = 0;
        for (int step = 0; step < 200 && count < 255; ++step) {
          ApplyRandomOperation(twins, engine, count);
        }
        EXPECT_EQ(twins.Difference(), "");
      }
    }
  }
}

}  // namespace

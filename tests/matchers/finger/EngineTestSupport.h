// Prepared subrecords for the engine's tests: records made with the records
// library from a list of minutiae, prepared as the matcher prepares them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BioRecords.h"
#include "biorecords/NRecordLayouts.h"
#include "finger/preparation/PreparedSubRecord.h"

namespace enginetest {

struct ObjectFree {
  void operator()(NObject* hObject) const { NObjectFree(hObject); }
};

inline constexpr nmatch::finger::PreparationRules kSortedRules = {8, true, true, true, 0};
inline constexpr nmatch::finger::PreparationRules kStoredOrderRules = {8, true, true, false, 0};

// A work record holding the minutiae with their eight neighbours (with
// geometry), and its primary subrecord prepared.
class PreparedRecord {
 public:
  PreparedRecord(const std::vector<NFMinutia>& minutiae,
                 const nmatch::finger::PreparationRules& rules) {
    nmatch::finger::InitPreparedSubRecord(prepared_);
    HNObject hRecord = nullptr;
    EXPECT_EQ(NFRecordCreateEx(NFalse, 2000, 2000, 500, 500, N_FLAG_RELOADABLE, &hRecord), N_OK);
    record_.reset(hRecord);
    EXPECT_EQ(NFRecordSetMinutiaFormat(hRecord, NFMF_HAS_CURVATURE | NFMF_HAS_G), N_OK);
    for (const NFMinutia& minutia : minutiae) {
      EXPECT_EQ(NFRecordAddMinutia(hRecord, &minutia), N_OK);
    }
    EXPECT_EQ(NFRecordSetRidgeCountsType(hRecord, 6), N_OK);
    EXPECT_EQ(nmatch::finger::PrepareSubRecord(Fields().SubRecord, rules, prepared_), N_OK);
  }
  ~PreparedRecord() { nmatch::finger::FreePreparedSubRecord(prepared_); }
  PreparedRecord(const PreparedRecord&) = delete;
  PreparedRecord& operator=(const PreparedRecord&) = delete;

  NFRecord& Fields() { return *reinterpret_cast<NFRecord*>(record_.get()); }
  nmatch::finger::PreparedSubRecord& Prepared() { return prepared_; }
  const NFMinutia& Minutia(NInt i) const { return prepared_.subRecord->Minutiae.Items[i]; }

 private:
  std::unique_ptr<NObject, ObjectFree> record_;
  nmatch::finger::PreparedSubRecord prepared_{};
};

}  // namespace enginetest

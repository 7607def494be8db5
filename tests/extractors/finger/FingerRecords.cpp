/*
 * Builds finger records for tests by going through the library's stored form: synthetic minutiae
 * are saved to bytes, loaded as a record, and can be written back to bytes for comparison. An
 * inverted subrecord can be added in between by editing the record's fields directly. Library
 * failures are reported as test failures.
 */
#include "extractors/finger/FingerRecords.h"

#include <string>

#include "biorecords/NFRecordLayout.h"
#include "support/ErrorTestSupport.h"

namespace fingertest {

namespace {

// Narrows each UTF-16 unit to one char, so only ASCII text comes through unchanged.
std::string LastMessageText() {
  const std::u16string message = testsupport::LastMessage();
  return std::string(message.begin(), message.end());
}

}  // namespace

ObjectPtr RecordOf(const std::vector<synthetic::Minutia>& minutiae, double ridgePeriod) {
  const synthetic::Bytes bytes = synthetic::SaveRecord(minutiae, false, ridgePeriod);
  HNFRecord hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateFromMemory(bytes.data(), bytes.size(), 0, nullptr, &hRecord), N_OK)
      << LastMessageText();
  ObjectPtr record(hRecord);
  EXPECT_EQ(NFSubRecordUpdate(&reinterpret_cast<NFRecord*>(hRecord)->SubRecord.header), N_OK);
  return record;
}

// Asks for the size first, then requires the save to fill exactly that many bytes.
synthetic::Bytes Saved(const ObjectPtr& record) {
  NSizeType size = 0;
  EXPECT_EQ(NFRecordGetSize(record.get(), 0, &size), N_OK) << LastMessageText();
  synthetic::Bytes bytes(size);
  NSizeType written = 0;
  EXPECT_EQ(NFRecordSaveToMemory(record.get(), bytes.data(), size, 0, &written), N_OK);
  EXPECT_EQ(written, size);
  return bytes;
}

void AddInvertedSubRecord(const ObjectPtr& record) {
  NFRecord& fields = *reinterpret_cast<NFRecord*>(record.get());
  const NFSubRecord& main = fields.SubRecord;
  NFSubRecord& inverted = fields.InvertedSubRecord;
  ASSERT_EQ(NFSubRecordUpdate(&inverted.header), N_OK);
  for (NInt i = 0; i < main.Minutiae.Count; ++i) {
    NFMinutia minutia = main.Minutiae.Items[i];
    // 3 - Type swaps 1 and 2; other types stay as they are.
    if (minutia.Type == 1 || minutia.Type == 2) minutia.Type = 3 - minutia.Type;
    ASSERT_EQ(
        nbase::ListAdd(inverted.Minutiae, minutia, N_LIST_EXPRESSION(inverted.Minutiae.Count)),
        N_OK);
    // One neighbour list per minutia, at the same index.
    ASSERT_EQ(nbase::ListAdd(inverted.MinutiaeNeighbors, main.MinutiaeNeighbors.Items[i],
                             N_LIST_EXPRESSION(inverted.MinutiaeNeighbors.Count)),
              N_OK);
  }
  inverted.NeighborsValid = main.NeighborsValid;
  inverted.NeighborsRidgeCountsType = main.NeighborsRidgeCountsType;
  // Only records of the full extractor carry more than the main subrecord.
  fields.CbeffProductType = 256;
  fields.SubRecordMask |= 1;
}

}  // namespace fingertest

// Face templates built from literal subrecord bytes for the tests of
// compression, voting and generalisation.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "NErrors.h"
#include "NLTemplate.h"
#include "NObject.h"
#include "biorecords/NRecordLayouts.h"
#include "face/templates/SubrecordAppend.h"

namespace nle::test {

using Subrecords = std::vector<std::vector<NByte>>;

// What AddRecord writes into one record. The record keeps a single subrecord size, taken from the
// first entry, so the entries must have equal lengths.
struct RecordContent {
  Subrecords subrecords;
  NByte quality = 0;
  uint16_t productType = 0;
};

// Views a handle as the record layout without any type check, so the handle must really be a
// record.
inline NLRecord* AsRecord(HNLRecord hRecord) { return reinterpret_cast<NLRecord*>(hRecord); }

// Returns void because the ASSERT macros need it; a failed assertion leaves this function but not
// its caller, which goes on with a partly filled template.
inline void AddRecord(HNLTemplate hTemplate, const RecordContent& content) {
  HNLRecord hRecord = nullptr;
  ASSERT_EQ(NLTemplateAddRecord(hTemplate, 0, &hRecord), N_OK);
  NLRecord* record = AsRecord(hRecord);
  record->Quality = content.quality;
  record->CbeffProductType = content.productType;
  // Set before the first append, because AppendSubrecord is handed the record and no size of its
  // own.
  record->SubrecordSize =
      content.subrecords.empty() ? 0 : static_cast<NInt>(content.subrecords[0].size());
  for (const auto& bytes : content.subrecords) {
    NByte* block = nullptr;
    ASSERT_EQ(AppendSubrecord(record, &block), N_OK);
    std::memcpy(block, bytes.data(), bytes.size());
  }
}

// Owns a template for the length of a test.
class TemplateHolder {
 public:
  // Takes over the handle and frees it at the end. A null handle is replaced by a new empty
  // template, so wrapping the null result of a failed call gives a holder with no records.
  explicit TemplateHolder(HNLTemplate handle = nullptr) : handle_(handle) {
    if (handle_ == nullptr) {
      EXPECT_EQ(NLTemplateCreate(&handle_), N_OK);
    }
  }
  // Delegates first, so handle_ already refers to a template when the records are added in their
  // given order.
  explicit TemplateHolder(const std::vector<RecordContent>& records) : TemplateHolder() {
    for (const RecordContent& content : records) AddRecord(handle_, content);
  }
  ~TemplateHolder() { NObjectFree(handle_); }
  TemplateHolder(const TemplateHolder&) = delete;
  TemplateHolder& operator=(const TemplateHolder&) = delete;

  HNLTemplate get() const { return handle_; }
  NInt RecordCount() const { return reinterpret_cast<const NLTemplate*>(handle_)->Records.Count; }
  // The pointer is borrowed and ends with the holder. The index is not checked, so assert
  // RecordCount first.
  const NLRecord* Record(NInt i) const {
    return reinterpret_cast<const NLRecord*>(
        reinterpret_cast<const NLTemplate*>(handle_)->Records.Items[i]);
  }

 private:
  HNLTemplate handle_ = nullptr;
};

// Copies the bytes, so that results compare by content.
inline Subrecords SubrecordsOf(const NLRecord* record) {
  Subrecords result;
  for (NInt s = 0; s < record->Subrecords.Count; ++s) {
    const NByte* block = record->Subrecords.Items[s];
    result.emplace_back(block, block + record->SubrecordSize);
  }
  return result;
}

// Gives an empty string when there is no error record or no text, which lets success rows expect
// u"".
inline std::u16string LastErrorMessage() {
  const HNError error = NErrorGetLast();
  return error == nullptr || error->message == nullptr ? std::u16string()
                                                       : std::u16string(error->message);
}

}  // namespace nle::test

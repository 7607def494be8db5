/*
 * Checks that compressing a template cuts its records down to their leading subrecords and leaves
 * the source as it was. The target size decides how many subrecords stay, and a record that has
 * too few for that size is refused. Results are handed to a TemplateHolder, while failed calls
 * must leave the result handle null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NleTemplates.h"
#include "extractors/face/TemplateTestSupport.h"
#include "support/AllocationFaults.h"

namespace nle {
namespace {

using test::RecordContent;
using test::TemplateHolder;

RecordContent RecordOf(NInt subrecordCount) {
  RecordContent content;
  // The first byte is the subrecord's index, so keeping the wrong subrecords shows up as well as
  // keeping the wrong number.
  for (NInt s = 0; s < subrecordCount; ++s)
    content.subrecords.push_back({static_cast<NByte>(s), 0x5A});
  return content;
}

TEST(Compression, KeepsTheLeadingSubrecordsOfEveryRecord) {
  TemplateHolder large({RecordOf(9), RecordOf(9)});
  struct Case {
    NleTemplateSize size;
    NInt kept;
  };
  for (const Case& c : {Case{nletsSmall, 1}, Case{nletsMedium, 5}, Case{nletsLarge, 9}}) {
    SCOPED_TRACE(c.size);
    HNLTemplate hResult = nullptr;
    ASSERT_EQ(NleCompressEx(large.get(), c.size, &hResult), N_OK);
    TemplateHolder result(hResult);
    ASSERT_EQ(result.RecordCount(), 2);
    for (NInt i = 0; i < 2; ++i)
      EXPECT_EQ(test::SubrecordsOf(result.Record(i)), RecordOf(c.kept).subrecords);
  }
  // The source still has its nine subrecords after three compressions, so the cut was made on a
  // copy.
  EXPECT_EQ(large.Record(0)->Subrecords.Count, 9);
}

TEST(Compression, RefusesToGrowARecordOrAnUnknownSize) {
  TemplateHolder large({RecordOf(9)});
  HNLTemplate hMedium = nullptr;
  ASSERT_EQ(NleCompressEx(large.get(), nletsMedium, &hMedium), N_OK);
  TemplateHolder medium(hMedium);
  HNLTemplate hResult = nullptr;
  // The medium record has 5 subrecords and the large size needs 9, which cannot be restored.
  EXPECT_EQ(NleCompressEx(medium.get(), nletsLarge, &hResult), N_E_ARGUMENT);
  EXPECT_EQ(test::LastErrorMessage(), u"NLRecord is already compressed");
  EXPECT_EQ(NleCompressEx(large.get(), nletsVeryLarge, &hResult), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(test::LastErrorMessage(), u"Invalid destination template size");
  EXPECT_EQ(hResult, nullptr);
}

TEST(Compression, LeavesNothingBehindWhenAnAllocationFails) {
  TemplateHolder large({RecordOf(9), RecordOf(9)});
  HNLTemplate hResult = nullptr;
  testsupport::EveryAllocationFails(
      [&] { return NleCompressEx(large.get(), nletsMedium, &hResult); },
      [&] { EXPECT_EQ(hResult, nullptr); });
  // Failed calls have to leave hResult null, so whatever it holds here comes from a call that
  // succeeded.
  NObjectFree(hResult);
}

TEST(Compression, ChecksItsArguments) {
  TemplateHolder empty;
  HNLTemplate hResult = nullptr;
  EXPECT_EQ(NleCompressEx(nullptr, nletsSmall, &hResult), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NleCompressEx(empty.get(), nletsSmall, nullptr), N_E_ARGUMENT_NULL);
  HNLRecord hRecord = nullptr;
  ASSERT_EQ(NLRecordCreate(0, &hRecord), N_OK);
  // A record is a valid object but not a template, so the type check has to catch it.
  EXPECT_EQ(NleCompressEx(hRecord, nletsSmall, &hResult), N_E_ARGUMENT);
  EXPECT_EQ(test::LastErrorMessage(), u"hSrcTemplate type is not the one that is expected");
  NObjectFree(hRecord);
  // A template without records is no error: it compresses to another empty one.
  ASSERT_EQ(NleCompressEx(empty.get(), nletsSmall, &hResult), N_OK);
  TemplateHolder result(hResult);
  EXPECT_EQ(result.RecordCount(), 0);
}

}  // namespace
}  // namespace nle

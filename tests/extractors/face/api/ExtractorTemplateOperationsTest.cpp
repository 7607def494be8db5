/*
 * Runs template compression and generalisation through the exports and checks how the extractor's
 * parameters shape the results. Each test builds its source templates from short literal
 * subrecords, sets a parameter where one matters, makes the call and wraps the returned handle in
 * a TemplateHolder, which frees it. The parameter has to be set before the call that it is meant
 * to affect. The failure tests read the calling thread's last error, so they look at it right
 * after the failing call, before another export can replace it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NleTemplates.h"
#include "extractors/face/ExtractionTestSupport.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "extractors/face/TemplateTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace facetest {
namespace {

using nle::test::RecordContent;
using nle::test::Subrecords;
using nle::test::TemplateHolder;

// Each subrecord is the two bytes mark and 0x5A, so RecordOf(2, 1) holds {1, 0x5A} twice.
// Different marks keep the sources of a generalisation apart; quality and product type stay 0.
RecordContent RecordOf(NInt subrecordCount, NByte mark) {
  RecordContent content;
  for (NInt s = 0; s < subrecordCount; ++s) content.subrecords.push_back({mark, 0x5A});
  return content;
}

TEST(ExtractorTemplateOperations, CompressionTakesTheExtractorsSize) {
  // Nine subrecords are as many as the large size keeps, so the three sizes give three different
  // counts: 1, 5 and 9.
  const TemplateHolder large({RecordOf(9, 1)});
  const ExtractorPtr extractor = MakeExtractor();
  for (const NInt size : {nletsSmall, nletsMedium, nletsLarge}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE, size), N_OK);
    HNLTemplate hResult = nullptr;
    // The same source serves all three rounds. The large round comes last and still finds nine
    // subrecords, so the smaller compressions must have left the source whole.
    ASSERT_EQ(NleCompress(extractor.get(), large.get(), &hResult), N_OK);
    const TemplateHolder result(hResult);
    EXPECT_EQ(result.Record(0)->Subrecords.Count, size == nletsSmall    ? 1
                                                  : size == nletsMedium ? 5
                                                                        : 9);
  }
}

TEST(ExtractorTemplateOperations, GeneralizationKeepsTheExtractorsRecordLimit) {
  const TemplateHolder first({RecordOf(1, 0x01)});
  const TemplateHolder second({RecordOf(1, 0x02)});
  const TemplateHolder third({RecordOf(1, 0x04)});
  const HNLTemplate templates[] = {first.get(), second.get(), third.get()};
  const ExtractorPtr extractor = MakeExtractor();
  struct Case {
    NInt maxRecords;
    NInt recordCount;
  };
  // With three templates of one record each, the result has the smaller of the limit and 3: a
  // limit of 4 still gives 3, and a limit of 2 gives 2.
  for (const Case& c : {Case{4, 3}, Case{3, 3}, Case{2, 2}, Case{1, 1}}) {
    SCOPED_TRACE(c.maxRecords);
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_MAX_RECORDS_PER_TEMPLATE, c.maxRecords),
              N_OK);
    NleExtractionStatus status = nleesNone;
    // Starts at -1, so that the expected 0 can come only from the call.
    NInt baseIndex = -1;
    HNLTemplate hResult = nullptr;
    ASSERT_EQ(NleGeneralizeEx(extractor.get(), 3, templates, &status, &baseIndex, &hResult), N_OK);
    const TemplateHolder result(hResult);
    EXPECT_EQ(result.RecordCount(), c.recordCount);
    EXPECT_EQ(status, nleesTemplateCreated);
    EXPECT_EQ(baseIndex, 0);
    HNLTemplate hShort = nullptr;
    // The short form returns neither status nor base index. Its template must match that of the
    // long form, subrecord by subrecord.
    ASSERT_EQ(NleGeneralize(extractor.get(), 3, templates, &hShort), N_OK);
    const TemplateHolder shortResult(hShort);
    // Asserted rather than expected, because the loop below indexes records without a bounds
    // check.
    ASSERT_EQ(shortResult.RecordCount(), c.recordCount);
    for (NInt i = 0; i < c.recordCount; ++i) {
      EXPECT_EQ(nle::test::SubrecordsOf(shortResult.Record(i)),
                nle::test::SubrecordsOf(result.Record(i)));
    }
  }
}

// The function names of the thread's error record's call stack, innermost
// first.
std::vector<std::u16string> LastCallStack() {
  const HNError record = NErrorGetLast();
  std::vector<std::u16string> frames;
  for (NInt i = 0; i < NErrorRecordGetCallStackCount(record); ++i) {
    // The first call, without a buffer, gives the length without the terminator; one more
    // character makes room for it, and the resize below drops it again. For NleGeneralize that is
    // 13, then 14, then 13.
    std::u16string name(static_cast<std::size_t>(
                            NErrorRecordGetCallStackFunctionW(record, i, nullptr)) + 1,
                        u'\0');
    NErrorRecordGetCallStackFunctionW(record, i, name.data());
    name.resize(name.size() - 1);
    frames.push_back(name);
  }
  return frames;
}

// Records of different subrecord counts cannot be generalised together; the
// failure names the exports it passed through, not their inner steps.
TEST(ExtractorTemplateOperations, AFailedGeneralizationNamesTheExports) {
  // Each template is valid alone; the refusal comes from 1 and 2 subrecords meeting in one call.
  const TemplateHolder single({RecordOf(1, 1)});
  const TemplateHolder pair({RecordOf(2, 2)});
  const HNLTemplate templates[] = {single.get(), pair.get()};
  const ExtractorPtr extractor = MakeExtractor();
  HNLTemplate hResult = nullptr;
  NleExtractionStatus status = nleesNone;
  NInt baseIndex = 0;
  EXPECT_EQ(NleGeneralizeEx(extractor.get(), 2, templates, &status, &baseIndex, &hResult),
            N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"ppRecords[i] is invalid", u"ppRecords[i]");
  EXPECT_EQ(LastCallStack(), std::vector<std::u16string>{u"NleGeneralizeEx"});
  EXPECT_EQ(NleGeneralize(extractor.get(), 2, templates, &hResult), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"ppRecords[i] is invalid", u"ppRecords[i]");
  // NleGeneralize works through NleGeneralizeEx, so the inner export stands first. The list has
  // just these two names, so the entry of the earlier failure is gone.
  EXPECT_EQ(LastCallStack(), (std::vector<std::u16string>{u"NleGeneralizeEx", u"NleGeneralize"}));
  EXPECT_EQ(hResult, nullptr);
}

// From the row without an extractor on, the long form gets one more valid argument per row while
// the later ones stay null. Each text must name the first argument still at fault, which fixes the
// order of the checks. The zero count is tried with every pointer valid.
TEST(ExtractorTemplateOperations, ArgumentsAreCheckedInOrder) {
  const TemplateHolder source({RecordOf(1, 1)});
  const HNLTemplate templates[] = {source.get()};
  const ExtractorPtr extractor = MakeExtractor();
  const HNLExtractor hExtractor = extractor.get();
  NleExtractionStatus status = nleesNone;
  NInt baseIndex = 0;
  HNLTemplate hResult = nullptr;
  ExpectRefusals({
      {"compress without extractor", [&] { return NleCompress(nullptr, source.get(), &hResult); },
       N_E_ARGUMENT_NULL, u"hExtractor is NULL", u"hExtractor"},
      {"compress with a template as extractor",
       [&] { return NleCompress(source.get(), source.get(), &hResult); }, N_E_ARGUMENT,
       u"hExtractor type is not the one that is expected", u"hExtractor"},
      {"no extractor",
       [&] { return NleGeneralizeEx(nullptr, 1, nullptr, nullptr, nullptr, nullptr); },
       N_E_ARGUMENT_NULL, u"hExtractor is NULL", u"hExtractor"},
      {"no templates",
       [&] { return NleGeneralizeEx(hExtractor, 1, nullptr, nullptr, nullptr, nullptr); },
       N_E_ARGUMENT_NULL, u"arHTemplates is NULL", u"arHTemplates"},
      {"no status",
       [&] { return NleGeneralizeEx(hExtractor, 1, templates, nullptr, nullptr, nullptr); },
       N_E_ARGUMENT_NULL, u"pStatus is NULL", u"pStatus"},
      {"no base index",
       [&] { return NleGeneralizeEx(hExtractor, 1, templates, &status, nullptr, nullptr); },
       N_E_ARGUMENT_NULL, u"pBaseTemplateIndex is NULL", u"pBaseTemplateIndex"},
      {"no result",
       [&] { return NleGeneralizeEx(hExtractor, 1, templates, &status, &baseIndex, nullptr); },
       N_E_ARGUMENT_NULL, u"pHTemplate is NULL", u"pHTemplate"},
      {"no template count",
       [&] { return NleGeneralizeEx(hExtractor, 0, templates, &status, &baseIndex, &hResult); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"templateCount is out of range", u"templateCount"},
      {"short form without result",
       [&] { return NleGeneralize(hExtractor, 1, templates, nullptr); }, N_E_ARGUMENT_NULL,
       u"pHTemplate is NULL", u"pHTemplate"},
  });
  // Both variables still hold their starting values, so no refused call wrote to them.
  EXPECT_EQ(status, nleesNone);
  EXPECT_EQ(hResult, nullptr);
}

}  // namespace
}  // namespace facetest

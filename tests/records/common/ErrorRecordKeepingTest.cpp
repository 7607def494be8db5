/*
 * Runs a table of successful exports against a planted error and checks which of them keep it and
 * which clear it, then compares the narrow and wide library info. The stored forms, objects and
 * output variables are built once as locals, and the table's lambdas reach them by reference, so
 * the table works only inside that one test body. Each round plants the error, makes the call,
 * requires success and only then looks at the thread's error record. That order matters because
 * the record is shared by whatever runs on the thread.
 */
#include <gtest/gtest.h>

#include <functional>

#include "records/face/StoredFaceForms.h"
#include "support/ErrorTestSupport.h"

using namespace recordtest;

namespace {

// One row of the table: call runs an export with arguments under which it must succeed, since a
// failing call would say nothing about how a success treats the earlier error.
struct ExportCase {
  const char* name;
  std::function<NResult()> call;
  bool keepsEarlierError;
};

// The load-from-memory, unpack and iris single-field exports and
// NLRecordGetQualityMem leave an earlier failure in the thread's error record
// when they succeed; every other export clears it first.
TEST(ErrorRecordKeeping, EarlierErrorSurvivesOnlyTheExportsThatKeepIt) {
  const std::vector<std::uint8_t> face = StoredFace({});
  const auto faceSize = static_cast<NSizeType>(face.size());
  // The temporary iris record lives until the end of the full expression, so its handle is still
  // valid while SaveIris runs.
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  HNObject hFace = nullptr;
  HNObject hIris = nullptr;
  HNObject hTemplate = nullptr;
  ASSERT_EQ(NLRecordCreate(N_FLAG_RELOADABLE, &hFace), 0);
  ASSERT_EQ(NERecordCreate(1, 1, N_FLAG_RELOADABLE, &hIris), 0);
  ASSERT_EQ(NLTemplateCreate(&hTemplate), 0);
  // The owners free the handles at scope end, after the last lambda has used them; the table
  // itself works with the raw handles.
  const Object face_(hFace), iris_(hIris), template_(hTemplate);
  NByte byte = 0;
  uint16_t word = 0;
  NInt count = 0;
  NSizeType size = 0;
  NModuleVersionInfoW info{};
  const NSizeType sizes[] = {faceSize};
  // A whole container without records: signature, the byte 0x10, the total size 10 in four
  // little-endian bytes, the header size 10 and the count 0. The length 10 passed with it must
  // match.
  const NByte kEmptyPalms[] = {'N', 'P', 'T', 0x10, 10, 0, 0, 0, 10, 0};
  NBool isPalm = 0;

  const ExportCase cases[] = {
      {"NLRecordLoadFromMemory",
       [&] { return NLRecordLoadFromMemory(hFace, face.data(), faceSize, 0, nullptr); }, true},
      {"NERecordLoadFromMemory",
       [&] { return NERecordLoadFromMemory(hIris, iris.data(), kStoredIrisSize, 0, nullptr); },
       true},
      {"NLTemplateUnpack",
       [&] {
         // A bare face record is given to the template unpacker here. Only the count is asked for;
         // the other outputs stay null.
         return NLTemplateUnpack(face.data(), faceSize, nullptr, nullptr, nullptr, nullptr, &count,
                                 nullptr, nullptr);
       },
       true},
      {"NETemplateUnpack",
       [&] {
         return NETemplateUnpack(iris.data(), kStoredIrisSize, nullptr, nullptr, nullptr, nullptr,
                                 &count, nullptr, nullptr);
       },
       true},
      {"NFTemplateUnpack",
       [&] {
         return NFTemplateUnpack(kEmptyPalms, 10, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 &count, nullptr, nullptr);
       },
       true},
      {"NTemplateUnpack",
       [&] {
         return NTemplateUnpack(face.data(), faceSize, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       true},
      {"NLRecordGetQualityMem", [&] { return NLRecordGetQualityMem(face.data(), faceSize, &byte); },
       true},
      {"NERecordGetWidthMem", [&] { return NERecordGetWidthMem(iris.data(), 16, &word); }, true},
      {"NERecordGetQualityMem", [&] { return NERecordGetQualityMem(iris.data(), 16, &byte); },
       true},
      {"NERecordGetPositionMem", [&] { return NERecordGetPositionMem(iris.data(), 16, &count); },
       true},
      {"NLRecordGetCbeffProductTypeMem",
       [&] { return NLRecordGetCbeffProductTypeMem(face.data(), faceSize, &word); }, false},
      {"NLTemplateGetRecordCountMem",
       [&] { return NLTemplateGetRecordCountMem(face.data(), faceSize, &count); }, false},
      {"NLRecordCheck", [&] { return NLRecordCheck(face.data(), faceSize); }, false},
      {"NLTemplateCheck", [&] { return NLTemplateCheck(face.data(), faceSize); }, false},
      {"NLRecordGetSize", [&] { return NLRecordGetSize(hFace, 0, &size); }, false},
      {"NERecordGetQuality", [&] { return NERecordGetQuality(hIris, &byte); }, false},
      {"NLTemplateGetRecordCount", [&] { return NLTemplateGetRecordCount(hTemplate, &count); },
       false},
      {"NLTemplateCalculateSize", [&] { return NLTemplateCalculateSize(1, sizes, &size); }, false},
      {"NFTemplateIsPalmMem", [&] { return NFTemplateIsPalmMem(kEmptyPalms, 10, &isPalm); }, false},
      {"NTemplateCalculateSize", [&] { return NTemplateCalculateSize(0, 10, 0, 0, &size); }, false},
      {"NERecordGetMaxSize", [&] { return NERecordGetMaxSize(0, &size); }, false},
      {"BioRecordsGetInfoW", [&] { return BioRecordsGetInfoW(&info); }, false},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Planted anew in each round, because a clearing export of the round before has removed it.
    NErrorSet(-10, u"earlier", nullptr, nullptr, nullptr, 0, NFalse);
    // Success has to be settled first: a failure would leave an error of its own, and the checks
    // below would then judge the wrong one.
    ASSERT_EQ(c.call(), 0);
    if (c.keepsEarlierError) {
      EXPECT_LAST_ERROR(-10, u"earlier", u"");
    } else {
      EXPECT_EQ(NErrorGetLast(), nullptr);
    }
  }
  // Keeps the planted error from reaching later tests on the same thread, whichever kind of export
  // the table ends with.
  NErrorReset();
}

TEST(LibraryInfo, BothFormsHoldTheSameTextsAndVersion) {
  NModuleVersionInfoA narrow{};
  NModuleVersionInfoW wide{};
  ASSERT_EQ(BioRecordsGetInfoA(&narrow), 0);
  ASSERT_EQ(BioRecordsGetInfoW(&wide), 0);
  EXPECT_EQ(wide.versionMajor, 3);
  EXPECT_EQ(wide.versionMinor, 1);
  EXPECT_EQ(wide.versionBuild, 0);
  EXPECT_EQ(wide.versionRevision, 1);
  EXPECT_EQ(narrow.versionRevision, 1);
  EXPECT_EQ(wide.additionalInfo[0], 0);
  EXPECT_EQ(narrow.additionalInfo[0], 0);
  // The wide title is narrowed one code unit at a time, so the comparison holds only while the
  // title stays within ASCII.
  const std::u16string title(wide.title);
  EXPECT_EQ(std::string(narrow.title), std::string(title.begin(), title.end()));
  EXPECT_NE(title.find(u"BioRecords 3.1"), std::u16string::npos);
  EXPECT_EQ(std::string(narrow.company), "Tavrel");
  EXPECT_EQ(BioRecordsGetInfoW(nullptr), -11);
}

}  // namespace

/*
 * Checks how failure codes and the thread's error record turn into exception objects: the class
 * chosen for each code, its message and details text, the inner chain and the stack trace.
 * Exceptions are thrown as pointers to heap objects, so whoever catches one must delete it; the
 * Thrown helper does this by handing back a unique_ptr. Tests that need a record build it with
 * NErrorSet first and reset it at the end, because it outlives the exception made from it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "NException.h"
#include "NMemory.h"
#include "support/AllocationFaults.h"

using namespace Tavrel;

namespace {

std::u16string Text(const NWString& s) { return std::u16string(s.begin(), s.end()); }

// Runs NThrowException and hands back what it threw.
std::unique_ptr<NException> Thrown(NResult code) {
  // The catch takes over the thrown object before anything else can fail. Null comes back only if
  // nothing was thrown, so callers can tell that case apart.
  try {
    NThrowException(code);
  } catch (NException* e) {
    return std::unique_ptr<NException>(e);
  }
  return nullptr;
}

}  // namespace

TEST(Exceptions, EveryCodeHasItsClass) {
  struct Case {
    // Codes without a class of their own, such as -55, fall back to TavrelException and keep their
    // number. The lowest int is written as a subtraction because its positive counterpart does not
    // fit in an int.
    NResult code;
    const char16_t* className;
    // The direct parent only. Code -8, for example, sits under the arithmetic class rather than
    // directly under the common base.
    const char16_t* parentName;
  } const cases[] = {
      {-1, u"NException", u"NObjectBase"},
      {-2, u"BioBaseException", u"NException"},
      {-3, u"NNullReferenceException", u"BioBaseException"},
      {-4, u"NOutOfMemoryException", u"BioBaseException"},
      {-5, u"NNotImplementedException", u"BioBaseException"},
      {-6, u"NNotSupportedException", u"BioBaseException"},
      {-7, u"NInvalidOperationException", u"BioBaseException"},
      {-8, u"NOverflowException", u"NArithmeticException"},
      {-9, u"NIndexOutOfRangeException", u"BioBaseException"},
      {-10, u"NArgumentException", u"BioBaseException"},
      {-11, u"NArgumentNullException", u"NArgumentException"},
      {-12, u"NArgumentOutOfRangeException", u"NArgumentException"},
      {-13, u"NFormatException", u"BioBaseException"},
      {-14, u"NIOException", u"BioBaseException"},
      {-15, u"NEndOfStreamException", u"NIOException"},
      {-16, u"NInvalidEnumArgumentException", u"NArgumentException"},
      {-17, u"NArithmeticException", u"BioBaseException"},
      {-18, u"NInvalidCastException", u"BioBaseException"},
      {-19, u"NDirectoryNotFoundException", u"NIOException"},
      {-20, u"NDriveNotFoundException", u"NIOException"},
      {-21, u"NFileNotFoundException", u"NIOException"},
      {-22, u"NFileLoadException", u"NIOException"},
      {-23, u"NPathTooLongException", u"NIOException"},
      {-24, u"NSecurityException", u"BioBaseException"},
      {-90, u"NExternalException", u"BioBaseException"},
      {-91, u"NWin32Exception", u"NExternalException"},
      {-92, u"NComException", u"NExternalException"},
      {-93, u"NClrException", u"NExternalException"},
      {-94, u"NSysException", u"NExternalException"},
      {-100, u"NParameterException", u"BioBaseException"},
      {-101, u"NParameterReadOnlyException", u"NParameterException"},
      {-55, u"TavrelException", u"BioBaseException"},
      {-2147483647 - 1, u"TavrelException", u"BioBaseException"},
  };
  for (const Case& c : cases) {
    // The last two arguments are the external data and the external error code, which the details
    // test tells apart.
    std::unique_ptr<NException> e(NExceptionCreateForCode(c.code, u"m", u"p", 7, 9));
    // The record describes the object's actual class, although the pointer is to the base class.
    const NClassRecord* record = e->GetTypeRecord();
    EXPECT_EQ(std::u16string(record->name), c.className) << c.code;
    EXPECT_EQ(std::u16string(record->parent->name), c.parentName) << c.code;
    EXPECT_EQ(e->GetCode(), c.code);
    EXPECT_EQ(Text(e->GetMessage()), u"m");
    // NException itself is marked abstract, yet it is still what code -1 produces.
    EXPECT_EQ(record->isAbstract, c.code == -1 ? 1 : 0);
  }
  EXPECT_EQ(NObjectBase::kClassRecord.parent, nullptr);
  EXPECT_EQ(NObjectBase::kClassRecord.isAbstract, 1);
}

TEST(Exceptions, DetailsTexts) {
  struct Case {
    // The code decides which detail is shown: argument errors show the parameter name, file errors
    // show the same field as a file name, and external errors show a non-zero error number.
    // Unlisted codes show the code itself, and -7 shows nothing although both values are given.
    NResult code;
    const char16_t* paramName;
    NInt externalErrorCode;
    const char16_t* details;
  } const cases[] = {
      {-10, u"hImage", 0, u"ParamName: hImage"},
      {-11, u"", 0, u""},
      {-16, u"mode", 0, u"ParamName: mode"},
      {-21, u"a.bmp", 0, u"FileName: a.bmp"},
      {-22, u"Cmmx.so", 0, u"FileName: Cmmx.so"},
      {-91, nullptr, 5, u"ErrorCode: 5"},
      {-92, nullptr, -2147467259, u"ErrorCode: -2147467259"},
      {-90, nullptr, 0, u""},
      {-55, nullptr, 0, u"Code: -55"},
      {-2147483647 - 1, nullptr, 0, u"Code: -2147483648"},
      {-7, u"ignored", 3, u""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<NException> e(
        NExceptionCreateForCode(c.code, nullptr, c.paramName, 0, c.externalErrorCode));
    EXPECT_EQ(Text(e->GetDetailsText()), c.details) << c.code;
  }
  std::unique_ptr<NException> clr(NExceptionCreateForCode(-93, u"clr", nullptr, 1234, 77));
  // The CLR class keeps the data value 1234, and its details text stays empty although an error
  // code of 77 was passed.
  EXPECT_EQ(static_cast<NClrException*>(clr.get())->GetData(), 1234);
  EXPECT_EQ(Text(clr->GetDetailsText()), u"");
}

TEST(Exceptions, ThrownFromTheThreadsRecordWithInnerChainAndStack) {
  // Builds a chain of three records, oldest first, so this one ends up innermost.
  NErrorSet(-21, u"File not found", u"a.bmp", nullptr, nullptr, 0, NFalse);
  NErrorSet(-14, u"read failed", nullptr, "ReadImage", u"a.cpp", 7, NTrue);
  // Goes to the -14 record, which is the latest at this point. After the next set the same call
  // would add its frame to the -11 record.
  NErrorAppend("LoadImage", nullptr, 0);
  NErrorSet(-11, u"hImage is NULL", u"hImage", nullptr, nullptr, 0, NTrue);

  // The code equals that of the newest record, so the message, parameter and chain come from the
  // record.
  std::unique_ptr<NException> e = Thrown(-11);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::u16string(e->GetTypeRecord()->name), u"NArgumentNullException");
  EXPECT_EQ(Text(e->GetMessage()), u"hImage is NULL");
  EXPECT_EQ(Text(e->GetDetailsText()), u"ParamName: hImage");

  const NException* io = e->GetInner();
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(io->GetCode(), -14);
  // Each frame takes one line, the innermost first. The second frame has no file, so its file and
  // line part is left out.
  EXPECT_EQ(Text(io->GetStackTrace()), u"   at ReadImage in a.cpp:line 7\n   at LoadImage\n");
  const NException* file = io->GetInner();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Text(file->GetDetailsText()), u"FileName: a.bmp");
  EXPECT_EQ(file->GetInner(), nullptr);
  NErrorReset();
}

TEST(Exceptions, CodeWithoutMatchingRecordGetsTheDefaultText) {
  // A record with another code must not be used: its text and details would describe a different
  // failure.
  NErrorSet(-10, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
  std::unique_ptr<NException> e = Thrown(-4);
  EXPECT_EQ(std::u16string(e->GetTypeRecord()->name), u"NOutOfMemoryException");
  EXPECT_EQ(Text(e->GetMessage()), u"Out of memory");
  EXPECT_EQ(e->GetInner(), nullptr);

  // The -10 record is still in place and does not match -55 either, so the default text is used
  // again.
  std::unique_ptr<NException> unknown = Thrown(-55);
  EXPECT_EQ(Text(unknown->GetMessage()), u"Unknown error occured");
  EXPECT_EQ(Text(unknown->GetDetailsText()), u"Code: -55");
  NErrorReset();
}

// Zero is not a failure code, so asking to throw it is itself reported as an argument error, with
// code -12.
TEST(Exceptions, NonNegativeCodeGivesArgumentOutOfRange) {
  std::unique_ptr<NException> e = Thrown(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::u16string(e->GetTypeRecord()->name), u"NArgumentOutOfRangeException");
  EXPECT_EQ(Text(e->GetMessage()), u"error is greater than or equal to zero");
  EXPECT_EQ(Text(e->GetDetailsText()), u"ParamName: code");
  try {
    // The constructor makes the same refusal and throws a different exception, so no
    // TavrelException comes into being here.
    TavrelException notAFailure(3);
    FAIL() << "a success code made an exception";
  } catch (NException* refusal) {
    EXPECT_EQ(refusal->GetCode(), -12);
    // The thrown pointer belongs to the catcher, and no helper takes it over here.
    delete refusal;
  }
}

TEST(Exceptions, Win32RecordKeepsItsErrorNumberAndFunction) {
  NErrorSetWin32W(-91, 5, nullptr, "ReadFile");
  std::unique_ptr<NException> e = Thrown(-91);
  EXPECT_EQ(Text(e->GetDetailsText()), u"ErrorCode: 5");
  // The record has no frames, so the trace consists of the external function name, without the
  // "at" prefix that frames get.
  EXPECT_EQ(Text(e->GetStackTrace()), u"ReadFile\n");
  // A null record formats as empty text, so callers need not test for it first.
  EXPECT_EQ(Text(NErrorRecordFormatCallStack(nullptr)), u"");
  NErrorReset();
}

#if defined(GLIMRA_TEST_SEAMS)
TEST(Exceptions, FailedClassAllocationThrowsOutOfMemory) {
  testsupport::FailCoreAllocationAt(1);
  try {
    // The object's own allocation is the first one and fails, so the new expression throws an
    // out-of-memory exception instead of returning null.
    std::unique_ptr<NException> e(new NIOException(u"x"));
    FAIL() << "allocation did not fail";
  } catch (NException* e) {
    std::unique_ptr<NException> owned(e);
    EXPECT_EQ(owned->GetCode(), -4);
    EXPECT_EQ(Text(owned->GetMessage()), u"Out of memory");
  }
  NErrorReset();
}
#endif

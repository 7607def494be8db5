/*
 * Checks the exact text that the format functions make of an exception and the current thread's
 * trace. A zandrel exception gives one numbered block for each node, outermost first, then the
 * stack section. Exceptions without nodes give a single line or nothing before that section. Sites
 * are pushed by hand because the exceptions are built, not thrown.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "unmanaged/exceptions/ExceptionText.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace {

using namespace zandrel;

class ExceptionTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearThrowSiteTrace(); }
  void TearDown() override { ClearThrowSiteTrace(); }
};

// The data heading is written even when the node has no values to list under it.
TEST_F(ExceptionTextTest, OneNodeWithoutValues) {
  PushThrowSite("Settings.cpp", 88);

  EXPECT_EQ(FormatException(DataUnconsistentException("Exception::CryptDataUnconsistent")),
            "[Exception 0]: Exception::CryptDataUnconsistent\n"
            "  [Exception.Data] :\n"
            "[Exception.Stack] :\n"
            "    Settings.cpp (88)\n");
}

TEST_F(ExceptionTextTest, EveryNodeOfTheChainWithItsValues) {
  // The first site pushed is listed first, so the stack reads from the innermost site outwards.
  PushThrowSite("WinWrap.h", 120);
  PushThrowSite("WinWrap.cpp", 300);
  const WinAPIException inner(5, "OpenProcessToken");
  const IPCException outer(inner);

  EXPECT_EQ(FormatException(outer),
            "[Exception 0]: Exception::CannotEstabishInterProcCommunicationWithTheServer\n"
            "  [Exception.Data] :\n"
            "    ${Reason}: 1\n"
            "[Exception 1]: Exception::Win32APIError::5\n"
            "  [Exception.Data] :\n"
            "    ${ErrorCode}: 5\n"
            "    ${Function}: OpenProcessToken\n"
            "    ${ErrorDescription}: Access is denied.\r\n"
            "\n"
            "[Exception.Stack] :\n"
            "    WinWrap.h (120)\n"
            "    WinWrap.cpp (300)\n");
}

// Without nodes the heading has no number and the data section is left out.
TEST_F(ExceptionTextTest, AnExceptionWithoutDataShowsItsWhatText) {
  EXPECT_EQ(FormatException(CrtException()),
            "[Exception]: \n"
            "[Exception.Stack] : not available\n");
}

TEST_F(ExceptionTextTest, StandardAndUnknownExceptions) {
  PushThrowSite("Reader.cpp", 5);

  EXPECT_EQ(FormatStdException(std::runtime_error("disk gone")),
            "[std::exception]: disk gone\n"
            "[Exception.Stack] :\n"
            "    Reader.cpp (5)\n");
  // Formatting only reads the trace: the site already shown by the call above appears again here.
  EXPECT_EQ(FormatUnknownException(), "[Exception.Stack] :\n    Reader.cpp (5)\n");
}

}  // namespace

/*
 * Checks how MakeExceptionLog turns an exception into a named record of text values. The tests
 * build their exceptions without throwing them, so the stack section of the log holds only what a
 * test pushes by hand. The head node supplies the record's name and its first values, and the full
 * formatted text of the chain follows as the last value, ExceptionLog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "unmanaged/exceptions/ExceptionLog.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;

class ExceptionLogTest : public ::testing::Test {
 protected:
  // The trace belongs to the thread and outlives a test, so a leftover entry would replace the
  // "not available" line that the first test expects.
  void SetUp() override { ClearThrowSiteTrace(); }
  void TearDown() override { ClearThrowSiteTrace(); }
};

TEST_F(ExceptionLogTest, TheRecordHoldsTheHeadValuesAndTheLogLast) {
  const ObjectNotFoundException notFound(texts::kFileNotFound, L"C:\\Glimra\\Custom.set");

  const auto record = MakeExceptionLog(notFound);

  EXPECT_EQ(record->Name(), L"Exception::FileNotFound");
  EXPECT_EQ(record->ValueNames(), (std::vector<std::wstring>{L"NotFoundObject", L"ExceptionLog"}));
  EXPECT_EQ(record->GetValue(L"NotFoundObject"), "C:\\Glimra\\Custom.set");
  EXPECT_EQ(record->GetValue(L"ExceptionLog"),
            "[Exception 0]: Exception::FileNotFound\n"
            "  [Exception.Data] :\n"
            "    ${NotFoundObject}: C:\\Glimra\\Custom.set\n"
            "[Exception.Stack] : not available\n");
}

TEST_F(ExceptionLogTest, WithoutAHeadNodeTheRecordIsNamedByWhat) {
  // The null data pointer leaves the exception without a node, so there are no node values to copy
  // and ExceptionLog stands alone.
  const Exception bare("Exception::Bare", std::shared_ptr<Exception::Data>());

  const auto record = MakeExceptionLog(bare);

  EXPECT_EQ(record->Name(), L"Exception::Bare");
  EXPECT_EQ(record->ValueNames(), std::vector<std::wstring>{L"ExceptionLog"});
}

TEST_F(ExceptionLogTest, AStandardExceptionGivesItsTextAndOneValue) {
  const std::bad_alloc noMemory;

  const auto record = MakeExceptionLog(noMemory);

  EXPECT_EQ(record->Name(), L"std::bad_alloc");
  ASSERT_EQ(record->ValueNames(), std::vector<std::wstring>{L"ExceptionLog"});
  // rfind from position 0 can match only at the start, so this is a prefix check that leaves the
  // stack section after it open.
  EXPECT_EQ(record->GetValue(L"ExceptionLog").rfind("[std::exception]: std::bad_alloc\n", 0), 0u);
}

TEST_F(ExceptionLogTest, InnerNodesAppearOnlyInTheLog) {
  const ObjectNotFoundException inner(texts::kFileNotFound, L"x");
  // The wrapping exception becomes node 0 and the wrapped one node 1. Reason comes from node 0;
  // the NotFoundObject of node 1 gets no value of its own in the record.
  const IPCException outer(inner);

  const auto record = MakeExceptionLog(outer);

  EXPECT_EQ(record->ValueNames(), (std::vector<std::wstring>{L"Reason", L"ExceptionLog"}));
  const std::string log = record->GetValue(L"ExceptionLog");
  EXPECT_NE(log.find("[Exception 0]: Exception::CannotEstabishInterProcCommunicationWithTheServer"),
            std::string::npos);
  EXPECT_NE(log.find("[Exception 1]: Exception::FileNotFound"), std::string::npos);
}

TEST_F(ExceptionLogTest, TheLogShowsTheThreadsTraceAtThatMoment) {
  PushThrowSite("Sample.cpp", 12);

  const auto record = MakeExceptionLog(Exception("Exception::Id"));

  const std::string log = record->GetValue(L"ExceptionLog");
  EXPECT_NE(log.find("[Exception.Stack] :\n    Sample.cpp (12)\n"), std::string::npos);
}

}  // namespace

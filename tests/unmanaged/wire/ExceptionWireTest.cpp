/*
 * Checks how exceptions sent over the wire are rebuilt and thrown again. Records are composed as
 * bytes from a class name, a message id and a list of nodes, then read back into an Exception
 * whose data forms a linked chain. The registry maps a class name to the function that reads a
 * record and throws that class. It belongs to the whole process, so a test that changes an entry
 * must restore it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/WireBytes.h"
#include "unmanaged/exceptions/Exceptions.h"
#include "unmanaged/exceptions/RethrowRegistry.h"
#include "unmanaged/wire/ExceptionWire.h"

namespace {

using namespace zandrel;
using testsupport::ExceptionRecordBytes;
using testsupport::SentNode;

// Besides returning the exception, this checks that the reader consumed the record exactly, since
// whatever follows in a message is read from the cursor.
Exception ReadRecord(const std::vector<std::uint8_t>& bytes) {
  Exception exception;
  std::uint64_t cursor = 0;
  ReadExceptionRecord(bytes, cursor, exception);
  EXPECT_EQ(cursor, bytes.size());
  return exception;
}

TEST(ExceptionWireTest, WithoutNodesTheHeadIsNamedByTheMessageId) {
  // No nodes are sent, so the reader has to make the single head node itself from the message id.
  const Exception read =
      ReadRecord(ExceptionRecordBytes("ObjectNotFoundException", "Exception::WinAccountNotFoundBySID"));

  EXPECT_STREQ(read.what(), "Exception::WinAccountNotFoundBySID");
  ASSERT_TRUE(read.GetData());
  EXPECT_EQ(read.GetMessageId(), L"Exception::WinAccountNotFoundBySID");
  EXPECT_EQ(read.GetValueCount(), 0u);
  EXPECT_FALSE(read.GetData()->next);
}

TEST(ExceptionWireTest, NodesBecomeTheChainInTheOrderSent) {
  const SentNode nodes[] = {
      {L"Exception::CannotEstabishInterProcCommunicationWithTheServer",
       {{L"Reason", L"1"}},
       {L"Reason"}},
      {L"Exception::Win32APIError::2", {{L"Function", L"OpenSynchronizationObject"}, {L"ErrorCode", L"2"}},
       {L"ErrorCode", L"Function"}},
  };
  const Exception read = ReadRecord(
      ExceptionRecordBytes("IPCException", "Exception::SomethingElse", nodes));

  // The record's message id and the head node's name differ on purpose: what() takes the first,
  // ToString the second. ToString also shows the head only, not the inner node.
  EXPECT_STREQ(read.what(), "Exception::SomethingElse");
  EXPECT_EQ(read.ToString(),
            "MsgId = Exception::CannotEstabishInterProcCommunicationWithTheServer, ${Reason} = 1");
  const Exception::Data* inner = read.GetData()->next.get();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Name(), L"Exception::Win32APIError::2");
  // The order is that of the sent name list, not of the values, which were given with Function
  // first.
  EXPECT_EQ(inner->ValueNames(), (std::vector<std::wstring>{L"ErrorCode", L"Function"}));
  EXPECT_EQ(inner->GetValue(L"Function"), "OpenSynchronizationObject");
  EXPECT_FALSE(inner->next);
}

// The service's list of value names is not trusted to match its values.
TEST(ExceptionWireTest, ValueNamesAreMadeToMatchTheValues) {
  const SentNode node[] = {{L"Id",
                            {{L"A", L"1"}, {L"B", L"2"}, {L"C", L"3"}},
                            {L"B", L"Missing", L"A", L"B"}}};
  const Exception read = ReadRecord(ExceptionRecordBytes("Exception", "Id", node));

  // B is kept, Missing is dropped for having no value, A is kept and the second B is dropped. C
  // has a value but was not listed, so it is added at the end.
  EXPECT_EQ(read.GetData()->ValueNames(), (std::vector<std::wstring>{L"B", L"A", L"C"}));
  EXPECT_EQ(read.ToString(), "MsgId = Id, ${B} = 2, ${A} = 1, ${C} = 3");
}

TEST(ExceptionWireTest, AnEndlessChainIsRefused) {
  // A chain of 1024 nodes is the longest accepted; one more is refused, which bounds the work a
  // record can cause.
  const std::vector<SentNode> longest(1024, SentNode{L"n", {}, {}});
  const Exception read = ReadRecord(ExceptionRecordBytes("Exception", "Id", longest));
  std::size_t length = 0;
  for (const Exception::Data* node = read.GetData().get(); node; node = node->next.get()) ++length;
  EXPECT_EQ(length, 1024u);

  const std::vector<SentNode> tooLong(1025, SentNode{L"n", {}, {}});
  const std::vector<std::uint8_t> bytes = ExceptionRecordBytes("Exception", "Id", tooLong);
  Exception exception;
  std::uint64_t cursor = 0;
  EXPECT_THROW(ReadExceptionRecord(bytes, cursor, exception), IPCUnexpectedDataException);
}

TEST(ExceptionWireTest, AStandardExceptionCarriesTheSecondText) {
  // The record holds two texts. The first has to be read to get past it, but only the second
  // reaches what().
  const std::vector<std::uint8_t> bytes = testsupport::WireBytesOf(
      [](WireBuffer buffer, std::uint64_t& cursor) {
        WriteString("x", buffer, cursor);
        WriteString("bad allocation", buffer, cursor);
      });
  std::uint64_t cursor = 0;
  try {
    RethrowStdExceptionRecord(bytes, cursor);
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::exception& thrown) {
    EXPECT_STREQ(thrown.what(), "bad allocation");
  }
  // The cursor must have moved past both texts before the throw, because nothing can advance it
  // afterwards.
  EXPECT_EQ(cursor, bytes.size());
}

struct RegisteredClass {
  const char* name;
  const char* typeName;
};

// Lists ten names; the eleventh entry of the registry, std_exception, is checked separately
// because it does not throw an Exception of this family.
constexpr RegisteredClass kRegisteredAtLoad[] = {
    {"Exception", "Exception"},
    {"CredentialsValidationException", "CredentialsValidationException"},
    {"WrongFormatException", "WrongFormatException"},
    {"ObjectNotFoundException", "ObjectNotFoundException"},
    {"DataUnconsistentException", "DataUnconsistentException"},
    {"WinAPIException", "WinAPIException"},
    {"WinAPIInternetException", "WinAPIInternetException"},
    {"CrtException", "CrtException"},
    {"IPCException", "IPCException"},
    {"IPCUnexpectedDataException", "IPCUnexpectedDataException"},
};

TEST(RethrowRegistryTest, LoadingRegistersEveryClassOfTheFamily) {
  const RethrowRegistry& registry = RethrowRegistry::Process();
  EXPECT_EQ(registry.Size(), 11u);

  const SentNode node[] = {{L"Exception::Sent", {{L"Reason", L"4"}}, {L"Reason"}}};
  // The class name inside the record is deliberately not a registered one: the function that was
  // looked up decides the type thrown, not this text.
  const std::vector<std::uint8_t> bytes = ExceptionRecordBytes("Whatever", "Exception::Sent", node);
  for (const RegisteredClass& c : kRegisteredAtLoad) {
    SCOPED_TRACE(c.name);
    const RethrowFunction rethrow = registry.Find(c.name);
    ASSERT_NE(rethrow, nullptr);
    // Each function reads the same bytes, so the cursor starts again at zero for every class.
    std::uint64_t cursor = 0;
    try {
      rethrow(bytes, cursor);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const Exception& thrown) {
      EXPECT_STREQ(thrown.TypeName(), c.typeName);
      // The reason comes from the node's value, the text "4" turned into a number, so the data
      // must survive in each class.
      EXPECT_EQ(thrown.GetReason(), 4);
    }
  }
  ASSERT_NE(registry.Find("std_exception"), nullptr);
}

TEST(RethrowRegistryTest, NamesAreExactAndRegisteringAgainReplaces) {
  RethrowRegistry& registry = RethrowRegistry::Process();
  EXPECT_EQ(registry.Find("exception"), nullptr);
  EXPECT_EQ(registry.Find("Unknown"), nullptr);

  // The original function is kept so that the entry can be put back for other tests in the same
  // process.
  const RethrowFunction original = registry.Find("CrtException");
  EXPECT_TRUE(registry.Register("CrtException", &RethrowStdExceptionRecord));
  EXPECT_EQ(registry.Find("CrtException"), &RethrowStdExceptionRecord);
  // Replacing an entry must not add one, so the size stays at 11.
  EXPECT_EQ(registry.Size(), 11u);
  registry.Register("CrtException", original);
}

}  // namespace

/*
 * Checks how ServerExceptionTable turns an answer of the service back into a C++ exception. Each
 * test builds an answer as wire bytes, remembers where the tag ends, and gives ThrowIfListed the
 * tag, the bytes and a cursor at that place. A listed tag must end in a throw of the class the tag
 * names, filled from the record behind it; an unlisted tag must return with the cursor unmoved.
 * The throw-site trace outlives a single test, so the fixture clears it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "controller/IPCLogonDeclaration.h"
#include "support/WireBytes.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;
using testsupport::SentNode;
using testsupport::WireBytesOf;

// An answer: the tag, then the exception record.
struct Answer {
  std::vector<std::uint8_t> bytes;
  // Index of the first byte after the tag, which is where ThrowIfListed has to start reading. The
  // tests copy it into a cursor of their own, because the call moves the cursor it is given.
  std::uint64_t behindTag;
};

// The class name inside the record is deliberately a wrong one, so a test that gets the right
// class back proves that the class was chosen by the tag. Without nodes the record carries a
// message id but no named values.
Answer ExceptionAnswer(const std::string& tag, std::string_view messageId,
                       std::span<const SentNode> nodes = {}) {
  Answer answer;
  answer.bytes = WireBytesOf([&](WireBuffer buffer, std::uint64_t& cursor) {
    WriteString(tag, buffer, cursor);
    answer.behindTag = cursor;
    testsupport::WriteExceptionRecord("NotTheClassThatCounts", messageId, nodes, buffer, cursor);
  });
  return answer;
}

class ServerExceptionTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearThrowSiteTrace(); }
  void TearDown() override { ClearThrowSiteTrace(); }

  // Runs the table over the answer and hands back what it threw.
  template <typename Caught>
  Caught Rethrown(const Answer& answer, const std::string& tag) {
    // The answer is const and stays reusable; the table advances this copy.
    std::uint64_t cursor = answer.behindTag;
    try {
      table_.ThrowIfListed(tag, answer.bytes, cursor);
    } catch (const Caught& caught) {
      // The cursor is passed by reference, so its position can still be read after the throw. It
      // must stand at the end: the whole record is consumed before the exception leaves.
      EXPECT_EQ(cursor, answer.bytes.size());
      // Returned by value, so the test can look at it after the handler has ended. Caught should
      // be the exact class, since a derived one would be sliced here.
      return caught;
    }
    // Reached when ThrowIfListed returns normally. An exception of an unrelated class is not
    // caught above and fails the test by itself.
    throw std::logic_error("nothing was thrown for " + tag);
  }

  const ServerExceptionTable table_;
};

struct Row {
  std::string tag;
  std::type_index type;
};

// Tags of the system's own exception family, each with the class it must produce. A class added to
// the table needs a row here, or the size check in the first test fails.
const std::vector<Row>& FamilyRows() {
  static const std::vector<Row> rows{
      {"ServerException_LogonException", typeid(LogonException)},
      {"ServerException_IPCUnexpectedDataException", typeid(IPCUnexpectedDataException)},
      {"ServerException_IPCException", typeid(IPCException)},
      {"ServerException_WrongFormatException", typeid(WrongFormatException)},
      {"ServerException_ObjectNotFoundException", typeid(ObjectNotFoundException)},
      {"ServerException_CredentialsValidationException", typeid(CredentialsValidationException)},
      {"ServerException_DataUnconsistentException", typeid(DataUnconsistentException)},
      {"ServerException_CrtException", typeid(CrtException)},
      {"ServerException_WinAPIInternetException", typeid(WinAPIInternetException)},
      {"ServerException_WinAPIException", typeid(WinAPIException)},
      {"ServerException_Exception", typeid(Exception)},
  };
  return rows;
}

TEST_F(ServerExceptionTableTest, EveryTagIsThrownAgainAsItsClass) {
  // The one extra entry is ServerException_exception, the standard exception, which has a record
  // of another shape and a test of its own.
  EXPECT_EQ(table_.Size(), FamilyRows().size() + 1);
  for (const Row& row : FamilyRows()) {
    SCOPED_TRACE(row.tag);
    const Answer answer = ExceptionAnswer(row.tag, "Exception::WinAccountNotFoundBySID");

    std::uint64_t cursor = answer.behindTag;
    try {
      table_.ThrowIfListed(row.tag, answer.bytes, cursor);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const Exception& thrown) {
      // The handler takes the common base, but typeid on a reference to a polymorphic object gives
      // the dynamic type. An entry that threw a plain Exception for a more special tag would be
      // caught here and still fail.
      EXPECT_EQ(std::type_index(typeid(thrown)), row.type);
      EXPECT_STREQ(thrown.what(), "Exception::WinAccountNotFoundBySID");
      EXPECT_EQ(thrown.GetMessageId(), L"Exception::WinAccountNotFoundBySID");
      EXPECT_EQ(thrown.GetValueCount(), 0u);
    }
  }
}

TEST_F(ServerExceptionTableTest, OneNodeCarriesTheNamedValues) {
  // The node holds the values by name and then the list of names. GetReason must turn the text "2"
  // into the number 2, and index 1 must give the second name, Credentials, with its value.
  const SentNode node[] = {{L"Exception::CredentialsValidation",
                            {{L"Reason", L"2"}, {L"Credentials", L"S-1-5-21-7"}},
                            {L"Reason", L"Credentials"}}};
  const std::string tag = "ServerException_CredentialsValidationException";

  const auto thrown = Rethrown<CredentialsValidationException>(
      ExceptionAnswer(tag, "Exception::CredentialsValidation", node), tag);

  EXPECT_EQ(thrown.GetReason(), 2);
  EXPECT_EQ(thrown.GetValueName(1), L"Credentials");
  EXPECT_EQ(thrown.GetValue(1), "S-1-5-21-7");
}

TEST_F(ServerExceptionTableTest, TwoNodesBecomeTheExceptionAndItsInnerOne) {
  const SentNode nodes[] = {
      {L"Exception::Outer", {{L"Reason", L"2"}}, {L"Reason"}},
      {L"Exception::Win32APIError::5", {{L"ErrorCode", L"5"}}, {L"ErrorCode"}},
  };
  const std::string tag = "ServerException_IPCException";

  const auto thrown = Rethrown<IPCException>(ExceptionAnswer(tag, "Exception::Id", nodes), tag);

  // The record was written with the message id "Exception::Id", yet the first node's id is
  // expected: where nodes are present, they decide the message id.
  EXPECT_EQ(thrown.GetMessageId(), L"Exception::Outer");
  EXPECT_EQ(thrown.GetReason(), 2);
  // The second node hangs on the first through next and is owned by the exception. The pointer is
  // valid as long as thrown lives, and the getters take it to read the inner node instead of the
  // outer.
  const Exception::Data* inner = thrown.GetData()->next.get();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(thrown.GetMessageId(inner), L"Exception::Win32APIError::5");
  EXPECT_EQ(thrown.GetValue(0, inner), "5");
}

TEST_F(ServerExceptionTableTest, AStandardExceptionIsThrownWithItsText) {
  const std::string tag = "ServerException_exception";
  Answer answer;
  answer.bytes = WireBytesOf([&](WireBuffer buffer, std::uint64_t& cursor) {
    WriteString(tag, buffer, cursor);
    answer.behindTag = cursor;
    // Two strings follow the tag here instead of an exception record. The second one must become
    // what(); the first must not show up there.
    WriteString("x", buffer, cursor);
    WriteString("bad allocation", buffer, cursor);
  });

  std::uint64_t cursor = answer.behindTag;
  try {
    table_.ThrowIfListed(tag, answer.bytes, cursor);
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::exception& thrown) {
    EXPECT_STREQ(thrown.what(), "bad allocation");
  }
}

TEST_F(ServerExceptionTableTest, OtherTagsPassThrough) {
  const Answer answer = ExceptionAnswer("ServerException_Exception", "Exception::Id");
  // Near misses: the tag of an ordinary answer, a listed name with a small first letter, the bare
  // prefix, and a name that is not in the table. The match is therefore on the whole tag and minds
  // upper and lower case.
  for (const std::string tag : {"ServerAnswer_WinLogonEngine_Ready",
                                "ServerException_objectNotFoundException",
                                "ServerException_", "ServerException_std_exception"}) {
    SCOPED_TRACE(tag);
    std::uint64_t cursor = answer.behindTag;
    EXPECT_NO_THROW(table_.ThrowIfListed(tag, answer.bytes, cursor));
    // The caller goes on to read the answer itself, so a tag that is not listed must not cost it
    // any bytes.
    EXPECT_EQ(cursor, answer.behindTag);
  }
}

TEST_F(ServerExceptionTableTest, TheRethrowLeavesItsSiteOnTheTrace) {
  const std::string tag = "ServerException_ObjectNotFoundException";
  Rethrown<ObjectNotFoundException>(ExceptionAnswer(tag, "Exception::Id"), tag);

  // Exactly one site, which relies on SetUp having emptied the trace. Building the answer must not
  // add any either.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 1u);
  EXPECT_NE(ThrowSiteTrace::Format().find("IPCLogonDeclaration.cpp ("), std::string::npos);
}

TEST_F(ServerExceptionTableTest, ABrokenRecordThrowsInPlaceOfTheServiceException) {
  const std::string tag = "ServerException_ObjectNotFoundException";
  Answer answer = ExceptionAnswer(tag, "Exception::Id");
  answer.bytes.pop_back();  // the closing byte 0

  std::uint64_t cursor = answer.behindTag;
  // The tag is listed, but its record ends one byte early. The reader's own exception must come
  // out, not an ObjectNotFoundException filled with half a record.
  EXPECT_THROW(table_.ThrowIfListed(tag, answer.bytes, cursor), IPCUnexpectedDataException);
  EXPECT_NE(ThrowSiteTrace::Format().find("IPCLogonDeclaration.cpp ("), std::string::npos);
}

}  // namespace

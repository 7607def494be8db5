// Recorded answers of every kind, damaged every way a hostile or broken
// service could: cut short, single bits flipped, counts replaced by hostile
// values. Reading them must end in a result or in one of the system's own
// exceptions, never in another exception or, under the sanitizers, in an
// access outside the buffer (each damaged answer lies in a heap block of
// exactly its size).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controller/IPCLogonDeclaration.h"
#include "controller/LogonRecords.h"
#include "ipc/ProtocolTexts.h"
#include "records/LogonRecordsWire.h"
#include "support/WireBytes.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;
using testsupport::SentNode;
using testsupport::WireBytesOf;

using WireStep = std::function<void(WireBuffer, std::uint64_t&)>;

// One answer in its intact form together with the means to read it back. The tests copy the bytes
// before damaging them, so one record serves many variants.
struct RecordedAnswer {
  std::string name;
  std::string expectedTag;
  // Empty for answers that carry an exception. Calling an empty function throws
  // std::bad_function_call, so it may be empty only where the sent tag differs from the expected
  // one.
  WireStep readResults;
  std::vector<std::uint8_t> bytes;
};

// Takes the sent tag apart from the expected one, because an exception arrives under its own tag
// while the client waits for the operation's.
RecordedAnswer Record(std::string name, const std::string& expectedTag, const std::string& sentTag,
                      const WireStep& writeResults, WireStep readResults) {
  return {std::move(name), expectedTag, std::move(readResults),
          WireBytesOf([&](WireBuffer buffer, std::uint64_t& cursor) {
            WriteString(sentTag, buffer, cursor);
            writeResults(buffer, cursor);
          })};
}

// For an ordinary answer of the engine interface, where sent and expected tags are the same.
RecordedAnswer Engine(const std::string& operation, const WireStep& writeResults,
                      WireStep readResults) {
  const std::string tag = AnswerTag(texts::kWinLogonEngine, operation);
  return Record(operation, tag, tag, writeResults, std::move(readResults));
}

// The client is taken to be waiting for Verify, so ReadAnswer() finds a different tag and goes on
// to the exception table.
RecordedAnswer ServerException(const std::string& className, std::vector<SentNode> nodes) {
  return Record(className + " with " + std::to_string(nodes.size()) + " nodes",
                AnswerTag(texts::kWinLogonEngine, "Verify"),
                texts::kServerExceptionTagPrefix + className,
                [=](WireBuffer buffer, std::uint64_t& cursor) {
                  testsupport::WriteExceptionRecord(className, "Exception::Sent", nodes, buffer,
                                                    cursor);
                },
                {});
}

LogonCredentials SampleCredentials(const wchar_t* user, const wchar_t* password) {
  LogonCredentials credentials;
  credentials.sid = L"S-1-5-21-1004336348-1177238915-682003330-1001";
  credentials.isLocalAccount = true;
  credentials.displayName = std::wstring(L"Ann Lee (") + user + L")";
  credentials.domain = L"WORKSTATION";
  credentials.userName = user;
  credentials.password = StringSecured(password);
  return credentials;
}

// The writers capture this function's locals by reference, which works because Record() runs them
// at once and keeps only their bytes. The readers outlive this call and therefore capture nothing.
std::vector<RecordedAnswer> RecordedAnswers() {
  // The key character in the second password lies outside the Basic Multilingual Plane and takes a
  // surrogate pair in UTF-16, so cuts and flipped bits can also split or break a pair.
  const std::vector<LogonCredentials> matches{SampleCredentials(L"ann", L"secret"),
                                              SampleCredentials(L"bob", L"\U0001F511key")};
  // Copying into LogonAccount keeps only the base part, so these entries carry no password.
  const std::vector<LogonAccount> accounts(matches.begin(), matches.end());
  const std::vector<std::int32_t> profileIds{3, 7};
  const std::vector<std::uint8_t> picture(24, 0x42);

  // Each reader takes the same fields in the same order as the writer beside it. If one changes,
  // the other must follow, or the undamaged answer no longer reads as recorded.
  std::vector<RecordedAnswer> answers{
      Engine(
          "Ready", [](WireBuffer b, std::uint64_t& c) { WriteBool(true, b, c); },
          [](WireBuffer b, std::uint64_t& c) { bool ready; ReadBool(b, c, ready); }),
      Engine(
          "SetAppMode", [](WireBuffer b, std::uint64_t& c) { WriteByte(0, b, c); },
          [](WireBuffer b, std::uint64_t& c) { ReadNoResults(b, c); }),
      Engine(
          "GetAppMode", [](WireBuffer b, std::uint64_t& c) { WriteInt32(2, b, c); },
          [](WireBuffer b, std::uint64_t& c) { std::int32_t mode; ReadInt32(b, c, mode); }),
      Engine(
          "Identify",
          [&](WireBuffer b, std::uint64_t& c) {
            WriteInt32Vector(profileIds, b, c);
            WriteList<LogonCredentials>(matches, b, c);
          },
          [](WireBuffer b, std::uint64_t& c) {
            std::vector<std::int32_t> ids;
            std::vector<LogonCredentials> found;
            ReadInt32Vector(b, c, ids);
            ReadList(b, c, found);
          }),
      Engine(
          "Verify",
          [&](WireBuffer b, std::uint64_t& c) {
            WriteInt32(3, b, c);
            WireForm<LogonCredentials>::Write(matches[0], b, c);
          },
          [](WireBuffer b, std::uint64_t& c) {
            std::int32_t id;
            LogonCredentials match;
            ReadInt32(b, c, id);
            WireForm<LogonCredentials>::Read(b, c, match);
          }),
      Engine(
          "GetLoginsForNew",
          [&](WireBuffer b, std::uint64_t& c) { WriteList<LogonAccount>(accounts, b, c); },
          [](WireBuffer b, std::uint64_t& c) {
            std::vector<LogonAccount> logins;
            ReadList(b, c, logins);
          }),
      Engine(
          "GetGuards", [&](WireBuffer b, std::uint64_t& c) { WriteInt32Vector(profileIds, b, c); },
          [](WireBuffer b, std::uint64_t& c) {
            std::vector<std::int32_t> ids;
            ReadInt32Vector(b, c, ids);
          }),
      Engine(
          "ExportPicture", [&](WireBuffer b, std::uint64_t& c) { WriteByteVector(picture, b, c); },
          [](WireBuffer b, std::uint64_t& c) {
            std::vector<std::uint8_t> bytes;
            ReadByteVector(b, c, bytes);
          }),
      Engine(
          "GetAdminValidationRequest",
          [](WireBuffer b, std::uint64_t& c) { WriteWString(L"request \u00E9\U0001F600", b, c); },
          [](WireBuffer b, std::uint64_t& c) {
            std::wstring request;
            ReadWString(b, c, request);
          }),
      ServerException("ObjectNotFoundException", {}),
      ServerException("CredentialsValidationException",
                      {{L"Exception::CredentialsValidation",
                        {{L"Reason", L"2"}, {L"Credentials", L"S-1-5-21-7"}},
                        {L"Reason", L"Credentials"}}}),
      ServerException("IPCException", {{L"Exception::Outer", {{L"Reason", L"2"}}, {L"Reason"}},
                                       {L"Exception::Win32APIError::5",
                                        {{L"ErrorCode", L"5"}, {L"Function", L"OpenEvent"}},
                                        {L"Function", L"ErrorCode"}}}),
      Record(
          "std::exception", "ServerAnswer_WinLogonEngine_Ready", "ServerException_exception",
          [](WireBuffer b, std::uint64_t& c) {
            // A standard exception is sent as two narrow strings, type name and message, not as
            // the exception record with nodes used above.
            WriteString("class std::bad_alloc", b, c);
            WriteString("bad allocation", b, c);
          },
          {}),
  };
  const std::string capture = AnswerTag(texts::kFaceCaptCtrl, "CaptureCombined");
  // Added through Record() directly, since Engine() would put the wrong interface name in the tag.
  answers.push_back(Record(
      "CaptureCombined", capture, capture,
      [&](WireBuffer b, std::uint64_t& c) {
        WriteByte(1, b, c);
        WriteInt32(0, b, c);
        WriteByteVector(picture, b, c);
        const std::vector<std::uint8_t> face(60, 0x11);
        // These 60 bytes go out without a count. The reader knows the size from its array, so a
        // shortened answer has to be noticed by comparing with what is left in the buffer.
        WriteRaw(face, b, c);
      },
      [](WireBuffer b, std::uint64_t& c) {
        std::uint8_t flag;
        std::int32_t status;
        std::vector<std::uint8_t> bytes;
        std::uint8_t face[60];
        ReadByte(b, c, flag);
        ReadInt32(b, c, status);
        ReadByteVector(b, c, bytes);
        ReadRaw(b, c, face);
      }));
  return answers;
}

// Reads the answer as the client does: the expected tag's results, a server
// exception thrown again, anything else refused.
void ReadAnswer(const RecordedAnswer& answer, WireBuffer buffer) {
  // Built on the first call and reused, as the mutation tests read a very large number of answers.
  static const ServerExceptionTable table;
  std::uint64_t cursor = 0;
  std::string tag;
  ReadString(buffer, cursor, tag);
  if (tag == answer.expectedTag) {
    answer.readResults(buffer, cursor);
    return;
  }
  // Returns normally if the tag is not listed. A tag with a flipped bit usually gets past both
  // checks and is refused by the throw below.
  table.ThrowIfListed(tag, buffer, cursor);
  throw IPCUnexpectedDataException(tag);
}

// Reading without an exception passes too, since some damage only changes a value. The handlers
// run from specific to general: std::bad_alloc or std::length_error, as a huge count might cause,
// is no runtime_error and so ends up as a failure.
void ExpectOnlySystemExceptions(const RecordedAnswer& answer, std::vector<std::uint8_t> damaged,
                                const std::string& damage) {
  try {
    ReadAnswer(answer, damaged);
  } catch (const Exception&) {
    // The family's own, refusals of the bytes included.
  } catch (const std::runtime_error&) {
    // The service's standard exception thrown again.
  } catch (const std::exception& other) {
    ADD_FAILURE() << answer.name << ", " << damage << ": " << other.what();
  } catch (...) {
    ADD_FAILURE() << answer.name << ", " << damage << ": an exception of no known type";
  }
  // Clears what a caught exception may have left in the thread's trace, so that entries do not
  // pile up over the many rounds.
  ClearThrowSiteTrace();
}

// Guards the tests below: if a reader failed on intact bytes, their damaged variants would throw
// early and prove little.
TEST(AnswerMutationTest, UndamagedAnswersReadAsRecorded) {
  for (const RecordedAnswer& answer : RecordedAnswers()) {
    SCOPED_TRACE(answer.name);
    std::vector<std::uint8_t> bytes = answer.bytes;
    if (answer.readResults) {
      EXPECT_NO_THROW(ReadAnswer(answer, bytes));
    } else {
      EXPECT_ANY_THROW(ReadAnswer(answer, bytes));
    }
    ClearThrowSiteTrace();
  }
}

TEST(AnswerMutationTest, CutShortAnswersThrowOnlyTheSystemsExceptions) {
  for (const RecordedAnswer& answer : RecordedAnswers()) {
    // Starts at 0, where even the tag's count is missing, and stops one short of the full length.
    // The SetAppMode answer has 8 + 38 + 1 = 47 bytes and so is cut to each length from 0 to 46.
    for (std::size_t length = 0; length < answer.bytes.size(); ++length) {
      ExpectOnlySystemExceptions(
          answer, {answer.bytes.begin(), answer.bytes.begin() + static_cast<std::ptrdiff_t>(length)},
          "cut to " + std::to_string(length));
    }
  }
}

TEST(AnswerMutationTest, FlippedBitsThrowOnlyTheSystemsExceptions) {
  for (const RecordedAnswer& answer : RecordedAnswers()) {
    for (std::size_t at = 0; at < answer.bytes.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        std::vector<std::uint8_t> damaged = answer.bytes;
        // Exclusive or changes exactly one bit and leaves the rest alone. The 47 bytes of the
        // SetAppMode answer give 376 variants.
        damaged[at] ^= static_cast<std::uint8_t>(1u << bit);
        ExpectOnlySystemExceptions(answer, std::move(damaged),
                                   "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
      }
    }
  }
}

TEST(AnswerMutationTest, HostileCountsThrowOnlyTheSystemsExceptions) {
  for (const RecordedAnswer& answer : RecordedAnswers()) {
    // Tries each run of eight bytes instead of only the real counts, so no knowledge of the layout
    // is needed and counts at odd offsets are hit as well. The condition also keeps the
    // subtraction below from wrapping around.
    for (std::size_t at = 0; at + 8 <= answer.bytes.size(); ++at) {
      // The smallest count of bytes that no longer fits. In a 47-byte answer with the count at 0,
      // 39 bytes follow and this gives 40. Of the fixed values, 0x100000000 would turn into 0 if
      // cut to 32 bits, and all ones overflows when a size is added to it.
      const std::uint64_t pastTheEnd = answer.bytes.size() - at - 8 + 1;
      for (const std::uint64_t count :
           {~std::uint64_t{0}, std::uint64_t{0x7FFFFFFF}, std::uint64_t{0x100000000}, pastTheEnd}) {
        std::vector<std::uint8_t> damaged = answer.bytes;
        // Stores the count with its lowest byte first, as the wire does: 40 becomes 28 00 00 00 00
        // 00 00 00.
        for (int i = 0; i < 8; ++i) damaged[at + i] = static_cast<std::uint8_t>(count >> (8 * i));
        ExpectOnlySystemExceptions(answer, std::move(damaged),
                                   "count " + std::to_string(count) + " at " + std::to_string(at));
      }
    }
  }
}

}  // namespace

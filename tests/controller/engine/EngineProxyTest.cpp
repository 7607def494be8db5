/*
 * Drives IPCLogonClientEngine against an in-process service double and checks both directions of
 * the exchange. The fixture fills the double's store. A test then calls the proxy and looks at the
 * request the double recorded, the values decoded into the caller's variables, or the exception
 * that came back. Scripted replies, answer filters and a removed service produce the failure
 * paths. A script or filter has to be set before the call it is meant for, and the store, client
 * and registration are shared by the calls within one test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "controller/ServiceTest.h"
#include "controller/IPCLogonClientEngine.h"
#include "platform/WinGdi.h"
#include "servicedouble/BmpFile.h"
#include "support/WireBytes.h"

namespace {

using namespace zandrel;
using servicedouble::Reply;
using testsupport::Hex;

// Ties the seeded account, its profile and the last locked account to the credentials built by
// Ann(); they must agree for lookups to match.
const wchar_t kAnnSid[] = L"S-1-5-21-1-2-3-1001";

class EngineProxyTest : public ServiceTest {
 protected:
  // Seeds two accounts but only one profile, id 7, which belongs to Ann and is also the identified
  // one. Bob therefore exists without a match, and id 8 stands for an unknown profile.
  EngineProxyTest() {
    service_.emplace();
    service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
      store.accounts = {{kAnnSid, true, L"PC", L"ann", L"Ann Lee (ann)", L"secret"},
                        {L"S-1-5-21-1-2-3-1002", false, L"DOM", L"bob", L"bob", L"pw"}};
      store.profiles = {{7, kAnnSid, servicedouble::Bmp24(2, 1, [](int, int) { return 0xFF0000u; })}};
      store.identified = {7};
      store.lastLocked = {L"PC", L"ann", kAnnSid, 1};
    });
  }

  // Mirrors the seeded account in each field but the password, so the caller decides the outcome:
  // "secret" matches the store, any other text is refused.
  static LogonCredentials Ann(const wchar_t* password) {
    LogonCredentials credentials;
    credentials.sid = kAnnSid;
    credentials.isLocalAccount = true;
    credentials.displayName = L"Ann Lee (ann)";
    credentials.domain = L"PC";
    credentials.userName = L"ann";
    credentials.password = StringSecured(password);
    return credentials;
  }

  // The request that the double took last.
  servicedouble::RecordedRequest LastRequest() const { return service_->Requests().back(); }

  // Keeps a pointer to the base class's client, which is constructed before this member and
  // destroyed after it.
  IPCLogonClientEngine engine_{&client_};
};

TEST_F(EngineProxyTest, RequestsCarryTheirTagAndArgumentsByteForByte) {
  const LogonCredentials ann = Ann(L"pw");
  // Expected bytes are put together field by field, so the wire order is fixed here: SID, local
  // flag as one byte, domain, user name, display name, password. The display name comes after the
  // user name, unlike in Ann().
  const std::vector<std::uint8_t> annBytes = testsupport::WireBytesOf(
      [&](WireBuffer buffer, std::uint64_t& cursor) {
        WriteWString(ann.sid, buffer, cursor);
        WriteByte(1, buffer, cursor);
        WriteWString(ann.domain, buffer, cursor);
        WriteWString(ann.userName, buffer, cursor);
        WriteWString(ann.displayName, buffer, cursor);
        WriteWString(L"pw", buffer, cursor);
      });
  // Takes the head by value and appends to that copy, so annBytes can be reused by several rows.
  const auto with = [&](std::vector<std::uint8_t> head, const std::vector<std::uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const std::vector<std::uint8_t> sidBytes = testsupport::WireBytesOf(
      [&](WireBuffer buffer, std::uint64_t& cursor) { WriteWString(kAnnSid, buffer, cursor); });
  std::vector<std::int32_t> ids;
  std::vector<LogonCredentials> matches;
  std::vector<LogonAccount> accounts;
  std::int32_t id = 0;
  LogonCredentials match;
  // Although the call fills this account, its present content also travels in the request. The
  // expected row holds D, u and S-1-5-18, each as an eight-byte little-endian character count
  // followed by two-byte characters, then the number 8 in four bytes.
  WinAccount account(L"D", L"u", L"S-1-5-18", 8);
  // Each row holds the tag's last part, the call and the argument bytes. A call without arguments
  // sends a single zero byte, while a null picture is sent as an eight-byte count of zero.
  const struct {
    const char* operation;
    std::function<void()> call;
    std::vector<std::uint8_t> arguments;
  } cases[] = {
      {"Ready", [&] { engine_.Ready(); }, Hex("00")},
      {"Identify", [&] { engine_.Identify(nullptr, ids, matches); }, Hex("00 00 00 00 00 00 00 00")},
      {"IdentifyCached", [&] { engine_.IdentifyCached(ids, matches); }, Hex("00")},
      {"Verify",
       [&] { engine_.Verify(std::make_shared<std::vector<std::uint8_t>>(2, 0xAB), kAnnSid, id, match); },
       with(Hex("02 00 00 00 00 00 00 00 AB AB"), sidBytes)},
      {"VerifyCached", [&] { engine_.VerifyCached(kAnnSid, id, match); }, sidBytes},
      {"SetAppMode", [&] { engine_.SetAppMode(2); }, Hex("02 00 00 00")},
      {"GetAppMode", [&] { engine_.GetAppMode(); }, Hex("00")},
      {"ValidateCredentials", [&] { engine_.ValidateCredentials(ann); }, annBytes},
      {"GetLastLockedWinAccount", [&] { engine_.GetLastLockedWinAccount(account); },
       Hex("01 00 00 00 00 00 00 00 44 00 01 00 00 00 00 00 00 00 75 00 08 00 00 00 00 00 00 00 "
           "53 00 2D 00 31 00 2D 00 35 00 2D 00 31 00 38 00 08 00 00 00")},
      {"SetCredentials", [&] { engine_.SetCredentials(ann); }, annBytes},
      {"IsLifeDetectionOn", [&] { engine_.IsLifeDetectionOn(1); }, Hex("01 00 00 00")},
      {"DeleteProfile", [&] { engine_.DeleteProfile(ann, 9); }, with(annBytes, Hex("09 00 00 00"))},
      {"RegisterNewProfile", [&] { engine_.RegisterNewProfile(ann, nullptr); },
       with(annBytes, Hex("00 00 00 00 00 00 00 00"))},
      {"RegisterNewProfileCached", [&] { engine_.RegisterNewProfileCached(ann); }, annBytes},
      {"Empty", [&] { engine_.Empty(); }, Hex("00")},
      {"GetLoginsForNew", [&] { engine_.GetLoginsForNew(accounts); }, Hex("00")},
      {"GetLoginsForManagement", [&] { engine_.GetLoginsForManagement(accounts); }, Hex("00")},
      {"GetLoginsForSettings", [&] { engine_.GetLoginsForSettings(accounts); }, Hex("00")},
      {"GetGuards", [&] { engine_.GetGuards(kAnnSid, ids); }, sidBytes},
      {"IsEnrolled", [&] { engine_.IsEnrolled(kAnnSid); }, sidBytes},
      {"ExportPicture", [&] { engine_.ExportPictureBytes(7); }, Hex("07 00 00 00")},
      {"GetAdminValidationRequest", [&] { engine_.GetAdminValidationRequest(); }, Hex("00")},
      {"AdminValidation", [&] { engine_.AdminValidation(); }, Hex("00")},
      {"GetFaceSettingsBasic", [&] { engine_.GetFaceSettingsBasic(); }, Hex("00")},
      {"SetFaceSettingsBasic", [&] { engine_.SetFaceSettingsBasic({4}); }, Hex("04 00 00 00")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.operation);
    // Some calls are refused by the double, but it has recorded the request by then, so the
    // comparison below still applies. An exception of another type ends the test.
    try {
      row.call();
    } catch (const CredentialsValidationException&) {
      // The double refuses the password "pw"; the request is what counts.
    } catch (const LogonException&) {
      // No administrator exchanger was written, so the double refuses the
      // check.
    }
    EXPECT_EQ(LastRequest().tag, std::string("ClientCall_WinLogonEngine_") + row.operation);
    EXPECT_EQ(LastRequest().arguments, row.arguments);
  }
}

TEST_F(EngineProxyTest, AnswersAreDecodedIntoTheCallersValues) {
  // Starts with a stale id, so the check below proves that the list is replaced and not appended
  // to.
  std::vector<std::int32_t> ids{99};
  std::vector<LogonCredentials> matches;
  engine_.IdentifyCached(ids, matches);
  EXPECT_EQ(ids, std::vector<std::int32_t>{7});
  ASSERT_EQ(matches.size(), 1u);
  // The casts compare only the account part; the password is checked on its own in the next step.
  EXPECT_EQ(static_cast<const LogonAccount&>(matches[0]),
            static_cast<const LogonAccount&>(Ann(L"secret")));
  EXPECT_EQ(matches[0].password.text, L"secret");

  // Both outputs start with values that cannot pass for "no match". Bob has no identified profile,
  // so the id must become 0 and the old credentials must be emptied.
  std::int32_t id = -1;
  LogonCredentials match = Ann(L"old");
  engine_.VerifyCached(L"S-1-5-21-1-2-3-1002", id, match);
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(match.sid.empty());

  WinAccount account;
  engine_.GetLastLockedWinAccount(account);
  EXPECT_EQ(account, WinAccount(L"PC", L"ann", kAnnSid, 1));

  // One blank entry is there beforehand; a size of 2 afterwards shows that it was dropped.
  std::vector<LogonAccount> accounts{LogonAccount{}};
  engine_.GetLoginsForManagement(accounts);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[1].userName, L"bob");
  EXPECT_FALSE(accounts[1].isLocalAccount);
  // With no accounts left, the two entries from the previous call must disappear as well.
  service_->Edit([](auto& store, auto&) { store.accounts.clear(); });
  engine_.GetLoginsForNew(accounts);
  EXPECT_TRUE(accounts.empty());

  engine_.SetAppMode(3);
  EXPECT_EQ(engine_.GetAppMode(), 3);
  engine_.SetFaceSettingsBasic({5});
  EXPECT_EQ(engine_.GetFaceSettingsBasic().value, 5);
  EXPECT_TRUE(engine_.IsEnrolled(kAnnSid));
  EXPECT_FALSE(engine_.Empty());
  EXPECT_TRUE(engine_.IsLifeDetectionOn(1));
  EXPECT_FALSE(engine_.IsLifeDetectionOn(0));
  EXPECT_EQ(engine_.GetAdminValidationRequest(), L"admin-request");
  // A bitmap file header of 14 bytes, an info header of 40 and one row: two pixels of three bytes
  // make 6, padded to 8 because rows end on a four-byte boundary.
  EXPECT_EQ(engine_.ExportPictureBytes(7)->size(), 14u + 40u + 8u);
  // An unknown profile yields a pointer to an empty vector, not a null pointer; the dereference
  // here relies on that.
  EXPECT_TRUE(engine_.ExportPictureBytes(8)->empty());
}

TEST_F(EngineProxyTest, AFailedCallLeavesTheCallersContainersAsTheyWere) {
  std::vector<std::int32_t> ids{1, 2};
  // The exception takes the place of the answer, so there is no list to decode and the caller's
  // ids must survive.
  service_->Script(Reply::Exception("Exception", "Exception::Sent"));
  EXPECT_THROW(engine_.GetGuards(kAnnSid, ids), Exception);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
}

// Ready() reports false only for some failures. Reason 2 becomes false, whereas reason 4 and an
// answer with a foreign tag still reach the caller as exceptions.
TEST_F(EngineProxyTest, ReadyTurnsLostConnectionsIntoFalseWithAnEmptyTrace) {
  EXPECT_TRUE(engine_.Ready());
  service_->Script(Reply::Exception("IPCException", texts::kNoConnectionToServer,
                                    {{L"x", {{L"Reason", L"2"}}}}));
  EXPECT_FALSE(engine_.Ready());
  // An exception that was swallowed must not leave throw sites behind, or they would show up in
  // the trace of a later, unrelated failure.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  service_->Script(Reply::Exception("IPCException", texts::kNoConnectionToServer,
                                    {{L"x", {{L"Reason", L"4"}}}}));
  EXPECT_THROW(engine_.Ready(), IPCException);
  service_->Script(Reply::WrongTag("ServerAnswer_WinLogonEngine_Empty"));
  EXPECT_THROW(engine_.Ready(), IPCUnexpectedDataException);

  // With the double gone nobody answers, so the call has to run into its timeout; the fast clock
  // keeps that wait short. Afterwards the client must ask for a new registration.
  service_.reset();
  FastClock();
  EXPECT_FALSE(engine_.Ready());
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  EXPECT_TRUE(client_.NeedsRegistration());
}

TEST_F(EngineProxyTest, ARequestThatDoesNotFitTheBufferIsRefusedUnsent) {
  EXPECT_TRUE(engine_.Ready());
  // The picture alone is as large as the whole buffer, so the tag and the count in front of it
  // already push the request over the limit.
  const PictureBytes face = std::make_shared<std::vector<std::uint8_t>>(kMessageBufferSize);
  std::vector<std::int32_t> ids;
  std::vector<LogonCredentials> matches;
  try {
    engine_.Identify(face, ids, matches);
    FAIL() << "nothing was thrown";
  } catch (const IPCException& refused) {
    EXPECT_EQ(refused.GetReason(), 1);
  }
  // Only the first Ready() was recorded, which proves that the oversized request never left the
  // client. The Ready() after it shows that the connection is still usable.
  EXPECT_EQ(service_->Requests().size(), 1u);
  EXPECT_TRUE(engine_.Ready());
}

TEST_F(EngineProxyTest, IsCaptureCachedNeverCallsTheService) {
  // Without a service a real call would fail. The true result and the registration still being due
  // show that the answer is made locally.
  service_.reset();
  EXPECT_TRUE(engine_.IsCaptureCached());
  EXPECT_TRUE(client_.NeedsRegistration());
}

TEST_F(EngineProxyTest, AWrongPasswordComesBackAsCredentialsValidationException) {
  EXPECT_NO_THROW(engine_.ValidateCredentials(Ann(L"secret")));
  try {
    engine_.ValidateCredentials(Ann(L"wrong"));
    FAIL() << "nothing was thrown";
  } catch (const CredentialsValidationException& refused) {
    EXPECT_EQ(refused.GetReason(), 1);
    // The exception names the user whose credentials were refused, so its details survive the trip
    // along with its type and reason.
    EXPECT_EQ(ValueOf(refused, L"Credentials"), "ann");
  }
}

// Passwords pass through the shared buffers in both directions. Each row takes a different way out
// of a call, and after each one the buffers are searched for the password that the call carried.
TEST_F(EngineProxyTest, NoPasswordOfACallStaysInTheSharedBuffer) {
  // Two distinct texts, so that a hit tells whether the answer or the request left its password
  // behind.
  constexpr wchar_t kAnswered[] = L"pw-that-the-answer-brought";
  constexpr wchar_t kSent[] = L"pw-that-the-request-carried";
  service_->Edit([&](servicedouble::Store& store, servicedouble::CaptureScript&) {
    store.accounts[0].password = kAnswered;
    store.adminRequest = kAnswered;
  });
  std::vector<std::int32_t> ids;
  std::vector<LogonCredentials> matches;
  // The count of matches behind the tag and the one profile id.
  const std::size_t matchCountAt = 8 + std::string("ServerAnswer_WinLogonEngine_IdentifyCached").size() + 8 + 4;
  const struct {
    const char* call;
    std::function<void()> run;
    const wchar_t* password;
  } cases[] = {
      {"credentials in an answer",
       [&] {
         engine_.IdentifyCached(ids, matches);
         ASSERT_EQ(matches.size(), 1u);
         EXPECT_EQ(matches[0].password.text, kAnswered);
       },
       kAnswered},
      {"text of an answer", [&] { EXPECT_EQ(engine_.GetAdminValidationRequest(), kAnswered); },
       kAnswered},
      {"an answer whose list cannot be read",
       [&] {
         // Overwrites the eight-byte match count with 0xFF, starting at offset 8 + 42 + 8 + 4 =
         // 62. Decoding then fails before the password is reached, although the password still
         // lies further on in the answer; the wipe must not depend on successful reading.
         service_->FilterAnswers([&](std::vector<std::uint8_t>& answer) {
           std::fill_n(answer.begin() + static_cast<std::ptrdiff_t>(matchCountAt), 8, 0xFF);
         });
         EXPECT_THROW(engine_.IdentifyCached(ids, matches), IPCUnexpectedDataException);
         // Takes the filter off again; otherwise the answers of the following rows would be
         // damaged too.
         service_->FilterAnswers({});
       },
       kAnswered},
      {"a request that the service refused",
       [&] { EXPECT_THROW(engine_.ValidateCredentials(Ann(kSent)), CredentialsValidationException); },
       kSent},
      {"a request met by a new registration",
       [&] {
         // The request is sent once more after the second registration, so the password is written
         // twice and both uses must be wiped.
         service_->Script(Reply::Reregister());
         EXPECT_THROW(engine_.ValidateCredentials(Ann(kSent)), CredentialsValidationException);
         EXPECT_EQ(service_->Registrations().size(), 2u);
       },
       kSent},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.call);
    each.run();
    EXPECT_FALSE(service_->BuffersHold(each.password));
  }
}

// A scripted reply stands for the whole of the service's answer: what the
// operation would have changed stays as it was.
TEST_F(EngineProxyTest, ARequestMetByAScriptedReplyChangesNothingInTheDouble) {
  const Reply replies[] = {Reply::Exception("Exception", "Exception::Sent"),
                           Reply::StdException("out of memory"),
                           Reply::WrongTag("ServerAnswer_WinLogonEngine_Other")};
  std::vector<std::int32_t> ids;
  for (const Reply& reply : replies) {
    SCOPED_TRACE(reply.text);
    // A scripted reply serves one request only, so it is queued anew before each of the two calls.
    service_->Script(reply);
    EXPECT_ANY_THROW(engine_.SetAppMode(2));
    service_->Script(reply);
    EXPECT_ANY_THROW(engine_.RegisterNewProfileCached(Ann(L"secret")));
    // Mode 0 shows that SetAppMode(2) had no effect, and the single id 7 below shows that no
    // profile was added.
    EXPECT_EQ(engine_.GetAppMode(), 0);
    engine_.GetGuards(kAnnSid, ids);
    EXPECT_EQ(ids, std::vector<std::int32_t>{7});
  }
  // A new registration asked for instead: the request sent again is served,
  // once.
  service_->Script(Reply::Reregister());
  engine_.RegisterNewProfileCached(Ann(L"secret"));
  engine_.GetGuards(kAnnSid, ids);
  // The seeded profile plus one new one. Three would mean that the request had been carried out
  // both before and after the registration.
  EXPECT_EQ(ids.size(), 2u);
}

TEST_F(EngineProxyTest, ExportPictureMakesABitmapOrANullOne) {
  // The empty picture of unknown profile 8 must become a null bitmap, not an error.
  EXPECT_EQ(engine_.ExportPicture(8).Get(), nullptr);
  const SharedBitmap bitmap = engine_.ExportPicture(7);
  ASSERT_NE(bitmap.Get(), nullptr);
  BITMAP info{};
  // GetObjectW returns 0 on failure, so this also proves that the handle is a live GDI bitmap
  // before its size is compared.
  ASSERT_NE(GetObjectW(bitmap.Get(), sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 1);
}

}  // namespace

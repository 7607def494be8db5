/*
 * Runs the client's transport against a service double and checks registration, resending,
 * time-outs and the answers that are refused. A call registers the client first if needed, then
 * sends its request and waits for the answer; NeedsRegistration shows whether the next call must
 * register again. The tests count what the double has seen, registrations and requests, to tell a
 * retry from a fresh call. Tests that wait for a time-out switch to the fast clock, and go back to
 * the real one before a call that has to succeed.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "controller/ServiceTest.h"
#include "controller/IPCLogonClientEngine.h"
#include "ipc/RegistrationRecord.h"
#include "platform/WinSynch.h"
#include "platform/WinThread.h"
#include "support/WireBytes.h"

namespace {

using namespace zandrel;
using servicedouble::Reply;
using testsupport::Hex;

class TransportTest : public ServiceTest {
 protected:
  // GetAppMode: a call with the placeholder byte and an int32 answer.
  std::int32_t CallGetAppMode() { return engine_.GetAppMode(); }

  // Bound to the fixture's client, so client_.NeedsRegistration() speaks about the calls made
  // through this engine.
  IPCLogonClientEngine engine_{&client_};
};

// Runs the call and returns a copy of the exception, so that its values can be checked outside the
// handler. If nothing is thrown, the test is marked as failed and goes on with an empty exception;
// one of another class passes through.
template <typename ExceptionClass, typename Call>
ExceptionClass Caught(Call call) {
  try {
    call();
  } catch (const ExceptionClass& caught) {
    return caught;
  }
  ADD_FAILURE() << "no " << ExceptionClass::ClassName << " was thrown";
  return ExceptionClass();
}

TEST(RegistrationRecordTest, HoldsTheProcessIdThenTheFourHandlesAsU64) {
  std::array<std::uint8_t, 40> bytes{};
  // The record takes 4 + 4 * 8 = 36 bytes, lowest byte first, so 0x1234 is sent as 34 12 00 00.
  // The handles differ, and the last two are not in rising order, so a swapped pair would show.
  WriteRegistrationRecord({0x1234, reinterpret_cast<HANDLE>(0x1A0), reinterpret_cast<HANDLE>(0x1A4),
                           reinterpret_cast<HANDLE>(0x1AC), reinterpret_cast<HANDLE>(0x1A8)},
                          bytes);
  EXPECT_EQ(std::vector(bytes.begin(), bytes.begin() + 36),
            Hex("34 12 00 00 A0 01 00 00 00 00 00 00 A4 01 00 00 00 00 00 00 "
                "AC 01 00 00 00 00 00 00 A8 01 00 00 00 00 00 00"));
  // INVALID_HANDLE_VALUE is -1 as a pointer. Eight FF bytes show that all 64 bits are written.
  WriteRegistrationRecord({1, INVALID_HANDLE_VALUE, nullptr, nullptr, nullptr}, bytes);
  EXPECT_EQ(std::vector(bytes.begin() + 4, bytes.begin() + 12), Hex("FF FF FF FF FF FF FF FF"));
}

TEST_F(TransportTest, ConstructionNeedsNoServiceAndTheFirstCallFailsUntilOneRuns) {
  FastClock();
  // No service exists yet, so there is nothing to open. The outer exception tells the caller that
  // there is no connection, and the inner one keeps the cause: Win32 error 2, the object was not
  // found.
  const auto failure = Caught<IPCException>([&] { CallGetAppMode(); });
  EXPECT_EQ(failure.GetReason(), 1);
  EXPECT_STREQ(failure.what(), texts::kNoConnectionToServer);
  ASSERT_NE(failure.GetData()->next, nullptr);
  const Exception::Data* inner = failure.GetData()->next.get();
  EXPECT_EQ(failure.GetMessageId(inner), L"Exception::Win32APIError::2");
  EXPECT_EQ(ValueOf(failure, texts::kFunction, inner), "OpenSynchronizationObject");
  EXPECT_TRUE(client_.NeedsRegistration());

  // The double's answer needs real time to arrive; on the fast clock the client could give up
  // first.
  platform::UseRealClock();
  service_.emplace();
  // A value other than the default 0 proves that the answer really came from the store.
  service_->Edit([](auto& store, auto&) { store.appMode = 3; });
  EXPECT_EQ(CallGetAppMode(), 3);
  EXPECT_FALSE(client_.NeedsRegistration());
}

TEST_F(TransportTest, RegistersOnceAndSendsTheRecordOfItsOwnHandles) {
  service_.emplace();
  CallGetAppMode();
  CallGetAppMode();
  const auto registrations = service_->Registrations();
  ASSERT_EQ(registrations.size(), 1u);
  servicedouble::Decoder record(registrations[0]);
  // Read signed and cast back, because process ids are unsigned.
  const std::uint32_t processId = static_cast<std::uint32_t>(record.Int32());
  EXPECT_EQ(processId, GetCurrentProcessId());
  for (int handle = 0; handle < 4; ++handle) {
    const std::uint64_t value = record.U64();
    EXPECT_NE(value, 0u);
    // Windows handles have 32 significant bits, so the upper half of each 8-byte field must be
    // zero.
    EXPECT_LT(value, 1ull << 32);
  }
  const auto requests = service_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].tag, "ClientCall_WinLogonEngine_GetAppMode");
  EXPECT_EQ(requests[0].arguments, Hex("00"));
}

TEST_F(TransportTest, TheReregistrationEventMakesTheCallRegisterAgainAndResend) {
  service_.emplace();
  service_->Script(Reply::Reregister());
  engine_.SetAppMode(2);
  const auto registrations = service_->Registrations();
  ASSERT_EQ(registrations.size(), 2u);
  // The second registration must send a new record, not repeat the old one.
  EXPECT_NE(registrations[0], registrations[1]);
  const auto requests = service_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].tag, requests[0].tag);
  EXPECT_EQ(requests[1].arguments, Hex("02 00 00 00"));
  // The caller made one call and gets no exception: the same request, tag and argument, is sent
  // again under the new registration.
  EXPECT_EQ(requests[0].arguments, requests[1].arguments);
}

TEST_F(TransportTest, ThreeReregistrationsInARowFailTheCall) {
  service_.emplace();
  // One scripted reply for each of the three attempts that a call makes. With the queue used up,
  // the next call gets a normal answer.
  for (int attempt = 0; attempt < 3; ++attempt) service_->Script(Reply::Reregister());
  EXPECT_EQ(Caught<IPCException>([&] { CallGetAppMode(); }).GetReason(), 1);
  EXPECT_EQ(service_->Requests().size(), 3u);
  EXPECT_TRUE(client_.NeedsRegistration());
  EXPECT_EQ(CallGetAppMode(), 0);
  // Three registrations came from the failed call, one per attempt, and the fourth from the call
  // that succeeded.
  EXPECT_EQ(service_->Registrations().size(), 4u);
}

TEST_F(TransportTest, AServerExceptionArrivesAsItsClassAndKeepsTheRegistration) {
  service_.emplace();
  service_->Script(Reply::Exception("ObjectNotFoundException", texts::kAccountNotFoundBySid,
                                    {{L"Exception::WinAccountNotFoundBySID",
                                      {{L"NotFoundObject", L"S-1-5-21-9"}}}}));
  const auto failure = Caught<ObjectNotFoundException>([&] { CallGetAppMode(); });
  EXPECT_STREQ(failure.what(), texts::kAccountNotFoundBySid);
  EXPECT_EQ(ValueOf(failure, L"NotFoundObject"), "S-1-5-21-9");
  // An exception from the service is a complete and valid answer, so the connection stays in use
  // and the second call does not register again.
  EXPECT_FALSE(client_.NeedsRegistration());
  CallGetAppMode();
  EXPECT_EQ(service_->Registrations().size(), 1u);
}

TEST_F(TransportTest, AStandardExceptionArrivesWithItsText) {
  service_.emplace();
  service_->Script(Reply::StdException("bad_alloc in the service"));
  try {
    CallGetAppMode();
    FAIL() << "nothing was thrown";
  } catch (const std::runtime_error& caught) {
    EXPECT_STREQ(caught.what(), "bad_alloc in the service");
  }
}

TEST_F(TransportTest, AnyOtherTagIsUnexpectedAndTheNextCallRegistersAgain) {
  service_.emplace();
  // The tag of another call, the right tag in small letters, and the right tag without its last
  // letter. Each must be refused, so the comparison is exact.
  for (const char* tag : {"ServerAnswer_WinLogonEngine_Empty", "serveranswer_winlogonengine_getappmode",
                          "ServerAnswer_WinLogonEngine_GetAppMod"}) {
    SCOPED_TRACE(tag);
    service_->Script(Reply::WrongTag(tag));
    const auto failure = Caught<IPCUnexpectedDataException>([&] { CallGetAppMode(); });
    EXPECT_EQ(failure.GetReason(), 3);
    EXPECT_EQ(ValueOf(failure, texts::kUnexpectedData), tag);
    EXPECT_TRUE(client_.NeedsRegistration());
  }
  CallGetAppMode();
  // The first call registers because it is the first, and each of the next three because a wrong
  // tag went before: 1 + 3 = 4.
  EXPECT_EQ(service_->Registrations().size(), 4u);
}

TEST_F(TransportTest, SilenceTimesOutWithoutASecondAttempt) {
  service_.emplace();
  // Registers while the real clock still runs, so that the time-out below can only come from the
  // missing answer.
  CallGetAppMode();
  FastClock();
  service_->Script(Reply::Silence());
  EXPECT_EQ(Caught<IPCException>([&] { CallGetAppMode(); }).GetReason(), 1);
  // One request from the first call and one from the silent one. Unlike a reregistration, silence
  // does not lead to a resend, as the service may already have carried out the request.
  EXPECT_EQ(service_->Requests().size(), 2u);
  EXPECT_TRUE(client_.NeedsRegistration());
}

TEST_F(TransportTest, AnUnconfirmedRegistrationTimesOut) {
  service_.emplace();
  service_->ConfirmRegistrations(false);
  FastClock();
  EXPECT_EQ(Caught<IPCException>([&] { CallGetAppMode(); }).GetReason(), 1);
  // On the fast clock the client can give up before the double has read
  // the record; what matters is that it is read once and never confirmed.
  service_->WaitForRegistrations(1);
  EXPECT_EQ(service_->Registrations().size(), 1u);
  // No request may go out before the registration is confirmed.
  EXPECT_TRUE(service_->Requests().empty());
}

TEST_F(TransportTest, AHeldRegistrationMutexIsWaitedForTenSecondsAtMost) {
  service_.emplace();
  // Manual-reset events, so a signal stays set even if it comes before the other thread starts to
  // wait.
  HANDLE locked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The mutex has to be held by another thread. A Windows mutex belongs to a thread and lets its
  // owner in again, so holding it on the test's own thread would not block the call. For the same
  // reason the holder releases it itself.
  std::thread holder([&] {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE,
                              L"Global\\zandrelIPCGlimra_ClientInfoMutex");
    WaitForSingleObject(mutex, INFINITE);
    SetEvent(locked);
    WaitForSingleObject(release, INFINITE);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });
  // Without this wait the call could get the mutex before the holder does.
  WaitForSingleObject(locked, INFINITE);
  FastClock();
  EXPECT_EQ(Caught<IPCException>([&] { CallGetAppMode(); }).GetReason(), 1);
  EXPECT_TRUE(service_->Registrations().empty());
  SetEvent(release);
  // Once the holder has ended, the mutex is free and the last call can register.
  holder.join();
  platform::UseRealClock();
  CallGetAppMode();
  EXPECT_EQ(service_->Registrations().size(), 1u);
  CloseHandle(locked);
  CloseHandle(release);
}

TEST_F(TransportTest, TwoRegistrationsThatOverlapEndWithinTheTimeOutsAndRecover) {
  // With false the double does not take registrations on its own; the test does so below, after
  // both records have been written.
  service_.emplace(false);
  IPCLogonClient other;
  IPCLogonClientEngine otherEngine(&other);
  FastClock();
  // The record as it is before anyone registers. The loops below compare against a snapshot to see
  // when a client has written, which puts the two registrations in a fixed order.
  const auto empty = service_->CurrentRecord();
  // Stays empty if the call fails. Both outcomes are allowed, as the one confirmation may reach
  // either client in time or neither.
  std::optional<std::int32_t> first;
  std::thread firstCall([&] {
    try {
      first = CallGetAppMode();
    } catch (const IPCException& failure) {
      EXPECT_EQ(failure.GetReason(), 1);
    }
  });
  while (service_->CurrentRecord() == empty) std::this_thread::yield();
  // The second client overwrites this record, so a difference from it means that the overlap has
  // happened.
  const auto firstRecord = service_->CurrentRecord();
  std::optional<std::int32_t> second;
  std::thread secondCall([&] {
    try {
      second = otherEngine.GetAppMode();
    } catch (const IPCException& failure) {
      EXPECT_EQ(failure.GetReason(), 1);
    }
  });
  while (service_->CurrentRecord() == firstRecord) std::this_thread::yield();
  // The service reads one record for the two signals, and confirms once.
  service_->TakeRegistrations();
  // The results are written by the two threads and may be read only after both have been joined.
  firstCall.join();
  secondCall.join();
  // One confirmation can serve at most one of the clients. Both failing is also accepted.
  EXPECT_FALSE(first && second);
  platform::UseRealClock();
  EXPECT_EQ(CallGetAppMode(), 0);
  EXPECT_EQ(otherEngine.GetAppMode(), 0);
}

}  // namespace

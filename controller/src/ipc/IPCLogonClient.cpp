#include "controller/IPCLogonClient.h"

#include <algorithm>
#include <string>

#include "ipc/ProtocolTexts.h"
#include "ipc/RegistrationRecord.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "platform/WinSynch.h"
#include "platform/WinThread.h"
#include "unmanaged/exceptions/Exceptions.h"
#include "unmanaged/security/WinSecurityAttributes.h"

namespace zandrel {

namespace {

constexpr int kAttempts = 3;
constexpr DWORD kServerInfoBytes = 4096;
constexpr DWORD kClientInfoBytes = 4096;
constexpr DWORD kConfirmationMilliseconds = 10'000;
constexpr DWORD kAnswerMilliseconds = 40'000;
// The registration mutex is shared with every process that loads the tool;
// a holder that never lets go must not block this one for ever.
constexpr DWORD kRegistrationLockMilliseconds = 10'000;
constexpr DWORD kAnswerIndex = 1;

constexpr DWORD kOpenGlobal = objectflags::kOpenExisting | objectflags::kGlobal;

[[noreturn]] void ThrowNoConnection(const char* function) {
  ZANDREL_THROW(function, IPCException(texts::kNoConnectionToServer, kIPCNoConnection));
}

// Holds the registration mutex while the record is written, waiting for it
// at most kRegistrationLockMilliseconds.
class RegistrationLock {
 public:
  explicit RegistrationLock(WinMutex& mutex) : mutex_(mutex) {
    switch (WaitForSingleObject(mutex_.Get(), kRegistrationLockMilliseconds)) {
      case WAIT_OBJECT_0:
      case WAIT_ABANDONED_0: return;
      case WAIT_TIMEOUT: ThrowNoConnection(texts::kPrepareCommFunction);
      default:
        ZANDREL_THROW(texts::kPrepareCommFunction,
                      WinAPIException(GetLastError(), "WaitForSingleObject"));
    }
  }
  ~RegistrationLock() { mutex_.Unlock(); }
  RegistrationLock(const RegistrationLock&) = delete;
  RegistrationLock& operator=(const RegistrationLock&) = delete;

 private:
  WinMutex& mutex_;
};

}  // namespace

IPCLogonClient::IPCLogonClient() = default;

void IPCLogonClient::PrepareComm() {
  if (!needsRegistration_) return;
  try {
    Register();
  } catch (const IPCException&) {
    throw;
  } catch (const Exception& inner) {
    ZANDREL_THROW(texts::kPrepareCommFunction, IPCException(inner));
  }
  needsRegistration_ = false;
}

void IPCLogonClient::Register() {
  Registration next;
  const WinSharedMemory serverInfo(texts::kServerInfoMemory, 0, kOpenGlobal);
  next.serverInfoView = WinSharedMemoryMap(serverInfo, FILE_MAP_READ, 0, kServerInfoBytes);
  std::wstring sidText;
  std::uint64_t cursor = 0;
  ReadWString(WireView(static_cast<const std::uint8_t*>(next.serverInfoView.GetBaseAddress()),
                       kServerInfoBytes),
              cursor, sidText);
  next.serviceSid = WinSID(sidText);

  const WinSecurityAttributes attributes = WinSecurityAttributes::CreateForPeer(next.serviceSid);
  const WinSharedMemory messageMemory(std::wstring(), static_cast<DWORD>(kMessageBufferSize),
                                      objectflags::kCreate | objectflags::kMemoryReadWrite,
                                      attributes);
  next.messageView = WinSharedMemoryMap(messageMemory, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0);
  next.reregistrationEvent = WinEvent(std::wstring(), objectflags::kCreate, attributes);
  next.answerEvent = WinEvent(std::wstring(), objectflags::kCreate, attributes);
  next.requestEvent = WinEvent(std::wstring(), objectflags::kCreate, attributes);
  next.answerOrReregistration = WinMultySync({next.reregistrationEvent, next.answerEvent});

  const WinSharedMemory clientInfo(texts::kClientInfoMemory, 0,
                                   kOpenGlobal | objectflags::kMemoryReadWrite);
  next.clientInfoView = WinSharedMemoryMap(clientInfo, FILE_MAP_WRITE, 0, kClientInfoBytes);
  next.registrationMutex = WinMutex(texts::kClientInfoMutex);
  next.recordChangedEvent = WinEvent(texts::kClientInfoChangedEvent, kOpenGlobal);
  next.recordProcessedEvent = WinEvent(texts::kClientRequestProcessedEvent, kOpenGlobal);

  {
    // The service confirms after the mutex is released, so that a slow
    // service never holds up the other processes' registrations.
    const RegistrationLock lock(next.registrationMutex);
    WriteRegistrationRecord(
        RegistrationRecord{GetCurrentProcessId(), messageMemory.Get(),
                           next.reregistrationEvent.Get(), next.requestEvent.Get(),
                           next.answerEvent.Get()},
        std::span(static_cast<std::uint8_t*>(next.clientInfoView.GetBaseAddress()),
                  kClientInfoBytes));
    next.recordChangedEvent.Set();
  }
  // The objects of the new registration take the place of the old ones
  // before the wait: should the service confirm late, it finds the handles
  // of the record still open.
  registration_ = std::move(next);
  if (!registration_.recordProcessedEvent.Wait(kConfirmationMilliseconds)) {
    ThrowNoConnection(texts::kPrepareCommFunction);
  }
}

void IPCLogonClient::Call(std::string_view interfaceWord, std::string_view operation,
                          const WireStep& writeRequest, const WireStep& readAnswer) try {
  const std::string function =
      std::string(texts::kClientFunctionPrefix) + std::string(interfaceWord) + "_" +
      std::string(operation);
  const std::string requestTag = RequestTag(interfaceWord, operation);
  bool answered = false;
  std::uint64_t requestEnd = 0;
  std::uint64_t answerEnd = 0;
  // Passwords travel in requests and in answers: neither may stay in the
  // buffer, whatever the end of the call. A call that wrote nothing may
  // have no buffer yet.
  const auto wipe = [&] {
    if (const std::uint64_t end = std::max(requestEnd, answerEnd); end != 0) {
      WipeMessage(MessageBuffer(), end);
    }
  };
  try {
    for (int attempt = 0; attempt < kAttempts && !answered; ++attempt) {
      answered = Exchange(function.c_str(), requestTag, writeRequest, requestEnd);
      if (!answered) {
        // The next registration brings a buffer of its own: this one must
        // not go with the request still in it.
        wipe();
        needsRegistration_ = true;
      }
    }
    if (!answered) ThrowNoConnection(function.c_str());
    ReadAnswer(function.c_str(), AnswerTag(interfaceWord, operation), readAnswer, answerEnd);
  } catch (...) {
    wipe();
    throw;
  }
  wipe();
}
ZANDREL_CATCH_ALL_TRACE

bool IPCLogonClient::Exchange(const char* function, std::string_view requestTag,
                              const WireStep& writeRequest, std::uint64_t& requestEnd) {
  PrepareComm();
  registration_.answerEvent.Reset();
  const WireBuffer buffer(MessageBuffer());
  requestEnd = 0;
  WriteString(requestTag, buffer, requestEnd);
  writeRequest(buffer, requestEnd);
  registration_.requestEvent.Set();
  if (!registration_.answerOrReregistration.WaitForAny(kAnswerMilliseconds)) {
    needsRegistration_ = true;
    ThrowNoConnection(function);
  }
  return registration_.answerOrReregistration.SignaledIndex() == kAnswerIndex;
}

void IPCLogonClient::ReadAnswer(const char* function, std::string_view answerTag,
                                const WireStep& readAnswer, std::uint64_t& answerEnd) {
  const WireBuffer buffer(MessageBuffer());
  // Where an answer ends is known once it has been read: one that cannot be
  // read may hide a password anywhere.
  answerEnd = kMessageBufferSize;
  std::uint64_t cursor = 0;
  std::string tag;
  ReadString(buffer, cursor, tag);
  if (tag == answerTag) {
    readAnswer(buffer, cursor);
    answerEnd = cursor;
    return;
  }
  // The service's exceptions carry no secret of the call: what of one was
  // read is enough, however its reading ends.
  answerEnd = cursor;
  serverExceptions_.ThrowIfListed(tag, buffer, answerEnd);
  needsRegistration_ = true;
  ZANDREL_THROW(function, IPCUnexpectedDataException(tag));
}

std::span<std::uint8_t> IPCLogonClient::MessageBuffer() const {
  return {static_cast<std::uint8_t*>(registration_.messageView.GetBaseAddress()),
          static_cast<std::size_t>(kMessageBufferSize)};
}

}  // namespace zandrel

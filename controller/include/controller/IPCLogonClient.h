// The client side of the logon service's transport. The service creates a
// handful of named objects; the client registers with it by handing over,
// through a 36-byte record, the handles of a private message buffer and of
// three events, and then runs every call synchronously: it writes the
// request at offset 0 of the buffer, signals, and waits for the answer, for
// the service's request to register again, or for a time-out. Once a call
// ends, what it used of the buffer is zeroed.
//
// One client serves both service proxies of a controller. It has no lock of
// its own: calls on one client must not overlap.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "controller/IPCLogonDeclaration.h"
#include "unmanaged/kernel/WinEvent.h"
#include "unmanaged/kernel/WinMultySync.h"
#include "unmanaged/kernel/WinMutex.h"
#include "unmanaged/kernel/WinSharedMemory.h"
#include "unmanaged/security/WinSID.h"

namespace zandrel {

// Writes a call's request values, or reads its answer values, at the cursor
// of the message buffer.
using WireStep = std::function<void(WireBuffer buffer, std::uint64_t& cursor)>;

class IPCLogonClient {
 public:
  // Touches no kernel object: succeeds whether or not the service runs. The
  // first call registers.
  IPCLogonClient();
  IPCLogonClient(const IPCLogonClient&) = delete;
  IPCLogonClient& operator=(const IPCLogonClient&) = delete;

  // Registers with the service when no registration stands; throws
  // IPCException when that fails.
  void PrepareComm();

  // One service call: the request tag "ClientCall_<interface>_<operation>"
  // and the values of writeRequest, then, when the answer carries the tag
  // "ServerAnswer_<interface>_<operation>", the values read by readAnswer.
  // A server exception is thrown again as its class; any other tag throws
  // IPCUnexpectedDataException. The call operations of the two service
  // proxies are this call with their interface word and operation.
  void Call(std::string_view interfaceWord, std::string_view operation,
            const WireStep& writeRequest, const WireStep& readAnswer);

  bool NeedsRegistration() const noexcept { return needsRegistration_; }

 private:
  // The objects of one registration; each registration replaces them all.
  struct Registration {
    WinSID serviceSid;
    WinSharedMemoryMap serverInfoView;
    WinSharedMemoryMap clientInfoView;
    WinSharedMemoryMap messageView;
    WinMutex registrationMutex;
    WinEvent recordChangedEvent;
    WinEvent recordProcessedEvent;
    WinEvent reregistrationEvent;
    WinEvent answerEvent;
    WinEvent requestEvent;
    // Index 0 the re-registration event, index 1 the answer event.
    WinMultySync answerOrReregistration;
  };

  void Register();
  // Sends the request and waits; true when the answer event ended the
  // wait, false when the service asked for a new registration.
  bool Exchange(const char* function, std::string_view requestTag, const WireStep& writeRequest,
                std::uint64_t& requestEnd);
  // Sets answerEnd to where the answer ends in the buffer, as far as it was
  // read.
  void ReadAnswer(const char* function, std::string_view answerTag, const WireStep& readAnswer,
                  std::uint64_t& answerEnd);
  std::span<std::uint8_t> MessageBuffer() const;

  ServerExceptionTable serverExceptions_;
  Registration registration_;
  bool needsRegistration_ = true;
};

}  // namespace zandrel

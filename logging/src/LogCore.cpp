#include "logging/LogCore.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "SpinMutex.h"
#include "logging/BailOut.h"
#include "logging/FileBackEnd.h"

namespace logging {
namespace {

constexpr std::int32_t kBackEndId = 1;

// Start and stop are counted under a yielding spin lock, which needs no
// construction, so that start hooks of static objects can use it.
constinit SpinMutex coreLock(true);
constinit std::int32_t startCount = 0;
constinit std::int32_t startResult = kLogSuccess;
// Read by every statement without the lock.
constinit std::atomic<be_file_Context*> backEnd{nullptr};

std::int32_t StartCore() {
  be_file_Context* context = nullptr;
  const std::int32_t result =
      CallGuarded(FileBackEndInit, ProcessIdentity(), kBackEndId, nullptr, &context);
  if (result < 0) {
    BailOutQualified(kAlert, "back-end did not initialise", ProcessIdentity(),
                     InitCodeString(result));
    return result;
  }
  backEnd.store(context, std::memory_order_release);
  return result;
}

void StopCore() {
  be_file_Context* const context = backEnd.exchange(nullptr, std::memory_order_acq_rel);
  if (context != nullptr) FileBackEndUninit(context);
}

}  // namespace

std::int32_t StartUp() {
  const std::lock_guard guard(coreLock);
  if (++startCount == 1) startResult = StartCore();
  return startResult;
}

void ShutDown() {
  const std::lock_guard guard(coreLock);
  // A stop without a start would leave the count negative and the next start
  // without effect.
  if (startCount == 0) return;
  if (--startCount == 0) StopCore();
}

std::int32_t IsStarted() {
  const std::lock_guard guard(coreLock);
  return startCount != 0 ? 1 : 0;
}

const char* ProcessIdentity() { return "0"; }

std::int32_t BackEndLogEntry(std::int32_t severity, const char* entry, std::uint32_t length) {
  be_file_Context* const context = backEnd.load(std::memory_order_acquire);
  if (context == nullptr) return kLogNoBackEnds;
  return FileBackEndLogEntry(context, severity, entry, length);
}

void ExitProcessWithCode(std::int32_t code) { std::_Exit(code); }

}  // namespace logging

#include "logging/LogCore.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "lifetime/SpinMutex.h"
#include "logging/BailOut.h"
#include "logging/FileBackEnd.h"
#include "platform/FaultSeams.h"
#include "platform/WinTime.h"

namespace logging {
namespace {

constexpr std::int32_t kBackEndId = 1;

// Start and stop are counted under a yielding spin lock, which needs no
// construction, so that start hooks of static objects can use it.
constinit SpinMutex coreLock(true);
constinit std::int32_t startCount = 0;
constinit std::int32_t startResult = kLogSuccess;
// Statements borrow the back-end without the core lock (see BackEndLease).
constinit std::atomic<be_file_Context*> backEnd{nullptr};
constinit std::atomic<std::int32_t> borrowers{0};

// A statement's hold on the back-end: it counts itself among the borrowers
// before it looks at the back-end, and out again when it is done. StopCore
// withdraws the back-end first and then waits until no borrower is left, so
// a statement either sees a live back-end or none. Both sides use sequential
// consistency: a borrower that counts itself in after StopCore has seen no
// borrowers left also comes after the withdrawal and finds no back-end. A
// test holds a borrower at its seam with an armed action.
class BackEndLease {
 public:
  BackEndLease() {
    borrowers.fetch_add(1);
    context_ = backEnd.load();
    if (context_ != nullptr) platform::FaultSeamPass(platform::FaultSeam::kLogBackEndLease);
  }
  ~BackEndLease() { borrowers.fetch_sub(1); }
  BackEndLease(const BackEndLease&) = delete;
  BackEndLease& operator=(const BackEndLease&) = delete;

  be_file_Context* context() const { return context_; }

 private:
  be_file_Context* context_;
};

std::int32_t StartCore() {
  be_file_Context* context = nullptr;
  const std::int32_t result =
      CallGuarded(FileBackEndInit, ProcessIdentity(), kBackEndId, nullptr, &context);
  if (result < 0) {
    BailOutQualified(kAlert, "back-end did not initialise", ProcessIdentity(),
                     InitCodeString(result));
    return result;
  }
  backEnd.store(context);
  return result;
}

void StopCore() {
  be_file_Context* const context = backEnd.exchange(nullptr);
  if (context == nullptr) return;
  // Statements that took the back-end before it was withdrawn finish their
  // record first; a yielding wait, like the core lock's.
  while (borrowers.load() != 0) Sleep(1);
  FileBackEndUninit(context);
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
  const BackEndLease lease;
  if (lease.context() == nullptr) return kLogNoBackEnds;
  return FileBackEndLogEntry(lease.context(), severity, entry, length);
}

void ExitProcessWithCode(std::int32_t code) { std::_Exit(code); }

}  // namespace logging

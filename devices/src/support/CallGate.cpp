#include "support/CallGate.h"

#include <algorithm>

#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "platform/WinTime.h"

namespace sensorhub {

struct CallGate::Round {
  Round() : idle(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
  ~Round() {
    if (idle != nullptr) CloseHandle(idle);
  }
  Round(const Round&) = delete;
  Round& operator=(const Round&) = delete;

  std::mutex lock;
  int inFlight = 0;
  // Set once the gate moved on to a new round: the last call to leave this
  // one frees it.
  bool givenUp = false;
  // Manual reset, signalled while no call of the round is in.
  HANDLE idle;
};

CallGate::CallGate() : round_(new Round) {}

CallGate::Round* CallGate::Enter() {
  std::lock_guard guard(lock_);
  if (closed_) return nullptr;
  std::lock_guard count(round_->lock);
  if (round_->inFlight++ == 0) ResetEvent(round_->idle);
  return round_;
}

void CallGate::Leave(Round* round) {
  bool last = false;
  {
    std::lock_guard count(round->lock);
    if (--round->inFlight == 0) SetEvent(round->idle);
    last = round->givenUp && round->inFlight == 0;
  }
  if (last) delete round;
}

bool CallGate::Close(ULONGLONG deadline) {
  Round* round = nullptr;
  {
    std::lock_guard guard(lock_);
    closed_ = true;
    round = round_;
  }
  // Only Open replaces the round, after the close returned.
  return WaitForSingleObject(round->idle, MillisecondsUntil(deadline)) == WAIT_OBJECT_0;
}

void CallGate::Open() {
  std::lock_guard guard(lock_);
  closed_ = false;
  {
    std::lock_guard count(round_->lock);
    // The calls still in were given up on: they leave a round of their own.
    if (round_->inFlight == 0) return;
    round_->givenUp = true;
  }
  round_ = new Round;
}

CallGate& ScannerCallGate() {
  static CallGate* const gate = new CallGate;
  return *gate;
}

DWORD MillisecondsUntil(ULONGLONG deadline) {
  const ULONGLONG now = GetTickCount64();
  return deadline > now ? static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1))
                        : 0;
}

}  // namespace sensorhub

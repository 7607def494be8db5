// Run, pause and stop go through the filters downstream first, so that no
// filter delivers to one that is not ready for it.
#include <algorithm>

#include "platform/Clock.h"
#include "platform/PinWalk.h"
#include "src/graph/FilterGraph.h"

namespace platform::dshow {

namespace {

// The filters that the filter's connected output pins feed, without
// references: the graph holds them.
std::vector<IBaseFilter*> Downstream(IBaseFilter* filter) {
  std::vector<IBaseFilter*> found;
  ForEachPin(*filter, PINDIR_OUTPUT, [&](IPin& pin) {
    const ComRef<IPin> connected = ConnectedPin(pin);
    if (const ComRef<IBaseFilter> next = connected ? FilterOfPin(*connected) : nullptr) {
      found.push_back(next.Get());
    }
  });
  return found;
}

}  // namespace

std::vector<IBaseFilter*> FilterGraph::DownstreamFirst() const {
  std::vector<IBaseFilter*> pending;
  for (const Member& member : members_) pending.push_back(member.filter.Get());
  std::vector<IBaseFilter*> ordered;
  const auto placed = [&](IBaseFilter* filter) {
    return std::find(ordered.begin(), ordered.end(), filter) != ordered.end();
  };
  // Each pass places the filters whose downstream filters are all placed;
  // a pass that places none (a loop) places the rest as they are.
  while (!pending.empty()) {
    const auto ready = std::stable_partition(pending.begin(), pending.end(), [&](IBaseFilter* f) {
      const std::vector<IBaseFilter*> next = Downstream(f);
      return !std::all_of(next.begin(), next.end(), placed);
    });
    if (ready == pending.end()) {
      ordered.insert(ordered.end(), pending.begin(), pending.end());
      break;
    }
    ordered.insert(ordered.end(), ready, pending.end());
    pending.erase(ready, pending.end());
  }
  return ordered;
}

HRESULT FilterGraph::ChangeState(FILTER_STATE target) {
  const std::vector<IBaseFilter*> order = DownstreamFirst();
  const REFERENCE_TIME start =
      std::chrono::duration_cast<std::chrono::nanoseconds>(platform::ReadClock().monotonic).count() /
      100;
  for (IBaseFilter* filter : order) {
    HRESULT result = S_OK;
    switch (target) {
      case State_Stopped: result = filter->Stop(); break;
      case State_Paused: result = filter->Pause(); break;
      case State_Running: result = filter->Run(start); break;
    }
    if (FAILED(result)) return result;
  }
  state_ = target;
  return S_OK;
}

HRESULT FilterGraph::Run() {
  CAutoLock lock(&lock_);
  if (state_ == State_Running) return S_OK;
  HRESULT result = state_ == State_Stopped ? ChangeState(State_Paused) : S_OK;
  if (SUCCEEDED(result)) result = ChangeState(State_Running);
  if (FAILED(result)) ChangeState(State_Stopped);  // no filter is left half started
  return result;
}

HRESULT FilterGraph::Pause() {
  CAutoLock lock(&lock_);
  const HRESULT result = ChangeState(State_Paused);
  if (FAILED(result)) ChangeState(State_Stopped);
  return result;
}

HRESULT FilterGraph::Stop() {
  CAutoLock lock(&lock_);
  // Every filter is stopped even when one of them reports a failure.
  const std::vector<IBaseFilter*> order = DownstreamFirst();
  HRESULT result = S_OK;
  for (IBaseFilter* filter : order) {
    const HRESULT stopped = filter->Stop();
    if (FAILED(stopped) && SUCCEEDED(result)) result = stopped;
  }
  state_ = State_Stopped;
  return result;
}

HRESULT FilterGraph::GetState(LONG, OAFilterState* state) {
  if (state == nullptr) return E_POINTER;
  CAutoLock lock(&lock_);
  *state = state_;
  return S_OK;
}

}  // namespace platform::dshow

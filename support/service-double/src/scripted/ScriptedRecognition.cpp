// The scripted capture: after Start, `polls` answers with status 1, then
// one with status 2 that completes the capture, then status 0 again; or the
// time-out, when the script says so and the capture matched nobody.
#include "servicedouble/ScriptedRecognition.h"

#include <algorithm>

#include "servicedouble/LogonServiceDouble.h"

namespace servicedouble {

void ScriptedRecognition::Start() {
  progress_.started = true;
  progress_.completed = false;
  progress_.timedOut = false;
  progress_.pollsLeft = script_.polls;
}

void ScriptedRecognition::Stop() {
  progress_.started = false;
  progress_.completed = false;
  progress_.timedOut = false;
}

std::int32_t ScriptedRecognition::Status() const {
  return progress_.started ? (progress_.pollsLeft > 0 ? 1 : 2) : 0;
}

void ScriptedRecognition::Poll(Encoder& out) {
  const std::int32_t status = Status();
  WriteCapturePoll(out, script_.flag, status, script_.picture, script_.face);
  if (status == 1) --progress_.pollsLeft;
  if (status == 2) {
    progress_.started = false;
    progress_.completed = true;
  }
}

std::vector<std::int32_t> ScriptedRecognition::Identify(const Store& store) {
  if (!progress_.completed) return {};
  if (store.identified.empty()) Unmatched();
  return store.identified;
}

std::int32_t ScriptedRecognition::Verify(const Store& store, const std::wstring& sid) {
  if (!progress_.completed) return 0;
  for (const std::int32_t id : ProfilesOf(store, sid)) {
    if (!store.verified ||
        std::find(store.verified->begin(), store.verified->end(), id) != store.verified->end()) {
      return id;
    }
  }
  Unmatched();
  return 0;
}

void ScriptedRecognition::Unmatched() {
  if (!script_.timesOutUnmatched) return;
  progress_.completed = false;
  progress_.timedOut = true;
}

}  // namespace servicedouble

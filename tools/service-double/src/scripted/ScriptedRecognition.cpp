// The scripted capture: after Start, `polls` answers with status 1, then
// one with status 2 that completes the capture, then status 0 again.
#include <algorithm>

#include "logonservice/LogonServiceDouble.h"

namespace servicedouble {

void ScriptedRecognition::Start() {
  progress_.started = true;
  progress_.completed = false;
  progress_.pollsLeft = script_.polls;
}

void ScriptedRecognition::Stop() {
  progress_.started = false;
  progress_.completed = false;
}

std::int32_t ScriptedRecognition::Status() const {
  return progress_.started ? (progress_.pollsLeft > 0 ? 1 : 2) : 0;
}

void ScriptedRecognition::Poll(Encoder& out) {
  // The status is read before any counter moves, so each answer shows the state the poll found.
  // With polls = 2 the answers are 1 (2 left, then 1), 1 (then 0), 2, and 0 once started is
  // cleared.
  const std::int32_t status = Status();
  WriteCapturePoll(out, script_.flag, status, script_.picture, script_.face);
  if (status == 1) --progress_.pollsLeft;
  if (status == 2) {
    progress_.started = false;
    progress_.completed = true;
  }
}

std::vector<std::int32_t> ScriptedRecognition::Identify(const Store& store) {
  // The list stays empty until a poll has answered 2, and a later Start or Stop withdraws it
  // again.
  return progress_.completed ? store.identified : std::vector<std::int32_t>();
}

std::int32_t ScriptedRecognition::Verify(const Store& store, const std::wstring& sid) {
  if (!progress_.completed) return 0;
  // The order of ProfilesOf decides which id wins when several were identified. A result of 0
  // covers both an unfinished capture and no match.
  for (const std::int32_t id : ProfilesOf(store, sid)) {
    if (std::find(store.identified.begin(), store.identified.end(), id) !=
        store.identified.end()) {
      return id;
    }
  }
  return 0;
}

}  // namespace servicedouble

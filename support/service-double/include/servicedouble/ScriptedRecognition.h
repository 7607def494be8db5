// The double's scripted camera and recognition: the capture script that a
// test sets up through the double, how far its capture has come, and the
// Recognition that answers from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "servicedouble/DoubleWire.h"
#include "servicedouble/Recognition.h"

namespace servicedouble {

// The capture: after StartOperation, `polls` answers of CaptureCombined
// with status 1, then one with status 2, then status 0 again. The cached
// operations (identification, verification, registration) work on the
// capture that completed last; Stop and StartOperation forget it. The double
// starts as if a capture had completed.
struct CaptureScript {
  std::uint8_t flag = 1;
  std::vector<std::uint8_t> picture;
  std::array<std::uint8_t, kFaceDataBytes> face{};
  int polls = 0;
  std::vector<std::uint8_t> result;
  // An identification or verification that finds nobody ends the capture:
  // the next poll answers with the service's time-out.
  bool timesOutUnmatched = false;
};

// How far the capture of the script has come.
struct CaptureProgress {
  bool started = false;
  bool completed = true;
  int pollsLeft = 0;
  bool timedOut = false;
};

// The scripted recognition: the capture script's picture and face in every
// poll, identification finds the store's `identified` profiles and
// verification the account's first profile (among the `verified` ones when
// the script names them), once a capture completed.
class ScriptedRecognition final : public Recognition {
 public:
  ScriptedRecognition(const CaptureScript& script, CaptureProgress& progress)
      : script_(script), progress_(progress) {}

  void Start() override;
  void Stop() override;
  bool Started() const override { return progress_.started; }
  bool Completed() const override { return progress_.completed; }
  std::int32_t Status() const override;
  void Poll(Encoder& out) override;
  bool TimedOut() const override { return progress_.timedOut; }
  void WritePicture(Encoder& out) const override { out.Bytes(script_.picture); }
  void WriteFace(Encoder& out) const override { out.Raw(script_.face); }
  void WriteResult(Encoder& out) override { out.Bytes(script_.result); }
  std::vector<std::uint8_t> Picture() const override { return script_.picture; }
  std::vector<std::int32_t> Identify(const Store& store) override;
  std::int32_t Verify(const Store& store, const std::wstring& sid) override;
  void Registered(std::int32_t) override {}

 private:
  // After an identification or verification that found nobody.
  void Unmatched();

  const CaptureScript& script_;
  CaptureProgress& progress_;
};

}  // namespace servicedouble

// The capturer over the real grabber and a synthetic camera: the frame sets
// its gathering thread hands out carry the grabber's stamps unchanged, one
// frame each, one or more whole frame periods apart.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "capture/ICapturer2.h"
#include "capture/grabber/GrabberTest.h"
#include "capturer/CaptureClock.h"
#include "frames/FrameConversion.h"

namespace {

// Notes the stamp of every grabbed frame (the capturer's own processing
// does the copy) and of slot 0 of every set handed out.
class StampLog final : public capture::ICameraFrameProcessor {
 public:
  bool ProcessFrame(capture::IFrameImageData* destination,
                    capture::IFrameImageData* source) override {
    {
      std::lock_guard guard(lock_);
      grabbed_.push_back(source->GetTimestamp());
    }
    return capture::ProcessGrabbedFrame(*destination, *source);
  }
  bool BeginCapture(std::int32_t, std::int32_t) override { return false; }
  bool EndCapture() override { return false; }

  static void OnSet(capture::IFrameImageData** set, std::int32_t count, void* self) {
    auto& log = *static_cast<StampLog*>(self);
    {
      std::lock_guard guard(log.lock_);
      if (count == 1 && set[0] != nullptr) log.sets_.push_back(set[0]->GetTimestamp());
    }
    log.arrived_.notify_all();
  }

  // Waits (host time, bounded) until `count` sets came.
  void WaitForSets(std::size_t count) {
    std::unique_lock guard(lock_);
    arrived_.wait_for(guard, std::chrono::seconds(30), [&] { return sets_.size() >= count; });
  }

  std::vector<std::int64_t> Grabbed() {
    std::lock_guard guard(lock_);
    return grabbed_;
  }
  std::vector<std::int64_t> Sets() {
    std::lock_guard guard(lock_);
    return sets_;
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<std::int64_t> grabbed_;
  std::vector<std::int64_t> sets_;
};

TEST_F(GrabberTest, HeldFrameSetsCarryTheGrabbersStampsWholePeriodsApart) {
  // The capturer's time-outs would each pass at once on the virtual clock
  // and move time on under the camera, so platform time runs at host speed
  // here; a slow camera keeps a loaded host's delays well inside half a
  // period.
  platform::UseRealClock();
  constexpr float kRate = 4.0F;
  WriteCamera("a", "FriendlyName = Cam\nScene = pattern\nFormats = RGB24 160x120@4\n");
  capture::IBCommonObj* object = capture::CreateCaptureObject("Capturer2");
  auto* capturer = static_cast<capture::ICapturer2*>(object->GetInterface("ICapturer2"));
  capturer->Open(1, kRate, 160, 120);
  StampLog log;
  capture::ICameraFrameProcessor* processors[] = {&log};
  ASSERT_FALSE(capturer->SetFrameProcessors(1, processors));
  ASSERT_FALSE(capturer->StartWithCallback(StampLog::OnSet, &log));
  constexpr std::size_t kSets = 6;
  log.WaitForSets(kSets);
  capturer->StopThread();
  object->Release();

  const std::vector<std::int64_t> grabbed = log.Grabbed();
  const std::vector<std::int64_t> sets = log.Sets();
  ASSERT_GE(sets.size(), kSets);
  const double period = static_cast<double>(capture::PerformanceFrequency()) / kRate;
  // Of a period, each way: well short of a half, so that a stamp is never
  // taken for its neighbour.
  constexpr double kMostJitter = 0.4;
  for (std::size_t set = 0; set < sets.size(); ++set) {
    EXPECT_NE(std::find(grabbed.begin(), grabbed.end(), sets[set]), grabbed.end())
        << "set " << set << " carries a stamp the grabber never gave";
    if (set == 0) continue;
    const double apart = static_cast<double>(sets[set] - sets[set - 1]) / period;
    EXPECT_GE(std::lround(apart), 1) << "set " << set << " repeats a frame";
    EXPECT_LT(std::abs(apart - std::round(apart)), kMostJitter) << "set " << set;
  }
}

}  // namespace

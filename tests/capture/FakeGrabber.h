// A grabber double for the capturer's tests, made through the capturer's
// grabber factory: it records how it is opened and run, answers properties
// and device queries from a script, and delivers 24-bit frames to its sink,
// either when a test pushes one (on the test's thread) or, when the script
// gives a frame period, from a streaming thread of its own between Run and
// Stop, stamped with the platform clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/IBCommon.h"
#include "capture/IVideoGrabber2.h"

namespace capturetest {

struct GrabberOpening {
  std::int32_t device;
  std::int32_t row;  // -1 for Open by size and rate
  std::int32_t capability;
  float rate;
  std::int32_t width;
  std::int32_t height;
};

class FakeGrabber;

// What the grabbers of one test do; the factory argument.
struct GrabberScript {
  std::int32_t openResult = 0;
  // Run fails for this device.
  std::int32_t failRunDevice = -1;
  bool answersEnumerator = true;
  std::int32_t deviceCount = 2;
  // Capabilities offered by every device: width, height, rate.
  struct Capability {
    std::int32_t width;
    std::int32_t height;
    float rate;
  };
  std::vector<Capability> capabilities{{640, 480, 30.0f}, {320, 240, 15.0f}};
  // Streaming: a frame every this many platform milliseconds; 0 for none.
  std::uint32_t framePeriodMilliseconds = 0;
  std::int32_t propertyResult = 0;
  // Delivered frames are this many bytes shorter than their format says.
  std::int32_t missingBytes = 0;

  // Filled in by the grabbers.
  std::vector<GrabberOpening> openings;
  std::vector<std::int32_t> propertyCalls;
  struct PropertyWrite {
    std::int32_t property;
    std::int32_t value;
    std::int32_t flags;
  };
  std::vector<PropertyWrite> propertyWrites;
  std::atomic<std::int32_t> liveGrabbers{0};
  std::mutex mutex;
  std::vector<FakeGrabber*> opened;

  // The factory to hand the capturer, with this script as argument.
  static capture::IBCommonObj* Make(void* script);

  // Delivers one frame of the grabber open on `device` to its sink, on the
  // calling thread: width x height bottom-up pixels, stamped with counter
  // and frequency.
  void Push(std::int32_t device, std::int64_t counter, std::int64_t frequency = 10'000'000);
  // The same, stamped with the platform clock now, less `ageMicroseconds`.
  void PushAged(std::int32_t device, std::int64_t ageMicroseconds);
  // Where the grabber open on `device` delivers; null when none is.
  capture::IVideoCallback* Sink(std::int32_t device);

 private:
  FakeGrabber* OpenedOn(std::int32_t device);
};

}  // namespace capturetest

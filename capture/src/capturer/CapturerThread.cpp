// The gathering thread: frame sets handed to a callback or a handler as
// they come, until StopThread.
#include "capturer/Capturer2.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"

namespace capture {
namespace {

void CloseAndClear(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

DWORD Capturer2::GatheringMain(void* parameter) {
  auto& capturer = *static_cast<Capturer2*>(parameter);
  GatheringThread& gathering = capturer.gathering_;
  WaitForSingleObject(gathering.startEvent, INFINITE);
  if (gathering.active) {
    while (WaitForSingleObject(gathering.stopEvent, 0) == WAIT_TIMEOUT) {
      if (capturer.GatherFrameSet()) {
        IFrameImageData** set = capturer.heldSet_.data();
        if (gathering.callback != nullptr) {
          gathering.callback(set, capturer.slotCount_, gathering.userData);
        } else {
          gathering.handler->OnFrameSet(set, capturer.slotCount_);
        }
      }
      // The set is this thread's alone, given back also once capture has
      // stopped under it.
      capturer.GiveBackHeldSet();
    }
  }
  SetEvent(gathering.stoppedEvent);
  return 0;
}

bool Capturer2::MakeGatheringThread() {
  gathering_.startEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gathering_.stopEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gathering_.stoppedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gathering_.active = false;
  if (gathering_.startEvent != nullptr && gathering_.stopEvent != nullptr &&
      gathering_.stoppedEvent != nullptr) {
    gathering_.thread = CreateThread(nullptr, 0, GatheringMain, this, 0, &gathering_.threadId);
  }
  if (gathering_.thread != nullptr) return true;
  EndGatheringThread();
  return false;
}

void Capturer2::EndGatheringThread() {
  if (gathering_.thread != nullptr) {
    platform::WaitForThreadEnd(gathering_.thread, INFINITE);
    CloseAndClear(gathering_.thread);
  }
  CloseAndClear(gathering_.startEvent);
  CloseAndClear(gathering_.stopEvent);
  CloseAndClear(gathering_.stoppedEvent);
  gathering_.threadId = 0;
}

bool Capturer2::StartGathering(FrameSetCallback callback, FrameSetHandler* handler,
                               void* userData) {
  if (running_) return Fail(kStatusWrongState);
  if (callback == nullptr && handler == nullptr) return Fail(kStatusBadParameter);
  // A thread that an earlier StopThread stopped waiting for ends first.
  EndGatheringThread();
  gathering_.callback = callback;
  gathering_.handler = handler;
  gathering_.userData = userData;
  if (!MakeGatheringThread()) return Fail(kStatusFailure);
  if (handler != nullptr) handler->BeginCapture(widths_.data(), heights_.data(), slotCount_);
  if (Start()) {
    // The thread finds gathering inactive and ends; the failure stays
    // reported, with Start's status.
    if (handler != nullptr) handler->EndCapture();
    const std::int32_t status = lastStatus_;
    SetEvent(gathering_.startEvent);
    EndGatheringThread();
    lastStatus_ = status;
    return true;
  }
  gathering_.active = true;
  SetEvent(gathering_.startEvent);
  return Succeed();
}

bool Capturer2::StartWithCallback(FrameSetCallback callback, void* userData) {
  return StartGathering(callback, nullptr, userData);
}

bool Capturer2::StartWithHandler(FrameSetHandler* handler) {
  return StartGathering(nullptr, handler, nullptr);
}

bool Capturer2::StopThread() {
  if (!running_ || !gathering_.active) return Fail(kStatusWrongState);
  SetEvent(gathering_.stopEvent);
  // A thread still busy after this wait keeps its handles; Close waits for
  // its end before it frees anything the thread reads.
  if (WaitForSingleObject(gathering_.stoppedEvent, 5000) == WAIT_OBJECT_0) EndGatheringThread();
  Stop();
  if (gathering_.handler != nullptr) gathering_.handler->EndCapture();
  gathering_.active = false;
  return Succeed();
}

}  // namespace capture

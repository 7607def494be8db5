// The double's face mode: frames from a camera of the device manager (the
// first that its camera modules list), a thread of the double's own that
// starts the camera at a capture's start, takes its current frame as it
// comes, converts it to 8-bit gray once with the image library's own
// conversion and runs the face detector and eye location on it, and stops
// the camera at the capture's end; and recognition on the toolkit's
// libraries: a capture completes after a few frames that the logon tool
// would draw green, and identification and verification code the best of
// them (the most confident face) into a template and match it against the
// templates enrolled from photos, keeping the profiles that score above
// the matcher's threshold. CaptureCombined answers with the latest frame
// and its face record (servicedouble/FaceQualities.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Camera.h"
#include "libraryfaces/LibraryFaces.h"
#include "servicedouble/EnrolmentFrame.h"
#include "servicedouble/FaceModeFigures.h"
#include "servicedouble/FaceQualities.h"
#include "servicedouble/Recognition.h"

namespace servicedouble {

// How the face mode codes and matches: the matcher's own threshold, the
// face coded at the located eyes, without the extractor's quality check
// (a photo enlarged to the camera's frame fails its sharpness measure, as
// the face road measurement found for small photo sets).
faceroad::LibrarySettings FaceModeCodingSettings();

struct FaceModeSettings {
  // Green frames after which a capture completes.
  std::uint32_t framesToComplete = 5;
  // A completed capture that matches nobody goes on with the next frames
  // and completes again; once this many frames of the capture (4 s at 25
  // frames a second) are taken and its latest match found nobody, the
  // capture has timed out.
  std::uint32_t framesBeforeTimeOut = 100;
};

// The scores of the last identification or verification.
struct FaceScores {
  // The best score over the enrolled profiles asked about (the matcher
  // scores 0 below its threshold); -1 without a completed capture, a
  // template of it or an enrolled profile.
  double best = -1;
  double threshold = 0;
};

class FaceRecognition final : public Recognition {
 public:
  // Initialises the device manager's cameras and takes the first; without
  // one, or with one whose frames would not fit in a poll's answer, every
  // capture ends at once with the camera lost. Throws
  // std::runtime_error when the image library cannot make the frames.
  explicit FaceRecognition(const FaceModeSettings& settings = {});
  // Ends the thread, which stops the camera, and lets the manager go.
  ~FaceRecognition() override;
  FaceRecognition(const FaceRecognition&) = delete;
  FaceRecognition& operator=(const FaceRecognition&) = delete;

  // The camera's identifier as the device manager gives it, for example
  // "[0] Front camera"; empty without a camera.
  const std::string& CameraName() const { return cameraName_; }
  // Whether the camera captures (from a capture's start to its end), once
  // the camera thread has started or stopped it as the capture asks.
  bool CameraCapturing() const;

  // Enrols a template for the profile from its photos, each drawn as the
  // face camera frames its person at rest; returns how many photos gave
  // one and throws std::runtime_error when none did.
  int Enrol(std::int32_t profileId, const std::vector<std::string>& photoPaths);

  // Blocks until the double has taken frame `frame` of the current capture
  // from the camera, or the capture is no longer running.
  void WaitForFrame(std::uint32_t frame) const;
  FaceScores LastScores() const;
  // What was measured since the last call (or since the double began), and
  // the counting begins afresh.
  FaceModeFigures TakeFigures();

  void Start() override;
  void Stop() override;
  bool Started() const override;
  bool Completed() const override;
  std::int32_t Status() const override;
  void Poll(Encoder& out) override;
  bool TimedOut() const override;
  bool CameraLost() const override;
  void WritePicture(Encoder& out) const override;
  void WriteFace(Encoder& out) const override;
  void WriteResult(Encoder& out) override;
  std::vector<std::uint8_t> Picture() const override;
  std::vector<std::int32_t> Identify(const Store& store) override;
  std::int32_t Verify(const Store& store, const std::wstring& sid) override;
  void Registered(std::int32_t profileId) override;

 private:
  // What the detector made of one frame.
  struct FrameLook {
    NleDetectionDetails details{};
    FaceQualityValues qualities{};
    std::chrono::nanoseconds detectionSpent{};
  };
  enum class Take { kFrame, kNothing, kCameraFailed };

  void CameraLoop();
  // One run of the camera, from a capture's start while the camera is
  // wanted, taking frames while the capture runs; entered and left under
  // the lock, which it lets go while the camera works.
  void RunCamera(std::unique_lock<std::mutex>& guard);
  // The camera's current frame into frame_ and drawnPicture_, and what the
  // detector found in it; outside the lock.
  Take TakeFrame(FrameLook& look);
  // The camera failed: the capture ends and the next poll says so; under
  // the lock.
  void LoseCamera();
  // Takes the frame just made into the capture; under the lock.
  void Publish(std::uint32_t frame, const FrameLook& look);
  // The template of the completed capture's best frame, coded once.
  const faceroad::StoredTemplate& CapturedTemplate();
  // The profiles among `ids` that the captured face matches, best first.
  std::vector<std::int32_t> Match(const std::vector<std::int32_t>& ids);
  // After a match of the completed capture: one that found somebody ends
  // the camera's run; one that found nobody goes on with the next frames,
  // or times out when the capture's frames are spent. Under the lock.
  void Judged(bool matched);
  // The camera stops: the capture was judged, taken or timed out; under
  // the lock.
  void EndCameraRun();
  // Forgets the capture's green and best frames; under the lock.
  void ForgetBest();

  const FaceModeSettings settings_;
  // An extractor keeps its scratch in its object: detection on the camera
  // thread has one of its own, while coding and matching on the serving and
  // the enrolling threads share the other, one at a time under lock_.
  const faceroad::LibraryFaces detector_;
  const faceroad::LibraryFaces coder_;

  // SensorHub's cameras for the double's life.
  class CameraManager {
   public:
    CameraManager() : initialised_(NSucceeded(CameraManInitialize())) {}
    ~CameraManager() {
      if (initialised_) CameraManUninitialize();
    }
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;
    bool Initialised() const { return initialised_; }

   private:
    bool initialised_;
  };
  const CameraManager cameras_;
  // Set before the thread starts and left alone after: the camera is the
  // thread's to drive.
  HCamera camera_ = nullptr;
  std::string cameraName_;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  bool running_ = false;
  bool completionPending_ = false;
  bool completed_ = false;
  bool timedOut_ = false;
  bool cameraLost_ = false;
  // The camera runs from a capture's start until the capture is stopped,
  // judged, taken, timed out or its camera lost, or another capture starts;
  // it captures once the camera thread has started it.
  bool cameraWanted_ = false;
  bool cameraCapturing_ = false;
  // Captures started so far: each starts a run of the camera of its own.
  std::uint64_t captureStarts_ = 0;
  std::uint32_t nextFrame_ = 0;
  std::uint32_t greenFrames_ = 0;
  // The camera thread's working frame, of the camera's size; the latest
  // and the best are copies that serving reads under the lock.
  GrayFrame frame_;
  std::vector<std::uint8_t> drawnPicture_;
  std::vector<std::uint8_t> latestPicture_;
  std::size_t latestPictureSize_ = 0;
  FaceRecord latestRecord_{};
  std::uint32_t latestFrame_ = 0;
  bool anyFrame_ = false;
  // Frames published and the last of them that a poll answered with, to
  // count each frame the logon tool is given once.
  std::uint64_t framesPublished_ = 0;
  std::uint64_t frameAnswered_ = 0;
  FaceModeFigures figures_;
  GrayFrame best_;
  double bestConfidence_ = -1;
  NleDetectionDetails bestDetails_{};
  std::vector<std::uint8_t> bestPicture_;
  FaceRecord bestRecord_{};
  faceroad::StoredTemplate capturedTemplate_;
  bool templateCoded_ = false;
  std::map<std::int32_t, faceroad::StoredTemplate> enrolled_;
  FaceScores lastScores_;

  std::thread cameraThread_;
};

}  // namespace servicedouble

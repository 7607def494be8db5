// The double's face mode: a camera that plays frames made from the photo of
// whoever is in front of it (logonservice/FrameScene.h), a thread of the double's
// own that runs the face detector and eye location on each frame as it
// comes, and recognition on the toolkit's libraries: a capture completes
// after a few frames that the logon tool would draw green, and
// identification and verification code the best of them (the most
// confident face) into a template and match it against the templates
// enrolled from photos, keeping the profiles that score above the
// matcher's threshold. CaptureCombined answers with the latest frame and
// its face record (logonservice/FaceQualities.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libraryfaces/LibraryFaces.h"
#include "servicedouble/FaceModeFigures.h"
#include "servicedouble/FaceQualities.h"
#include "servicedouble/FrameScene.h"
#include "servicedouble/Recognition.h"

namespace servicedouble {

// How the face mode codes and matches: the matcher's own threshold, the
// face coded at the located eyes, without the extractor's quality check
// (a photo enlarged to the camera's frame fails its sharpness measure, as
// the face road measurement found for small photo sets).
faceroad::LibrarySettings FaceModeCodingSettings();

struct FaceModeSettings {
  // Platform-clock time from one frame to the next (25 frames a second);
  // 0 lets the camera run as fast as detection allows.
  std::chrono::milliseconds frameInterval{40};
  // Frames without anyone at the start of every capture.
  std::uint32_t emptyFrames = 8;
  // Green frames after which a capture completes.
  std::uint32_t framesToComplete = 5;
  // A completed capture that matches nobody goes on with the next frames
  // and completes again; once this many frames of the capture (4 s at 25
  // frames a second) are made and its latest match found nobody, the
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
  explicit FaceRecognition(const FaceModeSettings& settings = {});
  ~FaceRecognition() override;
  FaceRecognition(const FaceRecognition&) = delete;
  FaceRecognition& operator=(const FaceRecognition&) = delete;

  // The person in front of the camera from now on (a photo file the image
  // library or the PGM reader reads); throws std::runtime_error when it
  // cannot be read.
  void Present(const std::string& photoPath);
  // Enrols a template for the profile from its photos, each drawn as the
  // camera sees its person at rest; returns how many photos gave one and
  // throws std::runtime_error when none did.
  int Enrol(std::int32_t profileId, const std::vector<std::string>& photoPaths);

  // Blocks until the camera has made frame `frame` of the current capture,
  // or the capture is no longer running.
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
  void WritePicture(Encoder& out) const override;
  void WriteFace(Encoder& out) const override;
  void WriteResult(Encoder& out) override;
  std::vector<std::uint8_t> Picture() const override;
  std::vector<std::int32_t> Identify(const Store& store) override;
  std::int32_t Verify(const Store& store, const std::wstring& sid) override;
  void Registered(std::int32_t profileId) override;

 private:
  void CameraLoop();
  // Takes the frame just made into the capture; under the lock.
  void Publish(std::uint32_t frame, const NleDetectionDetails& details,
               const FaceQualityValues& qualities);
  // The template of the completed capture's best frame, coded once.
  const faceroad::StoredTemplate& CapturedTemplate();
  // The profiles among `ids` that the captured face matches, best first.
  std::vector<std::int32_t> Match(const std::vector<std::int32_t>& ids);
  // After a match that found nobody: the capture goes on, or times out
  // when its frames are spent; under the lock.
  void ContinueOrTimeOut();
  // Forgets the capture's green and best frames; under the lock.
  void ForgetBest();

  const FaceModeSettings settings_;
  // An extractor keeps its scratch in its object: detection on the camera
  // thread has one of its own, while coding and matching on the serving and
  // the enrolling threads share the other, one at a time under lock_.
  const faceroad::LibraryFaces detector_;
  const faceroad::LibraryFaces coder_;

  std::mutex sceneLock_;
  std::unique_ptr<FrameScene> scene_;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  bool running_ = false;
  bool completionPending_ = false;
  bool completed_ = false;
  bool timedOut_ = false;
  std::uint32_t nextFrame_ = 0;
  std::uint32_t greenFrames_ = 0;
  // The camera thread's working frame; the latest and the best are copies
  // that serving reads under the lock.
  SceneImage frame_;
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
  SceneImage best_;
  double bestConfidence_ = -1;
  NleDetectionDetails bestDetails_{};
  std::vector<std::uint8_t> bestPicture_;
  FaceRecord bestRecord_{};
  faceroad::StoredTemplate capturedTemplate_;
  bool templateCoded_ = false;
  std::map<std::int32_t, faceroad::StoredTemplate> enrolled_;
  FaceScores lastScores_;

  std::thread camera_;
};

}  // namespace servicedouble

/*
 * Runs the capture on a real camera with a thread of its own, while the serving thread polls,
 * identifies and registers. The two meet in the members under lock_ and signal each other through
 * changed_. Start makes CameraLoop run the camera; TakeFrame detects without the lock and Publish
 * puts the result where Poll finds it. Enough acceptable frames make a completion pending, and the
 * poll that reports it turns it into a completed capture. Identify or Verify then matches the best
 * frame's template, and Judged ends the camera run or lets the capture go on.
 */
#include "servicedouble/FaceRecognition.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "NImage.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "facecamera/FaceCamera.h"
#include "servicedouble/BmpFile.h"
#include "servicedouble/LogonServiceDouble.h"
#include "platform/Clock.h"

namespace servicedouble {

namespace {

// The first camera of the device manager, its identifier and its frames'
// size; no camera, and the face camera's size, when there is none or its
// frames would not fit in a poll's answer.
struct FirstCamera {
  HCamera camera = nullptr;
  std::string name;
  std::int32_t width = facecamera::Framing{}.width;
  std::int32_t height = facecamera::Framing{}.height;
};

FirstCamera FindFirstCamera() {
  FirstCamera first;
  NInt count = 0;
  if (NFailed(CameraManGetCameraCount(&count)) || count < 1 ||
      NFailed(CameraManGetCamera(0, &first.camera))) {
    return {};
  }
  // The call with a null buffer serves to learn the length; the buffer gets one more character for
  // the terminator.
  const NInt length = CameraGetIdA(first.camera, nullptr);
  std::string name(static_cast<std::size_t>(std::max<NInt>(length, 0)) + 1, '\0');
  CameraGetIdA(first.camera, name.data());
  first.name = name.c_str();
  VideoFormat format{};
  // If the format cannot be read, the camera is kept with the default size. Should its frames then
  // differ, ConvertToGray refuses them and the camera counts as lost.
  if (NSucceeded(CameraGetVideoFormat(first.camera, &format)) && format.width > 0 &&
      format.height > 0) {
    if (!PictureFitsAMessage(format.width, format.height)) return {};
    first.width = format.width;
    first.height = format.height;
  }
  return first;
}

// A delivered frame, in the camera's own pixel format, as 8-bit gray in
// `gray`, by the image library's conversion; false for a frame of another
// size or a format it cannot convert.
bool ConvertToGray(HNImage delivered, GrayFrame& gray) {
  NPixelFormat format = 0;
  NUInt width = 0, height = 0, stride = 0;
  void* pixels = nullptr;
  // The size has to match exactly, because the conversion writes straight into the pixels of
  // `gray`, which were allocated for that size.
  if (NFailed(NImageGetPixelFormat(delivered, &format)) ||
      NFailed(NImageGetWidth(delivered, &width)) || NFailed(NImageGetHeight(delivered, &height)) ||
      NFailed(NImageGetStride(delivered, &stride)) || NFailed(NImageGetPixels(delivered, &pixels)) ||
      width != static_cast<NUInt>(gray.width) || height != static_cast<NUInt>(gray.height)) {
    return false;
  }
  void* const destination[] = {gray.pixels};
  const void* const source[] = {pixels};
  return NSucceeded(NImageConvert(NPF_GRAY8, gray.stride, destination, format, stride, source,
                                  width, height));
}

}  // namespace

faceroad::LibrarySettings FaceModeCodingSettings() {
  faceroad::LibrarySettings settings;
  settings.checkFaceQuality = false;
  settings.useLocatedEyes = true;
  settings.keepEveryScore = false;
  return settings;
}

FaceRecognition::FaceRecognition(const FaceModeSettings& settings)
    : settings_(settings),
      detector_(faceroad::LibrarySettings{}),
      coder_(FaceModeCodingSettings()) {
  FirstCamera first;
  // Without a camera manager or a camera, camera_ stays null; construction still succeeds, and the
  // capture is lost once the camera thread acts on Start.
  if (cameras_.Initialised()) first = FindFirstCamera();
  camera_ = first.camera;
  cameraName_ = std::move(first.name);
  frame_ = MakeGrayFrame(first.width, first.height);
  best_ = MakeGrayFrame(first.width, first.height);
  // The three pictures have the same size, so Publish can swap or copy them without allocating.
  drawnPicture_.resize(Bmp24Size(first.width, first.height));
  latestPicture_.resize(drawnPicture_.size());
  bestPicture_.resize(drawnPicture_.size());
  lastScores_.threshold = coder_.MatchingThreshold();
  // Started last, since CameraLoop uses the members set above at once.
  cameraThread_ = std::thread([this] { CameraLoop(); });
}

// The flag is set under the lock, so the camera thread cannot miss it between testing its
// condition and going to sleep. The join waits for a frame in progress to finish.
FaceRecognition::~FaceRecognition() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  cameraThread_.join();
}

// Blocks until the camera thread has caught up with the last Start or Stop. A camera that fails to
// start does not leave the caller hanging, because LoseCamera withdraws the wish as well.
bool FaceRecognition::CameraCapturing() const {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [&] { return stopping_ || cameraCapturing_ == cameraWanted_; });
  return cameraCapturing_;
}

int FaceRecognition::Enrol(std::int32_t profileId, const std::vector<std::string>& photoPaths) {
  // The photos are read and framed before the lock, which holds the camera
  // thread's publishing and every poll meanwhile.
  std::vector<GrayFrame> frames;
  for (const std::string& path : photoPaths) {
    frames.push_back(PhotoAtRest(faceroad::LoadGrayPixels(path)));
  }
  std::vector<faceroad::StoredTemplate> templates;
  // Held through the extraction because coder_ and enrolled_ are also used when a capture is
  // matched.
  std::lock_guard guard(lock_);
  for (const GrayFrame& frame : frames) {
    faceroad::Extraction extraction = coder_.ExtractImage(frame.image.get());
    // Photos without a usable face are skipped and left out of the returned count; only when none
    // is left does the enrolment fail.
    if (!extraction.stored.empty()) templates.push_back(std::move(extraction.stored));
  }
  if (templates.empty()) {
    throw std::runtime_error("no face could be enrolled from the photos of profile " +
                             std::to_string(profileId));
  }
  // One template is stored as it is, several are merged into one. An earlier enrolment of the same
  // profile is replaced.
  enrolled_[profileId] =
      templates.size() == 1 ? std::move(templates.front()) : coder_.Generalize(templates);
  return static_cast<int>(templates.size());
}

// Also returns when the capture is no longer running, for example on completion, so a return does
// not prove that the frame was reached. Numbers start at 0 with each Start.
void FaceRecognition::WaitForFrame(std::uint32_t frame) const {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [&] {
    return stopping_ || !running_ || (anyFrame_ && latestFrame_ >= frame);
  });
}

FaceScores FaceRecognition::LastScores() const {
  std::lock_guard guard(lock_);
  return lastScores_;
}

FaceModeFigures FaceRecognition::TakeFigures() {
  std::lock_guard guard(lock_);
  // Read and reset in one step under the lock, so no measurement is lost or reported twice.
  return std::exchange(figures_, FaceModeFigures{});
}

void FaceRecognition::Start() {
  {
    std::lock_guard guard(lock_);
    running_ = true;
    cameraWanted_ = true;
    // A camera run still in progress compares this count with the one it began with and gives way
    // to a new run.
    ++captureStarts_;
    completionPending_ = false;
    completed_ = false;
    timedOut_ = false;
    cameraLost_ = false;
    nextFrame_ = 0;
    anyFrame_ = false;
    // Only the size is cleared and the buffer kept; polls before the first frame send an empty
    // picture.
    latestPictureSize_ = 0;
    latestRecord_ = {};
    ForgetBest();
  }
  changed_.notify_all();
}

void FaceRecognition::Stop() {
  {
    std::lock_guard guard(lock_);
    running_ = false;
    cameraWanted_ = false;
    completionPending_ = false;
    completed_ = false;
    timedOut_ = false;
    cameraLost_ = false;
  }
  changed_.notify_all();
}

bool FaceRecognition::Started() const {
  std::lock_guard guard(lock_);
  // A capture with a pending completion still counts as started, until a poll has reported status
  // 2.
  return running_ || completionPending_;
}

bool FaceRecognition::Completed() const {
  std::lock_guard guard(lock_);
  return completed_;
}

std::int32_t FaceRecognition::Status() const {
  std::lock_guard guard(lock_);
  return completionPending_ ? 2 : running_ ? 1 : 0;
}

void FaceRecognition::Poll(Encoder& out) {
  std::lock_guard guard(lock_);
  const std::int32_t status = completionPending_ ? 2 : running_ ? 1 : 0;
  // The flag byte 0 lets the enrolment page judge the face.
  WriteCapturePoll(out, 0, status, std::span(latestPicture_).first(latestPictureSize_),
                   latestRecord_);
  // Several polls may answer with the same frame; it counts as shown once.
  if (latestPictureSize_ != 0 && frameAnswered_ != framesPublished_) {
    frameAnswered_ = framesPublished_;
    figures_.CountShownFrame(platform::ReadClock().monotonic);
  }
  // Only here does a capture become completed, so matching finds nothing before the client has
  // been told. The next poll reports 0, or 1 if an unsuccessful match has set the capture going
  // again.
  if (status == 2) {
    completionPending_ = false;
    completed_ = true;
  }
}

bool FaceRecognition::TimedOut() const {
  std::lock_guard guard(lock_);
  return timedOut_;
}

bool FaceRecognition::CameraLost() const {
  std::lock_guard guard(lock_);
  return cameraLost_;
}

void FaceRecognition::WritePicture(Encoder& out) const {
  std::lock_guard guard(lock_);
  // After completion this is the frame the template is coded from, not the newest one.
  out.Bytes(completed_ ? std::span<const std::uint8_t>(bestPicture_)
                       : std::span<const std::uint8_t>(latestPicture_).first(latestPictureSize_));
}

void FaceRecognition::WriteFace(Encoder& out) const {
  std::lock_guard guard(lock_);
  out.Raw(completed_ ? bestRecord_ : latestRecord_);
}

void FaceRecognition::WriteResult(Encoder& out) {
  std::lock_guard guard(lock_);
  // May code the template now, if nothing has asked for it yet.
  out.Bytes(completed_ ? CapturedTemplate() : faceroad::StoredTemplate());
}

std::vector<std::uint8_t> FaceRecognition::Picture() const {
  std::lock_guard guard(lock_);
  if (completed_) return bestPicture_;
  return {latestPicture_.begin(),
          latestPicture_.begin() + static_cast<std::ptrdiff_t>(latestPictureSize_)};
}

std::vector<std::int32_t> FaceRecognition::Identify(const Store& store) {
  std::vector<std::int32_t> ids;
  // The store is read before lock_ is taken; lock_ does not guard it.
  for (const Profile& profile : store.profiles) ids.push_back(profile.id);
  std::lock_guard guard(lock_);
  std::vector<std::int32_t> matches = Match(ids);
  Judged(!matches.empty());
  return matches;
}

std::int32_t FaceRecognition::Verify(const Store& store, const std::wstring& sid) {
  const std::vector<std::int32_t> ids = ProfilesOf(store, sid);
  std::lock_guard guard(lock_);
  const std::vector<std::int32_t> matches = Match(ids);
  Judged(!matches.empty());
  return matches.empty() ? 0 : matches.front();
}

void FaceRecognition::Registered(std::int32_t profileId) {
  std::lock_guard guard(lock_);
  // The template of the capture is filed under the new profile, so later captures can match it
  // without an Enrol. The camera run ends whether or not there was a template.
  if (completed_ && !CapturedTemplate().empty()) enrolled_[profileId] = capturedTemplate_;
  EndCameraRun();
}

void FaceRecognition::CameraLoop() {
  std::unique_lock guard(lock_);
  for (;;) {
    changed_.wait(guard, [&] { return stopping_ || cameraWanted_; });
    if (stopping_) return;
    // Takes the lock over and returns with it held again, as the next wait needs.
    RunCamera(guard);
  }
}

// Each call to the camera is made without the lock, so polls are answered while the device is
// slow. The start count is noted first, under the lock, so that a Start arriving meanwhile is
// noticed.
void FaceRecognition::RunCamera(std::unique_lock<std::mutex>& guard) {
  const std::uint64_t run = captureStarts_;
  guard.unlock();
  const bool started = camera_ != nullptr && NSucceeded(CameraStartCapturing(camera_));
  guard.lock();
  if (!started) {
    LoseCamera();
    return;
  }
  cameraCapturing_ = true;
  changed_.notify_all();
  for (;;) {
    // Between a completion and its judgement the camera runs on, its frames
    // left to it; a capture started anew starts the camera anew, which
    // shows whoever sits in front of it now.
    const auto over = [&] { return stopping_ || !cameraWanted_ || captureStarts_ != run; };
    changed_.wait(guard, [&] { return over() || running_; });
    if (over()) break;
    // The number is taken before unlocking. If Start resets the counter during frame 7, it reads 0
    // instead of 8 and the frame is not published. An attempt that delivers nothing uses up a
    // number too, and so counts towards the time-out.
    const std::uint32_t frame = nextFrame_++;
    guard.unlock();
    FrameLook look;
    const Take taken = TakeFrame(look);
    guard.lock();
    if (taken == Take::kCameraFailed) {
      LoseCamera();
      break;
    }
    if (taken == Take::kNothing) continue;
    ++figures_.framesDelivered;
    figures_.detection.Add(look.detectionSpent);
    // A capture started again meanwhile begins with a frame of its own.
    if (running_ && nextFrame_ == frame + 1) Publish(frame, look);
    changed_.notify_all();
  }
  guard.unlock();
  CameraStopCapturing(camera_);
  guard.lock();
  // Cleared only after the camera has stopped, so CameraCapturing does not report the end too
  // early.
  cameraCapturing_ = false;
  changed_.notify_all();
}

// Runs on the camera thread without the lock, so it may touch only what the serving thread leaves
// alone: frame_, drawnPicture_ and the detector. The results travel in `look` until Publish takes
// them over.
FaceRecognition::Take FaceRecognition::TakeFrame(FrameLook& look) {
  HNImage delivered = nullptr;
  if (NFailed(CameraGetCurrentFrame(camera_, &delivered))) return Take::kCameraFailed;
  if (delivered == nullptr) return Take::kNothing;
  const faceroad::OwnedObject owned(delivered);
  if (!ConvertToGray(delivered, frame_)) return Take::kCameraFailed;
  const Stopwatch detection;
  try {
    detector_.Locate(frame_.image.get(), look.details);
  } catch (const std::runtime_error&) {
    // A frame the detector fails on shows no face, as a camera service
    // would go on to the next frame.
    look.details = {};
  }
  look.detectionSpent = detection.Elapsed();
  look.qualities =
      QualitiesOf(look.details, frame_.pixels, frame_.stride, frame_.width, frame_.height);
  WriteBmp24(drawnPicture_, frame_.width, frame_.height, [&](std::int32_t x, std::int32_t y) {
    // The factor repeats the gray level in all three colour bytes: 0x80 becomes 0x808080.
    return 0x010101u * frame_.pixels[static_cast<std::size_t>(y) * frame_.stride +
                                     static_cast<std::size_t>(x)];
  });
  return Take::kFrame;
}

// Called with the lock held. Withdrawing cameraWanted_ makes CameraLoop wait for the next Start
// instead of trying the camera again at once.
void FaceRecognition::LoseCamera() {
  cameraLost_ = true;
  cameraWanted_ = false;
  running_ = false;
  completionPending_ = false;
  changed_.notify_all();
}

void FaceRecognition::Publish(std::uint32_t frame, const FrameLook& look) {
  const NleDetectionDetails& details = look.details;
  // The new picture is handed over without copying; the old one becomes the buffer that the next
  // TakeFrame draws into.
  std::swap(drawnPicture_, latestPicture_);
  latestPictureSize_ = latestPicture_.size();
  ++framesPublished_;
  latestRecord_ = MakeFaceRecord(details, look.qualities, frame);
  latestFrame_ = frame;
  anyFrame_ = true;
  if (!details.FaceAvailable || !details.EyesAvailable || !QualityAcceptable(look.qualities)) {
    return;
  }
  // Acceptable frames need not follow one another: with framesToComplete 3, the sequence good,
  // bad, good, good completes on the fourth frame.
  ++greenFrames_;
  // On equal confidence the earlier frame stays.
  if (details.Face.Confidence > bestConfidence_) {
    bestConfidence_ = details.Face.Confidence;
    bestDetails_ = details;
    bestRecord_ = latestRecord_;
    std::copy(latestPicture_.begin(), latestPicture_.end(), bestPicture_.begin());
    // Copied row by row, since each image has its own stride.
    for (std::int32_t y = 0; y < frame_.height; ++y) {
      std::copy_n(frame_.pixels + static_cast<std::size_t>(y) * frame_.stride, frame_.width,
                  best_.pixels + static_cast<std::size_t>(y) * best_.stride);
    }
  }
  if (greenFrames_ >= settings_.framesToComplete) {
    // Ends publishing, so the best frame cannot change before it is judged.
    running_ = false;
    completionPending_ = true;
  }
}

// Codes the best frame on first use and keeps the result until ForgetBest. The caller holds the
// lock. The flag is set before the attempt, so a failure is remembered as an empty template and
// not tried again on every call.
const faceroad::StoredTemplate& FaceRecognition::CapturedTemplate() {
  if (!templateCoded_) {
    templateCoded_ = true;
    const Stopwatch extraction;
    try {
      capturedTemplate_ = coder_.Code(best_.image.get(), bestDetails_).stored;
    } catch (const std::runtime_error&) {
      capturedTemplate_.clear();
    }
    figures_.extraction.Add(extraction.Elapsed());
  }
  return capturedTemplate_;
}

// Decides how a completed capture goes on. After a match it stays completed, so its picture and
// template remain available, and only the camera stops. Without a match the capture resumes with
// the best frame forgotten but the frame count kept: with framesBeforeTimeOut 100, a miss after 40
// frames goes on and a miss after 100 times out.
void FaceRecognition::Judged(bool matched) {
  if (!completed_) return;
  if (matched) {
    EndCameraRun();
    return;
  }
  completed_ = false;
  if (nextFrame_ >= settings_.framesBeforeTimeOut) {
    timedOut_ = true;
    EndCameraRun();
    return;
  }
  running_ = true;
  ForgetBest();
  changed_.notify_all();
}

void FaceRecognition::EndCameraRun() {
  // Only the wish is withdrawn; the camera thread stops the device itself once it sees this.
  cameraWanted_ = false;
  changed_.notify_all();
}

void FaceRecognition::ForgetBest() {
  greenFrames_ = 0;
  // Lies below any accepted confidence, so the first acceptable frame becomes the best one.
  bestConfidence_ = -1;
  templateCoded_ = false;
  capturedTemplate_.clear();
}

std::vector<std::int32_t> FaceRecognition::Match(const std::vector<std::int32_t>& ids) {
  // Stays -1 when nothing could be compared.
  lastScores_.best = -1;
  if (!completed_ || CapturedTemplate().empty()) return {};
  std::vector<std::int32_t> enrolledIds;
  std::vector<faceroad::StoredTemplate> gallery;
  for (const std::int32_t id : ids) {
    const auto found = enrolled_.find(id);
    // Profiles without a template are left out of both lists, so the index of a score fits
    // enrolledIds. For ids 4, 7 and 9 with 7 not enrolled, scores of 0 and 62 yield just 9.
    if (found == enrolled_.end()) continue;
    enrolledIds.push_back(id);
    gallery.push_back(found->second);
  }
  const Stopwatch matching;
  const std::vector<double> scores = coder_.Identify(capturedTemplate_, gallery);
  figures_.matching.Add(matching.Elapsed());
  std::vector<std::pair<double, std::int32_t>> matches;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    lastScores_.best = std::max(lastScores_.best, scores[i]);
    // The matcher scores 0 below its threshold.
    if (scores[i] > 0) matches.emplace_back(scores[i], enrolledIds[i]);
  }
  // Stable, so equal scores keep the order in which the ids were given.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::int32_t> best;
  for (const auto& match : matches) best.push_back(match.second);
  return best;
}

}  // namespace servicedouble

#include "servicedouble/FaceRecognition.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "servicedouble/FrameScene.h"
#include "servicedouble/BmpFile.h"
#include "servicedouble/LogonServiceDouble.h"
#include "platform/Clock.h"

namespace servicedouble {

namespace {

constexpr std::int32_t kWidth = FrameScene::kWidth;
constexpr std::int32_t kHeight = FrameScene::kHeight;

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
      coder_(FaceModeCodingSettings()),
      scene_(std::make_unique<FrameScene>(settings.emptyFrames)),
      frame_(FrameScene::MakeImage()),
      drawnPicture_(Bmp24Size(kWidth, kHeight)),
      latestPicture_(Bmp24Size(kWidth, kHeight)),
      best_(FrameScene::MakeImage()),
      bestPicture_(Bmp24Size(kWidth, kHeight)) {
  lastScores_.threshold = coder_.MatchingThreshold();
  camera_ = std::thread([this] { CameraLoop(); });
}

FaceRecognition::~FaceRecognition() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  camera_.join();
}

void FaceRecognition::Present(const std::string& photoPath) {
  const faceroad::GrayPixels photo = faceroad::LoadGrayPixels(photoPath);
  std::lock_guard guard(sceneLock_);
  scene_->Present(photo);
}

int FaceRecognition::Enrol(std::int32_t profileId, const std::vector<std::string>& photoPaths) {
  // The files are read before the lock, which holds the camera and every
  // poll meanwhile.
  std::vector<faceroad::GrayPixels> photos;
  for (const std::string& path : photoPaths) photos.push_back(faceroad::LoadGrayPixels(path));
  FrameScene still(0);
  const SceneImage image = FrameScene::MakeImage();
  std::vector<faceroad::StoredTemplate> templates;
  std::lock_guard guard(lock_);
  for (const faceroad::GrayPixels& photo : photos) {
    still.Present(photo);
    still.DrawAtRest(image.pixels, image.stride);
    faceroad::Extraction extraction = coder_.ExtractImage(image.image.get());
    if (!extraction.stored.empty()) templates.push_back(std::move(extraction.stored));
  }
  if (templates.empty()) {
    throw std::runtime_error("no face could be enrolled from the photos of profile " +
                             std::to_string(profileId));
  }
  enrolled_[profileId] =
      templates.size() == 1 ? std::move(templates.front()) : coder_.Generalize(templates);
  return static_cast<int>(templates.size());
}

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
  return std::exchange(figures_, FaceModeFigures{});
}

void FaceRecognition::Start() {
  {
    std::lock_guard guard(lock_);
    running_ = true;
    completionPending_ = false;
    completed_ = false;
    timedOut_ = false;
    nextFrame_ = 0;
    anyFrame_ = false;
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
    completionPending_ = false;
    completed_ = false;
    timedOut_ = false;
  }
  changed_.notify_all();
}

bool FaceRecognition::Started() const {
  std::lock_guard guard(lock_);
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
  if (latestPictureSize_ != 0 && frameAnswered_ != framesPublished_) {
    frameAnswered_ = framesPublished_;
    figures_.CountShownFrame(platform::ReadClock().monotonic);
  }
  if (status == 2) {
    completionPending_ = false;
    completed_ = true;
  }
}

bool FaceRecognition::TimedOut() const {
  std::lock_guard guard(lock_);
  return timedOut_;
}

void FaceRecognition::WritePicture(Encoder& out) const {
  std::lock_guard guard(lock_);
  out.Bytes(completed_ ? std::span<const std::uint8_t>(bestPicture_)
                       : std::span<const std::uint8_t>(latestPicture_).first(latestPictureSize_));
}

void FaceRecognition::WriteFace(Encoder& out) const {
  std::lock_guard guard(lock_);
  out.Raw(completed_ ? bestRecord_ : latestRecord_);
}

void FaceRecognition::WriteResult(Encoder& out) {
  std::lock_guard guard(lock_);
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
  for (const Profile& profile : store.profiles) ids.push_back(profile.id);
  std::lock_guard guard(lock_);
  std::vector<std::int32_t> matches = Match(ids);
  if (matches.empty()) ContinueOrTimeOut();
  return matches;
}

std::int32_t FaceRecognition::Verify(const Store& store, const std::wstring& sid) {
  const std::vector<std::int32_t> ids = ProfilesOf(store, sid);
  std::lock_guard guard(lock_);
  const std::vector<std::int32_t> matches = Match(ids);
  if (matches.empty()) ContinueOrTimeOut();
  return matches.empty() ? 0 : matches.front();
}

void FaceRecognition::Registered(std::int32_t profileId) {
  std::lock_guard guard(lock_);
  if (completed_ && !CapturedTemplate().empty()) enrolled_[profileId] = capturedTemplate_;
}

void FaceRecognition::CameraLoop() {
  std::unique_lock guard(lock_);
  for (;;) {
    changed_.wait(guard, [&] { return stopping_ || running_; });
    if (stopping_) return;
    const std::uint32_t frame = nextFrame_++;
    const auto began = platform::ReadClock().monotonic;
    guard.unlock();
    {
      std::lock_guard sceneGuard(sceneLock_);
      scene_->Draw(frame, frame_.pixels, frame_.stride);
    }
    NleDetectionDetails details{};
    const Stopwatch detection;
    try {
      detector_.Locate(frame_.image.get(), details);
    } catch (const std::runtime_error&) {
      // A frame the detector fails on shows no face, as a camera service
      // would go on to the next frame.
      details = {};
    }
    const std::chrono::nanoseconds detectionSpent = detection.Elapsed();
    const FaceQualityValues qualities =
        QualitiesOf(details, frame_.pixels, frame_.stride, kWidth, kHeight);
    WriteBmp24(drawnPicture_, kWidth, kHeight, [&](std::int32_t x, std::int32_t y) {
      return 0x010101u * frame_.pixels[static_cast<std::size_t>(y) * frame_.stride +
                                       static_cast<std::size_t>(x)];
    });
    guard.lock();
    figures_.detection.Add(detectionSpent);
    // A capture started again meanwhile begins with a frame of its own.
    if (running_ && nextFrame_ == frame + 1) Publish(frame, details, qualities);
    changed_.notify_all();
    const auto spent = platform::ReadClock().monotonic - began;
    if (settings_.frameInterval > spent) {
      changed_.wait_for(guard, platform::HostTimeFor(settings_.frameInterval - spent),
                        [&] { return stopping_; });
    }
  }
}

void FaceRecognition::Publish(std::uint32_t frame, const NleDetectionDetails& details,
                              const FaceQualityValues& qualities) {
  std::swap(drawnPicture_, latestPicture_);
  latestPictureSize_ = latestPicture_.size();
  ++framesPublished_;
  latestRecord_ = MakeFaceRecord(details, qualities, frame);
  latestFrame_ = frame;
  anyFrame_ = true;
  if (!details.FaceAvailable || !details.EyesAvailable || !QualityAcceptable(qualities)) return;
  ++greenFrames_;
  if (details.Face.Confidence > bestConfidence_) {
    bestConfidence_ = details.Face.Confidence;
    bestDetails_ = details;
    bestRecord_ = latestRecord_;
    std::copy(latestPicture_.begin(), latestPicture_.end(), bestPicture_.begin());
    for (std::int32_t y = 0; y < kHeight; ++y) {
      std::copy_n(frame_.pixels + static_cast<std::size_t>(y) * frame_.stride, kWidth,
                  best_.pixels + static_cast<std::size_t>(y) * best_.stride);
    }
  }
  if (greenFrames_ >= settings_.framesToComplete) {
    running_ = false;
    completionPending_ = true;
  }
}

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

void FaceRecognition::ContinueOrTimeOut() {
  if (!completed_) return;
  completed_ = false;
  if (nextFrame_ >= settings_.framesBeforeTimeOut) {
    timedOut_ = true;
    return;
  }
  running_ = true;
  ForgetBest();
  changed_.notify_all();
}

void FaceRecognition::ForgetBest() {
  greenFrames_ = 0;
  bestConfidence_ = -1;
  templateCoded_ = false;
  capturedTemplate_.clear();
}

std::vector<std::int32_t> FaceRecognition::Match(const std::vector<std::int32_t>& ids) {
  lastScores_.best = -1;
  if (!completed_ || CapturedTemplate().empty()) return {};
  std::vector<std::int32_t> enrolledIds;
  std::vector<faceroad::StoredTemplate> gallery;
  for (const std::int32_t id : ids) {
    const auto found = enrolled_.find(id);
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
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::int32_t> best;
  for (const auto& match : matches) best.push_back(match.second);
  return best;
}

}  // namespace servicedouble

// The double's face mode on real faces from the shared data, through the
// logon tool's own transport, with a synthetic camera of the device manager
// showing them: a capture shows the wall first and then the face it finds,
// a completed capture identifies (and another verifies) the enrolled person
// and nobody for a stranger, a capture that finds nobody ends with the
// service's time-out, and one whose camera goes (or that has no camera,
// or one too large for a message) with the service's camera error.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bytes/ByteCursor.h"
#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "controller/ServiceTest.h"
#include "facecamera/FaceCamera.h"
#include "ipc/CallSteps.h"
#include "ipc/ProtocolTexts.h"
#include "platform/CaptureSources.h"
#include "servicedouble/FaceRecognition.h"
#include "support/ScopedEnvironment.h"
#include "support/SharedData.h"
#include "unmanaged/exceptions/ExceptionFamily.h"

namespace servicedouble {
namespace {

// Every capture completes within this many frames of a face.
constexpr std::uint32_t kMostFrames = 60;
// A capture that finds nobody times out after this many frames.
constexpr std::uint32_t kFramesBeforeTimeOut = 30;

std::string OrlPhoto(int person, int photo) {
  return testsupport::SharedDataPath("faces/orl/s" + std::to_string(person) + "/" +
                                     std::to_string(photo) + ".pgm")
      .string();
}

class FaceModeTest : public ServiceTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA("faces/orl");
    Begin("front", facecamera::CameraSetup{});
  }

  // The camera in the test's root, and the double with the face mode over
  // it, which takes the device manager's first camera; bob (ORL's first
  // person) and ann (its second) enrolled from their photos 1 to 3.
  void Begin(const std::string& cameraName, const std::optional<facecamera::CameraSetup>& setup) {
    if (setup) camera_.emplace(root_.Path(), cameraName, *setup);
    service_.emplace();
    FaceModeSettings settings;
    settings.framesBeforeTimeOut = kFramesBeforeTimeOut;
    auto faces = std::make_unique<FaceRecognition>(settings);
    faces_ = faces.get();
    service_->UseRecognition(std::move(faces));
    KeepBobAndAnn(*service_);
    for (const auto& [id, sid, person] :
         {std::tuple{1, kBobSid, 1}, std::tuple{2, kAnnSid, 2}}) {
      EXPECT_EQ(faces_->Enrol(id, {OrlPhoto(person, 1), OrlPhoto(person, 2), OrlPhoto(person, 3)}),
                3);
      service_->Edit([&](Store& store, CaptureScript&) { store.profiles.push_back({id, sid, {}}); });
    }
  }

  // A poll of the capture, with the number of the frame it shows: the
  // double keeps it in bytes 52..55 of the face record, which the logon
  // tool's decoding passes over, so the poll is read here field by field.
  struct FramePoll {
    zandrel::CaptureCombinedResult result;
    std::uint32_t frame = 0;
  };
  FramePoll PollWithFrame() {
    FramePoll poll;
    poll.result.picture = zandrel::MakePictureBytes();
    client_.Call(zandrel::texts::kFaceCaptCtrl, "CaptureCombined", zandrel::steps::NoArguments,
                 [&](zandrel::WireBuffer buffer, std::uint64_t& cursor) {
                   zandrel::ReadByte(buffer, cursor, poll.result.flag);
                   zandrel::ReadInt32(buffer, cursor, poll.result.status);
                   zandrel::ReadByteVector(buffer, cursor, *poll.result.picture);
                   std::array<std::uint8_t, zandrel::FaceDetectionData::kWireSize> face{};
                   zandrel::ReadRaw(buffer, cursor, face);
                   poll.result.face = zandrel::FaceDetectionData::FromWire(face);
                   nbase::ByteReader record(face);
                   EXPECT_TRUE(record.Seek(52) && record.ReadU32(poll.frame));
                 });
    return poll;
  }

  // Polls every frame of a capture of the photo until it completes.
  std::vector<FramePoll> CaptureOf(const std::string& photo) {
    camera_->Present(photo);
    control_.StartOperation();
    std::vector<FramePoll> polls;
    for (std::uint32_t frame = 0; frame < kMostFrames; ++frame) {
      faces_->WaitForFrame(frame);
      polls.push_back(PollWithFrame());
      if (polls.back().result.status == zandrel::kCaptureCompleted) break;
    }
    return polls;
  }

  // The test's own cameras alone, whatever the machine has.
  testsupport::ScopedEnvironment sources_{platform::dshow::kCaptureSourcesVariable, "synthetic"};
  std::optional<facecamera::FaceCamera> camera_;
  FaceRecognition* faces_ = nullptr;
  zandrel::IPCLogonClientFaceCaptureControl control_{&client_};
  zandrel::IPCLogonClientEngine engine_{&client_};
};

TEST_F(FaceModeTest, ACaptureShowsTheWallAndThenTheFace) {
  EXPECT_EQ(faces_->CameraName(), "[0] Front camera");
  const std::vector<FramePoll> polls = CaptureOf(OrlPhoto(1, 5));
  ASSERT_FALSE(polls.empty());
  EXPECT_EQ(polls.back().result.status, zandrel::kCaptureCompleted);
  // The camera begins with the wall alone; the double takes its current
  // frame, so the frames come in order however far the camera ran ahead.
  EXPECT_FALSE(polls.front().result.face.faceFound) << "frame " << polls.front().frame;
  std::uint32_t previousFrame = 0;
  for (const FramePoll& poll : polls) {
    SCOPED_TRACE(poll.frame);
    EXPECT_EQ(poll.result.picture->size(), 14u + 40 + 640 * 3 * 480);
    EXPECT_EQ(poll.result.flag, 0);
    EXPECT_GE(poll.frame, previousFrame);
    previousFrame = poll.frame;
    if (poll.result.status != zandrel::kCaptureCompleted) {
      EXPECT_EQ(poll.result.status, 1);
    }
  }
  const zandrel::FaceDetectionData& last = polls.back().result.face;
  EXPECT_TRUE(last.faceFound);
  EXPECT_TRUE(last.eyesFound);
  EXPECT_TRUE(last.QualityAcceptable()) << last.quality[0] << " " << last.quality[1];
  // The face sits in the middle of the frame, the eyes inside its box.
  EXPECT_LT(last.faceLeft, 320);
  EXPECT_GT(last.faceLeft + last.faceWidth, 320);
  EXPECT_GT(last.firstEyeX, last.faceLeft);
  EXPECT_LT(last.secondEyeX, last.faceLeft + last.faceWidth);
  EXPECT_LT(last.firstEyeX, last.secondEyeX);
  // Once complete, the capture rests; the camera runs on until it is
  // judged, then stops.
  EXPECT_EQ(control_.CaptureCombined().status, 0);
  EXPECT_FALSE(control_.OperationStarted());
  std::vector<std::int32_t> ids;
  std::vector<zandrel::LogonCredentials> matches;
  engine_.IdentifyCached(ids, matches);
  EXPECT_EQ(ids, std::vector<std::int32_t>{1});
  EXPECT_FALSE(faces_->CameraCapturing());
}

TEST_F(FaceModeTest, TheEnrolledPersonIsFoundAndAStrangerIsNot) {
  const struct {
    const wchar_t* name;
    std::string photo;
    std::vector<std::int32_t> identified;
    std::int32_t bobVerified;
  } cases[] = {
      {L"bob", OrlPhoto(1, 5), {1}, 1},
      {L"ann", OrlPhoto(2, 6), {2}, 0},
      {L"a stranger", OrlPhoto(7, 5), {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CaptureOf(c.photo).back().result.status, zandrel::kCaptureCompleted);
    std::vector<std::int32_t> ids;
    std::vector<zandrel::LogonCredentials> matches;
    engine_.IdentifyCached(ids, matches);
    EXPECT_EQ(ids, c.identified);
    const FaceScores scores = faces_->LastScores();
    std::printf("%ls: best score %.3f against the threshold %.3f\n", c.name, scores.best,
                scores.threshold);
    if (!c.identified.empty()) {
      ASSERT_EQ(matches.size(), 1u);
      EXPECT_EQ(matches[0].userName, c.name);
      EXPECT_GT(scores.best, scores.threshold);
    } else {
      EXPECT_LT(scores.best, scores.threshold);
    }
    // Verification in a capture of its own: after an identification that
    // found nobody the capture has gone on, and a verification would find
    // no completed capture instead of judging the face.
    ASSERT_EQ(CaptureOf(c.photo).back().result.status, zandrel::kCaptureCompleted);
    std::int32_t profile = -1;
    zandrel::LogonCredentials match;
    engine_.VerifyCached(kBobSid, profile, match);
    EXPECT_EQ(profile, c.bobVerified);
    EXPECT_GE(faces_->LastScores().best, 0) << "verification scored the captured face";
  }
}

// What the demonstration's summary reports: every frame made was detected,
// each frame a poll carried is counted once however often it is polled,
// the completed capture was coded and matched once, and taking the figures
// begins them afresh.
TEST_F(FaceModeTest, TheFiguresCountEachStageAndEachFrameShown) {
  faces_->TakeFigures();
  const std::vector<FramePoll> polls = CaptureOf(OrlPhoto(1, 5));
  ASSERT_EQ(polls.back().result.status, zandrel::kCaptureCompleted);
  std::vector<std::int32_t> ids;
  std::vector<zandrel::LogonCredentials> matches;
  engine_.IdentifyCached(ids, matches);
  engine_.IdentifyCached(ids, matches);

  const FaceModeFigures figures = faces_->TakeFigures();
  // The camera runs ahead of the polls: a poll may skip frames, never show
  // one twice; every frame the device manager delivered was detected.
  EXPECT_GE(figures.framesShown, 1u);
  EXPECT_LE(figures.framesShown, polls.size());
  EXPECT_GE(figures.framesDelivered, figures.framesShown);
  EXPECT_EQ(figures.detection.runs, figures.framesDelivered);
  EXPECT_EQ(figures.extraction.runs, 1u);
  EXPECT_EQ(figures.matching.runs, 2u);
  for (const StageTimes* stage : {&figures.detection, &figures.extraction, &figures.matching}) {
    EXPECT_GT(stage->minMs, 0);
    EXPECT_LE(stage->minMs, stage->MeanMs());
    EXPECT_LE(stage->MeanMs(), stage->maxMs);
  }

  // The completed capture rests: polling it again shows no new frame.
  control_.CaptureCombined();
  const FaceModeFigures afresh = faces_->TakeFigures();
  EXPECT_EQ(afresh.detection.runs + afresh.extraction.runs + afresh.matching.runs, 0u);
  EXPECT_EQ(afresh.framesShown, 0u);
}

// The logon tool polls on after an identification or verification that
// found nobody, and shows its not-recognised page only when the service
// answers with the time-out: without it a stranger would wait for ever.
TEST_F(FaceModeTest, ACaptureThatFindsNobodyEndsWithTheTimeOut) {
  const struct {
    const char* name;
    std::string photo;
    bool verify;
  } cases[] = {
      {"a stranger identified", OrlPhoto(7, 5), false},
      {"ann at bob's lock", OrlPhoto(2, 6), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera_->Present(c.photo);
    control_.StartOperation();
    std::optional<std::wstring> timeOut;
    std::uint32_t frame = 0;
    std::uint32_t completions = 0;
    for (; frame < 4 * kFramesBeforeTimeOut && !timeOut; ++frame) {
      faces_->WaitForFrame(frame);
      try {
        if (control_.CaptureCombined().status != zandrel::kCaptureCompleted) continue;
      } catch (const zandrel::LogonException& failure) {
        timeOut = failure.GetMessageId();
        break;
      }
      ++completions;
      std::vector<std::int32_t> ids;
      std::vector<zandrel::LogonCredentials> matches;
      std::int32_t profile = -1;
      zandrel::LogonCredentials match;
      if (c.verify) {
        engine_.VerifyCached(kBobSid, profile, match);
        EXPECT_EQ(profile, 0);
      } else {
        engine_.IdentifyCached(ids, matches);
        EXPECT_TRUE(ids.empty());
      }
    }
    ASSERT_TRUE(timeOut.has_value()) << "no time-out within " << frame << " frames";
    EXPECT_EQ(*timeOut, L"Exception::LogonException::FaceRecognitionCaptureTimeout");
    // The capture went on after its first miss before it gave up.
    EXPECT_GT(completions, 1u);
    EXPECT_EQ(control_.CaptureCombined().status, 0);
    EXPECT_FALSE(control_.OperationStarted());
    EXPECT_FALSE(faces_->CameraCapturing());
  }
}

// A camera that goes away mid-capture, or none at all: the capture ends,
// the camera stops, and the poll answers with the service's camera error,
// whose Error 2 has the logon tool empty its camera list.
class FaceModeCameraLossTest : public FaceModeTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA("faces/orl");
    // The camera module retries a frame request for seconds of platform
    // time before it fails.
    platform::UseScaledClock(20);
  }

  // A capture of ORL's first person, which the camera error ends; the
  // figures then begin with `figures`, with at most `mostDelivered`
  // frames delivered.
  void ExpectCameraError(const std::string& figures, std::uint32_t mostDelivered) {
    if (camera_) camera_->Present(OrlPhoto(1, 5));
    control_.StartOperation();
    std::optional<std::wstring> error;
    std::string errorValue;
    for (std::uint32_t frame = 0; frame < kMostFrames && !error; ++frame) {
      faces_->WaitForFrame(frame);
      try {
        ASSERT_NE(control_.CaptureCombined().status, zandrel::kCaptureCompleted);
      } catch (const zandrel::LogonException& failure) {
        error = failure.GetMessageId();
        errorValue = ValueOf(failure, L"Error");
      }
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, L"Exception::LogonException::FaceCameraNotFound");
    EXPECT_EQ(errorValue, "2");
    EXPECT_FALSE(control_.OperationStarted());
    EXPECT_FALSE(faces_->CameraCapturing());
    const FaceModeFigures measured = faces_->TakeFigures();
    EXPECT_LE(measured.framesDelivered, mostDelivered);
    std::ostringstream line;
    WriteFigures(line, faces_->CameraName(), measured);
    EXPECT_TRUE(line.str().starts_with(figures)) << line.str();
  }
};

TEST_F(FaceModeCameraLossTest, ACameraUnpluggedMidCaptureEndsItWithTheCameraError) {
  facecamera::CameraSetup leaving;
  // Eight frames of the wall and two of the face: fewer than a capture
  // needs to complete.
  leaving.unplugAfter = 10;
  // The camera stays unplugged for the rest of the process: a name of its
  // own keeps the other tests' cameras plugged in.
  Begin("leaving", leaving);
  ExpectCameraError("camera [0] Front camera delivered ", 10);
}

TEST_F(FaceModeCameraLossTest, WithoutACameraACaptureEndsWithTheCameraError) {
  Begin("none", std::nullopt);
  EXPECT_EQ(faces_->CameraName(), "");
  ExpectCameraError("camera none delivered 0 frames", 0);
}

// Every poll's answer carries the frame whole: a camera whose frames would
// not fit in a message is none.
TEST_F(FaceModeCameraLossTest, ACameraTooLargeForAMessageIsNotTaken) {
  facecamera::CameraSetup large;
  large.framing.width = 1600;
  large.framing.height = 1200;
  Begin("large", large);
  EXPECT_EQ(faces_->CameraName(), "");
  ExpectCameraError("camera none delivered 0 frames", 0);
}

}  // namespace
}  // namespace servicedouble

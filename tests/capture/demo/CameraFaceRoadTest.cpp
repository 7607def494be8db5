// The face road from a camera: a synthetic camera showing real photos of one
// person under changing light, through SensorHub and the camera module, into
// the face library's stream extraction with the liveness check; and the same
// camera showing one photo held still.
#include <filesystem>
#include <string>
#include <vector>

#include "cameraroad/CameraFrames.h"
#include "cameraroad/FaceStream.h"
#include "capture/module/CameraModuleTest.h"
#include "facetest/LiveFrames.h"
#include "support/SharedData.h"

namespace {

class CameraFaceRoadTest : public CameraModuleTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA(facetest::kLitFacesArchive);
    ASSERT_FALSE(facetest::UnpackLitFaces(
                     testsupport::SharedDataPath(facetest::kLitFacesArchive), photos_.Folder())
                     .empty());
  }

  // The stream's outcome over `count` frames of a camera showing the photos
  // of `folder`, a new one every frame.
  cameraroad::StreamOutcome StreamOf(const std::filesystem::path& folder) {
    cameraroad::StreamOutcome outcome;
    const HCamera camera = OnlyCameraOf("FriendlyName = Face\nFormats = RGB24 400x320@5\nScene = photos " +
                                        folder.string() + "\nHold = 1\n");
    if (camera == nullptr || CameraStartCapturing(camera) != N_OK) {
      ADD_FAILURE() << "the camera did not start";
      return outcome;
    }
    std::vector<cameraroad::Owned> frames;
    EXPECT_EQ(cameraroad::GrabFrames(camera, facetest::kLiveFrameCount, frames), N_OK);
    EXPECT_EQ(CameraStopCapturing(camera), N_OK);
    EXPECT_EQ(cameraroad::ExtractLiveFace(frames, facetest::kLiveFramesLivenessThreshold, outcome),
              N_OK);
    return outcome;
  }

  std::filesystem::path LitFaces() const { return photos_.Folder() / "croppedyale" / "yaleB01"; }

  testsupport::TempDirectory photos_;
};

TEST_F(CameraFaceRoadTest, ALiveFaceGivesATemplate) {
  const cameraroad::StreamOutcome outcome = StreamOf(LitFaces());
  EXPECT_EQ(outcome.status, nleesTemplateCreated);
  EXPECT_EQ(outcome.baseFrameIndex, facetest::kLiveFrameCount - 1);
  EXPECT_NE(outcome.faceTemplate, nullptr);
}

TEST_F(CameraFaceRoadTest, APhotoHeldStillFailsTheLivenessCheck) {
  const std::filesystem::path still = photos_.Folder() / "still";
  std::filesystem::create_directories(still);
  std::filesystem::copy_file(LitFaces() / std::filesystem::path(facetest::LitFaceMember(
                                              facetest::kLitFaces[0]))
                                              .filename(),
                             still / "held.png");
  const cameraroad::StreamOutcome outcome = StreamOf(still);
  EXPECT_EQ(outcome.status, nleesLivenessCheckFailed);
  EXPECT_EQ(outcome.baseFrameIndex, -1);
  EXPECT_EQ(outcome.faceTemplate, nullptr);
}

}  // namespace

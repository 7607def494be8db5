#include "stage/GalleryFaces.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "NImage.h"
#include "fakepages/SamplePageData.h"
#include "fakepages/ScriptedCapture.h"
#include "libraryfaces/LibraryFaces.h"
#include "servicedouble/FaceQualities.h"
#include "servicedouble/FrameScene.h"
#include "stage/PhotoPictures.h"

namespace uigallery {

namespace {

using faceroad::OwnedObject;

constexpr char kCameraPhoto[] = "astronaut.png";
constexpr char kPeopleFolder[] = "orl";

// The colours of the canned pictures, photo by photo.
constexpr COLORREF kCannedColours[] = {RGB(190, 150, 120), RGB(120, 150, 190),
                                       RGB(150, 190, 120)};

// The frame the double's camera sends.
constexpr int kFrameWidth = servicedouble::FrameScene::kWidth;
constexpr int kFrameHeight = servicedouble::FrameScene::kHeight;

// How wide the face is framed: within the band the logon tool accepts (a
// quarter to three eighths of the frame's width), and beyond it.
constexpr int kGoodFaceWidth = 200;
constexpr int kNearFaceWidth = 290;
// Where the face's middle lies, as a share of the frame's height from the
// top: a little above the middle, as a person sits before a camera.
constexpr double kFaceRow = 0.45;

const char* FolderOf(GalleryFaces::Person person) {
  return person == GalleryFaces::Person::kProfileOwner ? "s8" : "s5";
}

// The 4:3 part of a width x height photo that frames the face
// `faceWidth` pixels wide in the camera's frame.
RECT Framing(const NleFace& face, NUInt width, NUInt height, int faceWidth) {
  const auto partWidth =
      static_cast<LONG>(std::lround(double{kFrameWidth} * face.Width / faceWidth));
  const LONG partHeight = partWidth * kFrameHeight / kFrameWidth;
  if (partWidth > static_cast<LONG>(width) || partHeight > static_cast<LONG>(height)) {
    throw std::runtime_error("the camera's photo is too small to frame its face");
  }
  const LONG left = std::clamp<LONG>(face.X + face.Width / 2 - partWidth / 2, 0,
                                     static_cast<LONG>(width) - partWidth);
  const LONG top = std::clamp<LONG>(
      face.Y + face.Height / 2 - static_cast<LONG>(std::lround(kFaceRow * partHeight)), 0,
      static_cast<LONG>(height) - partHeight);
  return {left, top, left + partWidth, top + partHeight};
}

// The frame of the part and the record the service makes of it: the face
// detector's box and eyes, and the qualities the double measures.
CameraShot Shoot(const faceroad::LibraryFaces& detector, HNImage photo, const RECT& part) {
  CameraShot shot{StretchedPart(photo, part, kFrameWidth, kFrameHeight), {}};
  const OwnedObject gray = GrayOf(shot.frame);
  NleDetectionDetails details{};
  detector.Locate(gray.get(), details);
  NUInt stride = 0;
  void* pixels = nullptr;
  NImageGetStride(gray.get(), &stride);
  NImageGetPixels(gray.get(), &pixels);
  const servicedouble::FaceQualityValues qualities = servicedouble::QualitiesOf(
      details, static_cast<const std::uint8_t*>(pixels), stride, kFrameWidth, kFrameHeight);
  shot.face = zandrel::FaceDetectionData::FromWire(
      servicedouble::MakeFaceRecord(details, qualities, 0));
  return shot;
}

struct CameraShots {
  CameraShot good;
  CameraShot near;
};

// The photo framed at both distances, around the face the detector finds
// in it.
CameraShots PhotoShots(const std::filesystem::path& file) {
  const faceroad::LibraryFaces detector{faceroad::LibrarySettings{}};
  NleDetectionDetails found{};
  detector.Locate(faceroad::LoadGrayImage(file.string()).get(), found);
  if (!found.FaceAvailable) throw std::runtime_error("no face found in " + file.string());
  const OwnedObject photo = LoadColourPhoto(file);
  NUInt width = 0, height = 0;
  NImageGetWidth(photo.get(), &width);
  NImageGetHeight(photo.get(), &height);
  CameraShots shots{
      Shoot(detector, photo.get(), Framing(found.Face, width, height, kGoodFaceWidth)),
      Shoot(detector, photo.get(), Framing(found.Face, width, height, kNearFaceWidth))};
  if (!shots.good.face.QualityAcceptable() || !shots.near.face.faceFound ||
      shots.near.face.QualityAcceptable()) {
    throw std::runtime_error("the frames of " + file.string() +
                             " show no good face (green) and no face too near (red)");
  }
  return shots;
}

// The test doubles' drawn frame, with records of a good face and of one
// too near.
CameraShots CannedShots() {
  const zandrel::SharedBitmap frame =
      zandrel::BitmapOfPicture(fakepages::CameraFrameBytes(kFrameWidth, kFrameHeight));
  return {{frame, fakepages::FaceAt(220, 100, 200, 240, 60, 60)},
          {frame, fakepages::FaceAt(220, 100, 200, 240, 60, 80)}};
}

}  // namespace

GalleryFaces::GalleryFaces(const std::filesystem::path& folder)
    : folder_(folder),
      real_(std::filesystem::is_regular_file(folder / kCameraPhoto) &&
            std::filesystem::is_directory(folder / kPeopleFolder)) {
  const CameraShots shots = real_ ? PhotoShots(folder / kCameraPhoto) : CannedShots();
  good_ = shots.good;
  near_ = shots.near;
}

zandrel::SharedBitmap GalleryFaces::Picture(Person person, int photo) const {
  if (!real_) {
    const std::size_t canned = static_cast<std::size_t>(photo - 1) % std::size(kCannedColours);
    return fakepages::SolidPicture(480, 640, kCannedColours[canned]);
  }
  const OwnedObject loaded = LoadColourPhoto(folder_ / kPeopleFolder / FolderOf(person) /
                                             (std::to_string(photo) + ".pgm"));
  return PictureOf(loaded.get());
}

}  // namespace uigallery

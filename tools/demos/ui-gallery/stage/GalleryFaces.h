// The faces the gallery's pages show. From a folder of the shared face
// photos they are real: people of the ORL set in the pictures the service
// keeps of an account's face profiles, and the astronaut in front of the
// camera, with the face record that the face detector and the service
// double's measures make of each frame, as in the logon demo. Without the
// photos they are canned: pictures of one colour, and the test doubles'
// drawn frame with made-up records.
#pragma once

#include <filesystem>

#include "controller/FaceCaptureControl.h"
#include "controller/ServicePictures.h"

namespace uigallery {

// What the camera sends the capture pages: a frame and its face record.
struct CameraShot {
  zandrel::SharedBitmap frame;
  zandrel::FaceDetectionData face;
};

class GalleryFaces {
 public:
  // The people whose pictures the pages show: the owner of the profiles
  // the manager lists, and a person registered in several accounts.
  enum class Person { kProfileOwner, kManyAccounts };

  // Real when `folder` holds astronaut.png and orl/, canned otherwise.
  // Throws std::runtime_error when a photo there cannot be used or the
  // frames do not come out green and red.
  explicit GalleryFaces(const std::filesystem::path& folder);

  bool Real() const { return real_; }
  // The person's photo number `photo` (from 1) as the service hands an
  // account's face picture.
  zandrel::SharedBitmap Picture(Person person, int photo) const;
  // The person at the camera as far away as the logon tool wants (drawn
  // green), and too near (red).
  const CameraShot& GoodDistance() const { return good_; }
  const CameraShot& TooNear() const { return near_; }

 private:
  std::filesystem::path folder_;
  bool real_;
  CameraShot good_;
  CameraShot near_;
};

}  // namespace uigallery

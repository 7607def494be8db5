#include "facecamera/FaceCamera.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "NImageFile.h"
#include "NImageFormat.h"
#include "libraryfaces/LibraryFaces.h"

namespace facecamera {

namespace {

// The scene shows the folder's photos in name order: one person, one file.
constexpr char kPhotoFile[] = "person.png";
// Written first under a name the scene passes over, then renamed, so that a
// camera starting meanwhile reads a whole photo or the one before.
constexpr char kPartialFile[] = "person.part";

}  // namespace

FaceCamera::FaceCamera(const std::filesystem::path& root, const std::string& name,
                       const CameraSetup& setup)
    : folder_(root / "devices" / "people" / name) {
  const std::filesystem::path cameras = root / "devices" / "cameras";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (!error) std::filesystem::create_directories(cameras, error);
  if (error) throw std::runtime_error("cannot make the folders of camera " + name);
  const Framing& framing = setup.framing;
  std::ofstream file(cameras / (name + ".camera"));
  file << "FriendlyName = " << setup.friendlyName << '\n'
       << "Formats = " << setup.format << ' ' << framing.width << 'x' << framing.height << '@'
       << framing.framesPerSecond << '\n'
       << "Scene = photos " << folder_.string() << '\n'
       << "Ground = wall\n"
       << "PhotoSize = " << framing.photoPercent << '\n'
       << "EmptyFrames = " << framing.emptyFrames << '\n'
       << "Motion = " << framing.sideways << ' ' << framing.upAndDown << '\n';
  if (setup.unplugAfter) file << "UnplugAfter = " << *setup.unplugAfter << '\n';
  if (!file.flush()) throw std::runtime_error("cannot write the file of camera " + name);
}

void FaceCamera::Present(const std::filesystem::path& photo) const {
  // Throws std::runtime_error for a photo it cannot read.
  const faceroad::OwnedObject image = faceroad::LoadGrayImage(photo.string());
  HNImageFormat png = nullptr;
  const std::filesystem::path partial = folder_ / kPartialFile;
  if (NFailed(NImageFormatGetPng(&png)) ||
      NFailed(NImageSaveToFileA(image.get(), partial.c_str(), png))) {
    throw std::runtime_error("cannot write " + partial.string());
  }
  std::error_code error;
  std::filesystem::rename(partial, folder_ / kPhotoFile, error);
  if (error) throw std::runtime_error("cannot put " + photo.string() + " before the camera");
}

}  // namespace facecamera

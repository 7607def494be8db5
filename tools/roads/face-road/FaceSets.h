// Identity-labelled face photographs: a folder per person, each holding
// that person's photographs (the ORL set, the cropped Extended Yale B set).
#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace faceroad {

struct FacePhoto {
  std::string path;
  int person;
  // 8-bit gray.
  cv::Mat pixels;
};

struct FaceSet {
  std::string name;
  std::vector<std::string> people;
  std::vector<FacePhoto> photos;
};

// Every image file of every subfolder of folder, people and photographs in
// name order; throws commandline::InputError when a file cannot be read or the
// folder holds no person.
FaceSet LoadFaceSet(const std::string& folder);

}  // namespace faceroad

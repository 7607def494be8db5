/*
 * Fills one temporary folder with the small pictures, text files and sets that the command line
 * tests pass to the tools. The constructor lays down the broken or empty inputs at once, while the
 * ring, face and cascade sets are built only when their method is called. Those methods return
 * paths inside the folder, so the paths belong with the object that made them. Pixels come from
 * formulas rather than stored pictures, and test texts reach the folder through the {tmp} marker
 * that Expand replaces.
 */
#include "tools/command-line/ToolInputs.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "cascade-trainer/ValidationSplit.h"
#include "tools/command-line/GrayPictures.h"

namespace toolstest {

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Grey value of concentric ridges around (cx, cy), one ridge every 9 pixels of distance. The sine
// keeps values between 28 and 228, so the cast cannot overflow; the centre itself gives 128.
std::uint8_t Rings(int x, int y, int cx, int cy) {
  const double r = std::hypot(x - cx, y - cy);
  return static_cast<std::uint8_t>(128 + 100 * std::sin(r * 2 * M_PI / 9));
}

// A name of the held-out share, which the evaluation reads.
std::string HeldOutName(const std::string& stem, int& counter) {
  // The counter moves past the name returned, so the next call with the same counter cannot return
  // that name again.
  for (;; ++counter) {
    const std::string name = stem + std::to_string(counter) + ".png";
    if (cascadetrain::IsValidationFile(name)) {
      ++counter;
      return name;
    }
  }
}

// One stage of one feature whose threshold no window reaches.
constexpr char kRefusingCascade[] = R"(<?xml version="1.0"?>
<opencv_storage>
<cascade>
  <stageType>BOOST</stageType>
  <featureType>HAAR</featureType>
  <height>24</height>
  <width>24</width>
  <stageParams><maxWeakCount>1</maxWeakCount></stageParams>
  <featureParams><maxCatCount>0</maxCatCount></featureParams>
  <stageNum>1</stageNum>
  <stages>
    <_>
      <maxWeakCount>1</maxWeakCount>
      <stageThreshold>10.</stageThreshold>
      <weakClassifiers>
        <_>
          <internalNodes>0 -1 0 0.5</internalNodes>
          <leafValues>-1. 1.</leafValues></_></weakClassifiers></_></stages>
  <features>
    <_>
      <rects>
        <_>0 0 12 24 -1.</_>
        <_>12 0 12 24 1.</_></rects></_></features></cascade>
</opencv_storage>
)";

}  // namespace

ToolInputs::ToolInputs() {
  const fs::path root = folder_.Folder();
  WriteText(root / "file.txt", "not a picture\n");
  WriteText(root / "empty.png", "");
  fs::create_directory(root / "empty");
  WriteGrayPng(Path("print.png"), 160, 160, [](int x, int y) { return Rings(x, y, 80, 80); });
  // A set whose one print is blank: no print gives a template.
  fs::create_directory(root / "blank");
  WriteGrayPng(Path("blank/001_1.png"), 160, 160, [](int, int) { return std::uint8_t{200}; });
}

std::string ToolInputs::Expand(const std::string& text) const {
  std::string expanded = text;
  const std::string marker = "{tmp}";
  // The search resumes where the path was inserted, so the loop ends only because the folder's
  // path does not itself contain the marker.
  for (std::size_t at = expanded.find(marker); at != std::string::npos; at = expanded.find(marker, at)) {
    expanded.replace(at, marker.size(), folder_.Folder().string());
  }
  return expanded;
}

std::string ToolInputs::RingPrints() const {
  const fs::path set = folder_.Folder() / "rings";
  fs::create_directories(set);
  // Both prints use the same ridges; the second centre lies 4 pixels further left and 10 lower,
  // like one finger laid down twice.
  WriteGrayPng((set / "001_1.png").string(), 240, 240, [](int x, int y) { return Rings(x, y, 120, 110); });
  WriteGrayPng((set / "001_2.png").string(), 240, 240, [](int x, int y) { return Rings(x, y, 116, 120); });
  return set.string();
}

std::string ToolInputs::FacePhotos() const {
  const fs::path set = folder_.Folder() / "faces";
  for (int person = 0; person < 2; ++person) {
    const fs::path folder = set / ("s" + std::to_string(person + 1));
    fs::create_directories(folder);
    for (int photo = 0; photo < 3; ++photo) {
      WriteGrayPng((folder / (std::to_string(photo + 1) + ".png")).string(), 46, 56, [&](int x, int y) {
        // The person sets the horizontal step and the photo the vertical one: person 1, photo 2 at
        // (10, 20) gives 10 * 3 + 20 * 9 = 210.
        return static_cast<std::uint8_t>((x * (person + 2) + y * (photo + 1) * 3) % 256);
      });
    }
  }
  return set.string();
}

ToolInputs::CascadeInputs ToolInputs::Cascades() const {
  const fs::path root = folder_.Folder() / "cascades";
  fs::create_directories(root / "negatives");
  // One counter serves faces and negatives, so no number is used twice across the two.
  int counter = 0;
  std::string list;
  for (int face = 0; face < 2; ++face) {
    const std::string name = HeldOutName("face-", counter);
    WriteGrayPng((root / name).string(), 96, 96, [](int x, int y) { return Rings(x, y, 48, 52); });
    // Left eye, right eye, nose, mouth corners: x values, then y values.
    list += name + " 30 66 48 34 62 36 36 56 72 72\n";
  }
  WriteText(root / "landmarks.txt", list);
  for (int photo = 0; photo < 2; ++photo) {
    WriteGrayPng((root / "negatives" / HeldOutName("neg-", counter)).string(), 200, 150,
                 [&](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * (photo + 3)) % 256); });
  }
  WriteText(root / "peer.xml", kRefusingCascade);
  return {(root / "landmarks.txt").string(), (root / "negatives").string(), (root / "peer.xml").string()};
}

}  // namespace toolstest

// Detection with the extractor's default settings on real photographs: MTFL
// face crops enlarged into a camera-sized scene, whose labelled eyes the
// default eyes of the found face box must meet, and a photo turned by
// quarter turns and mirrored, which the detector finds with the full roll
// range at the turned roll.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "NleFaceDetection.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "extractors/face/FaceTestSupport.h"
#include "facetest/FacePhotos.h"
#include "support/SharedData.h"

namespace {

using facetest::GrayPhoto;
using facetest::Point;

constexpr double kPi = 3.14159265358979323846;

// The eyes the extraction assumes in a face box: a quarter of the box either
// side of its centre and a quarter above, turned with the box's roll.
std::pair<Point, Point> DefaultEyes(const NleFace& face) {
  const double cx = face.X + face.Width / 2.0, cy = face.Y + face.Height / 2.0;
  const double a = face.Roll * kPi / 180, c = std::cos(a), s = std::sin(a);
  const auto turned = [&](double dx, double dy) {
    return Point{cx + dx * c - dy * s, cy + dx * s + dy * c};
  };
  return {turned(-face.Width / 4.0, -face.Height / 4.0),
          turned(face.Width / 4.0, -face.Height / 4.0)};
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The most confident face, if any.
bool DetectFace(HNLExtractor hExtractor, HNImage hImage, NleFace* face) {
  NBool detected = 0;
  EXPECT_EQ(NleDetectFace(hExtractor, hImage, &detected, face), N_OK);
  return detected != 0;
}

// The larger distance of two eyes from the labelled ones, in eye distances.
double EyeError(Point first, Point second, const Point (&labelled)[2]) {
  return std::max(Distance(first, labelled[0]), Distance(second, labelled[1])) /
         Distance(labelled[0], labelled[1]);
}

Point PointOf(const NleEye& eye) { return {double(eye.X), double(eye.Y)}; }

// MTFL crops of 80 x 80 pixels enlarged four times (eyes about 50 pixels
// apart) into a 640 x 480 scene. The detector's cascades find most faces
// with no false face beside them (measured: 36 of 40), and their boxes'
// default eyes and the located eyes lie within a quarter of the eye distance
// of the labels; a few faces are framed a little wider.
// Fewer than 80% would mean a fault of the face road rather than of its
// models.
TEST(FaceRoadDetection, FrontalFacesAreFoundAtTheirLabelledEyes) {
  constexpr int kFaces = 40, kEnlargement = 4, kLeft = 160, kTop = 80;
  SKIP_WITHOUT_SHARED_DATA("faces/mtfl/landmarks.txt");
  const auto faces = facetest::LoadMtflFaces(testsupport::SharedDataPath("faces/mtfl"), kFaces);
  ASSERT_EQ(faces.size(), std::size_t{kFaces});
  const auto extractor = facetest::MakeExtractor();
  int framed = 0, located = 0, alone = 0;
  for (const auto& face : faces) {
    const GrayPhoto scene = facetest::PlaceInScene(facetest::Enlarge(face.photo, kEnlargement),
                                                   640, 480, kLeft, kTop);
    const facetest::ImagePtr image(facetest::MakeImage(scene));
    Point labelled[2];
    for (int e = 0; e < 2; ++e) {
      const Point p = facetest::EnlargedPoint(face.eyes[e], kEnlargement);
      labelled[e] = {p.x + kLeft, p.y + kTop};
    }
    NInt count = 0;
    NleFace* all = nullptr;
    ASSERT_EQ(NleDetectFaces(extractor.get(), image.get(), &count, &all), N_OK);
    NFree(all);
    alone += count == 1;
    NleFace found{};
    if (!DetectFace(extractor.get(), image.get(), &found)) {
      std::printf("%s: no face\n", face.name.c_str());
      continue;
    }
    const auto [first, second] = DefaultEyes(found);
    const double boxError = EyeError(first, second, labelled);
    framed += boxError <= 0.25;
    NleDetectionDetails details{};
    ASSERT_EQ(NleDetectFacialFeatures(extractor.get(), image.get(), &found, &details), N_OK);
    const double eyeError =
        EyeError(PointOf(details.LeftEyeCenter), PointOf(details.RightEyeCenter), labelled);
    located += details.EyesAvailable && eyeError <= 0.25;
    if (boxError > 0.25 || eyeError > 0.25) {
      std::printf("%s: default eyes %.2f, located eyes %.2f eye distances away\n",
                  face.name.c_str(), boxError, eyeError);
    }
  }
  std::printf("of %d faces, %d found alone, %d framed and %d located within a quarter of the "
              "eye distance\n", kFaces, alone, framed, located);
  EXPECT_GE(alone, kFaces * 8 / 10);
  EXPECT_GE(framed, kFaces * 8 / 10);
  EXPECT_GE(located, kFaces * 8 / 10);
}

// A point of a width x height image after the turn or mirror of
// NImageRotateFlip.
Point Turned(Point p, NUInt rotateFlip, double width, double height) {
  switch (rotateFlip) {
    case 1: return {height - 1 - p.y, p.x};
    case 2: return {width - 1 - p.x, height - 1 - p.y};
    case 3: return {p.y, width - 1 - p.x};
    case N_ROTATE_FLIP_MIRROR_HORIZONTALLY: return {width - 1 - p.x, p.y};
    default: return p;
  }
}

TEST(FaceRoadDetection, TurnedAndMirroredFacesAreFoundAtTheirRoll) {
  SKIP_WITHOUT_SHARED_DATA("faces/astronaut.png");
  const GrayPhoto photo = facetest::LoadGrayPhoto(testsupport::SharedDataPath("faces/astronaut.png"));
  ASSERT_FALSE(photo.pixels.empty());
  const auto extractor = facetest::MakeExtractor();
  const facetest::ImagePtr upright(facetest::MakeImage(photo));
  NleFace reference{};
  ASSERT_TRUE(DetectFace(extractor.get(), upright.get(), &reference));
  const Point centre{reference.X + reference.Width / 2.0, reference.Y + reference.Height / 2.0};

  ASSERT_EQ(facetest::SetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 180),
            N_OK);
  const struct {
    NUInt rotateFlip;
    int roll;
  } cases[] = {{0, 0}, {1, 90}, {2, 180}, {3, -90}, {N_ROTATE_FLIP_MIRROR_HORIZONTALLY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotateFlip);
    HNImage hTurned = nullptr;
    ASSERT_EQ(NImageRotateFlip(upright.get(), c.rotateFlip, &hTurned), N_OK);
    const facetest::ImagePtr turned(hTurned);
    NleFace found{};
    ASSERT_TRUE(DetectFace(extractor.get(), turned.get(), &found));
    const int difference = std::abs(found.Roll - c.roll) % 360;
    EXPECT_LE(std::min(difference, 360 - difference), 20) << found.Roll;
    const Point expected = Turned(centre, c.rotateFlip, photo.width, photo.height);
    const Point foundCentre{found.X + found.Width / 2.0, found.Y + found.Height / 2.0};
    EXPECT_LE(Distance(foundCentre, expected), reference.Width / 4.0);
  }
}

}  // namespace

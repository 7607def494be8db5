/*
 * Takes a face photo to a stored template and compares stored templates, on one extractor and one
 * matcher that each LibraryFaces object owns and sets up in its constructor. Extract loads the
 * gray image and hands it to ExtractImage, which finds the face and eyes, or takes the given eyes,
 * and passes the details to Code. Templates travel between calls as bytes: Generalize loads them
 * back into objects, while Identify gives the bytes to the matcher directly. Failed calls end in
 * exceptions through Check; a face or eyes not found is an ordinary status.
 */
#include "libraryfaces/LibraryFaces.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NLExtractor.h"
#include "NLTemplate.h"
#include "NParameters.h"
#include "NPixelFormat.h"
#include "NleExtraction.h"
#include "NleFaceDetection.h"
#include "NleTemplates.h"
#include "NlsMatcher.h"
#include "libraryfaces/PgmFile.h"

namespace faceroad {

namespace {

// A result of -12 from NleCreate throws "NleCreate failed with -12". Handles are wrapped in
// OwnedObject so that such a throw still frees them.
void Check(NResult result, const char* call) {
  if (NFailed(result)) {
    throw std::runtime_error(std::string(call) + " failed with " + std::to_string(result));
  }
}

// Starts running when it is constructed, and each lap starts the next, so consecutive stages are
// timed without gaps. The steady clock keeps changes of the system time out of the figures.
class Stopwatch {
 public:
  // Milliseconds since the last lap (or the start).
  double Lap() {
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    return elapsed;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

OwnedObject LoadTemplate(const StoredTemplate& stored) {
  HNLTemplate hTemplate = nullptr;
  Check(NLTemplateCreateFromMemory(stored.data(), stored.size(), 0, nullptr, &hTemplate),
        "NLTemplateCreateFromMemory");
  return OwnedObject(hTemplate);
}

}  // namespace

OwnedObject LoadGrayImage(const std::string& path) {
  HNImage hSource = nullptr;
  HNImage hGray = nullptr;
  // A failure here is not yet an error: the PGM reader gets its turn if the name ends in ".pgm",
  // and only other files are refused.
  if (NSucceeded(NImageCreateFromFileA(path.c_str(), nullptr, &hSource))) {
    const OwnedObject source(hSource);
    Check(NImageCreateFromImage(NPF_GRAY8, 0, source.get(), &hGray), "NImageCreateFromImage");
  } else if (std::filesystem::path(path).extension() == ".pgm") {
    const GrayPixels pgm = ReadPgmFile(path);
    // The stride equals the width because GrayPixels rows have no padding.
    Check(NImageCreateFromData(NPF_GRAY8, pgm.width, pgm.height, 0, 0, 0, pgm.width,
                               pgm.pixels.data(), &hGray),
          "NImageCreateFromData");
  } else {
    throw std::runtime_error("the image library cannot read " + path);
  }
  return OwnedObject(hGray);
}

GrayPixels LoadGrayPixels(const std::string& path) {
  const OwnedObject image = LoadGrayImage(path);
  NUInt width = 0, height = 0, stride = 0;
  void* first = nullptr;
  NImageGetWidth(image.get(), &width);
  NImageGetHeight(image.get(), &height);
  NImageGetStride(image.get(), &stride);
  NImageGetPixels(image.get(), &first);
  GrayPixels photo{width, height, std::vector<std::uint8_t>(std::size_t{width} * height)};
  for (NUInt y = 0; y < height; ++y) {
    // Rows are copied one by one because the image's stride may exceed its width: with width 5 and
    // stride 8, row 2 is read from byte 16 and written at byte 10.
    std::copy_n(static_cast<const std::uint8_t*>(first) + std::size_t{y} * stride, width,
                photo.pixels.begin() + std::size_t{y} * width);
  }
  return photo;
}

StoredTemplate SaveTemplate(HNObject hTemplate) {
  NSizeType size = 0;
  // The first call has no buffer and only asks for the size; the second fills a buffer of that
  // size.
  Check(NLTemplateSaveToMemory(hTemplate, nullptr, 0, 0, &size), "NLTemplateSaveToMemory");
  StoredTemplate stored(size);
  Check(NLTemplateSaveToMemory(hTemplate, stored.data(), stored.size(), 0, &size),
        "NLTemplateSaveToMemory");
  // Cut to the size the second call reported, so no unused tail is stored.
  stored.resize(size);
  return stored;
}

LibraryFaces::LibraryFaces(const LibrarySettings& settings) : settings_(settings) {
  HNLExtractor hExtractor = nullptr;
  Check(NleCreate(&hExtractor), "NleCreate");
  // Owned at once: if a later Check in this constructor throws, the member's destructor still
  // frees the extractor.
  extractor_.reset(hExtractor);
  if (settings.minIod > 0) {
    Check(NObjectSetParameterW(hExtractor, NLE_PARAMETER_MIN_IOD, &settings.minIod),
          "setting MinIod");
  }
  // The setter reads the value through an address, so the bool is first converted to an NBool of
  // its own.
  const NBool checkFaceQuality = settings.checkFaceQuality;
  Check(NObjectSetParameterW(hExtractor, NLE_PARAMETER_CHECK_FACE_QUALITY, &checkFaceQuality),
        "setting CheckFaceQuality");
  const NBool useLocatedEyes = settings.useLocatedEyes;
  Check(NObjectSetParameterW(hExtractor, NLE_PARAMETER_USE_DETECTED_EYES, &useLocatedEyes),
        "setting UseDetectedEyes");

  HNlsMatcher hMatcher = nullptr;
  Check(NlsmCreate(&hMatcher), "NlsmCreate");
  matcher_.reset(hMatcher);
  if (settings.keepEveryScore) {
    const double keepEveryScore = 0;
    Check(NObjectSetParameterW(hMatcher, NLSM_PARAMETER_MATCHING_THRESHOLD, &keepEveryScore),
          "setting MatchingThreshold");
  }
}

Extraction LibraryFaces::Extract(const std::string& photoPath) const {
  Stopwatch stopwatch;
  const OwnedObject image = LoadGrayImage(photoPath);
  const double load = stopwatch.Lap();
  Extraction extraction = ExtractImage(image.get());
  // ExtractImage starts from fresh times, so the load time can only be entered after it returns.
  extraction.times.load = load;
  return extraction;
}

Extraction LibraryFaces::ExtractImage(HNObject hGrayImage) const {
  NleDetectionDetails details{};
  StageTimes times;
  Stopwatch stopwatch;
  if (settings_.givenEyes) {
    const EyePair& eyes = *settings_.givenEyes;
    details.EyesAvailable = 1;
    // The casts drop fractions: an eye at 120.7 is passed as 120.
    details.LeftEyeCenter = {static_cast<NInt>(eyes.leftX), static_cast<NInt>(eyes.leftY), 100};
    details.RightEyeCenter = {static_cast<NInt>(eyes.rightX), static_cast<NInt>(eyes.rightY), 100};
  } else {
    Check(NleDetectFace(Extractor(), hGrayImage, &details.FaceAvailable, &details.Face),
          "NleDetectFace");
    times.detection = stopwatch.Lap();
    // The stages that ran keep their times; the stored template stays empty and the coding time 0.
    if (!details.FaceAvailable) return {nleesFaceNotDetected, details, {}, times};
    // Copied because details is also the output of the next call, which would otherwise read its
    // face from the record it is filling.
    const NleFace face = details.Face;
    Check(NleDetectFacialFeatures(Extractor(), hGrayImage, &face, &details),
          "NleDetectFacialFeatures");
    times.eyes = stopwatch.Lap();
    if (!details.EyesAvailable) return {nleesEyesNotDetected, details, {}, times};
  }
  Extraction extraction = Code(hGrayImage, details);
  // Code fills in only the coding time; the two earlier stages are added here and stay 0 when the
  // eyes were given.
  extraction.times.detection = times.detection;
  extraction.times.eyes = times.eyes;
  return extraction;
}

NleExtractionStatus LibraryFaces::Locate(HNObject hGrayImage, NleDetectionDetails& details) const {
  // Cleared first, so a record reused from frame to frame carries no face or eyes over from the
  // last one.
  details = {};
  Check(NleDetectFace(Extractor(), hGrayImage, &details.FaceAvailable, &details.Face),
        "NleDetectFace");
  if (!details.FaceAvailable) return nleesFaceNotDetected;
  const NleFace face = details.Face;
  Check(NleDetectFacialFeatures(Extractor(), hGrayImage, &face, &details),
        "NleDetectFacialFeatures");
  return details.EyesAvailable ? nleesNone : nleesEyesNotDetected;
}

Extraction LibraryFaces::Code(HNObject hGrayImage, const NleDetectionDetails& details) const {
  Extraction extraction;
  extraction.details = details;
  Stopwatch stopwatch;
  HNLTemplate hTemplate = nullptr;
  // The call gets the copy inside the extraction, so the caller's details stay untouched and
  // whatever the call writes there is returned.
  Check(NleExtractUsingDetails(Extractor(), hGrayImage, &extraction.details, &extraction.status,
                               &hTemplate),
        "NleExtractUsingDetails");
  const OwnedObject coded(hTemplate);
  // No template is not an exception: stored stays empty and status tells the outcome.
  if (coded) extraction.stored = SaveTemplate(coded.get());
  extraction.times.coding = stopwatch.Lap();
  return extraction;
}

double LibraryFaces::MatchingThreshold() const {
  double threshold = 0;
  Check(NObjectGetParameterW(matcher_.get(), NLSM_PARAMETER_MATCHING_THRESHOLD, &threshold),
        "reading MatchingThreshold");
  return threshold;
}

StoredTemplate LibraryFaces::Generalize(const std::vector<StoredTemplate>& templates) const {
  if (templates.empty()) return {};
  // The objects are owned here, while handles holds the same pointers in the plain array the call
  // needs. Growth of the vector moves the owners but not the objects, so the handles stay valid.
  std::vector<OwnedObject> loaded;
  std::vector<HNLTemplate> handles;
  for (const StoredTemplate& stored : templates) {
    loaded.push_back(LoadTemplate(stored));
    handles.push_back(loaded.back().get());
  }
  HNLTemplate hGeneral = nullptr;
  Check(NleGeneralize(Extractor(), static_cast<NInt>(handles.size()), handles.data(), &hGeneral),
        "NleGeneralize");
  const OwnedObject general(hGeneral);
  return SaveTemplate(general.get());
}

std::vector<double> LibraryFaces::Identify(const StoredTemplate& probe,
                                           const std::vector<StoredTemplate>& gallery) const {
  // The probe is set once and stays in the matcher until NlsmIdentifyEnd, so each gallery template
  // needs one call. Although this method is const, it changes the state of the shared matcher.
  Check(NlsmIdentifyStart(matcher_.get(), probe.data(), probe.size(), nullptr),
        "NlsmIdentifyStart");
  std::vector<double> scores;
  scores.reserve(gallery.size());
  for (const StoredTemplate& stored : gallery) {
    // An empty entry skips the matcher but still gets its -1, so scores[i] belongs to gallery[i].
    double score = -1;
    if (!stored.empty()) {
      const NResult result =
          NlsmIdentifyNext(matcher_.get(), stored.data(), stored.size(), nullptr, &score);
      if (NFailed(result)) {
        // The identification is ended before Check throws, or the matcher, which outlives this
        // call, would be left in the middle of it.
        NlsmIdentifyEnd(matcher_.get());
        Check(result, "NlsmIdentifyNext");
      }
    }
    scores.push_back(score);
  }
  Check(NlsmIdentifyEnd(matcher_.get()), "NlsmIdentifyEnd");
  return scores;
}

}  // namespace faceroad

// The library's face road as a user of the toolkit runs it, free of any peer
// library so that the measurement tool, the integration tests and the
// service double's face mode share it: a photo file is read by the image
// library and converted to 8-bit gray (or the caller's 8-bit gray image is
// taken as it is);
// the face, then its eyes are found and the face coded into a template
// (the three calls NleExtract makes, timed one by one); a person's templates
// are generalised into one; every template leaves as its stored form, and
// the face template matcher identifies a stored probe over stored gallery
// templates.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NObject.h"
#include "NleFaceRecords.h"
#include "libraryfaces/PgmFile.h"

namespace faceroad {

struct ObjectFree {
  void operator()(HNObject hObject) const { NObjectFree(hObject); }
};
using OwnedObject = std::unique_ptr<NObject, ObjectFree>;

using StoredTemplate = std::vector<std::uint8_t>;

// Eye centres in image pixels, the one nearer the image's left edge first.
struct EyePair {
  double leftX, leftY, rightX, rightY;
};

struct LibrarySettings {
  // The smallest inter-eye distance the detector looks for; 0 keeps the
  // extractor's default.
  std::int32_t minIod = 0;
  // Refuse faces below the extractor's quality threshold (its default);
  // small photos enlarged to the coding size fail its sharpness measure.
  bool checkFaceQuality = true;
  // Code the face at the eyes that eye location found instead of at the
  // eyes that the extractor places in the detected box.
  bool useLocatedEyes = false;
  // Eyes known beforehand (an aligned set): detection and eye location are
  // skipped and the face is coded at these eyes.
  std::optional<EyePair> givenEyes;
  // Keep every score (the matcher's threshold at 0), as a measurement
  // needs; off, the matcher keeps its default threshold and scores 0
  // below it, as a logon service decides.
  bool keepEveryScore = true;
};

// Milliseconds per step of one photo.
struct StageTimes {
  double load = 0;
  double detection = 0;
  double eyes = 0;
  double coding = 0;
};

struct Extraction {
  NleExtractionStatus status = nleesNone;
  NleDetectionDetails details{};
  // Empty unless status is nleesTemplateCreated.
  StoredTemplate stored;
  StageTimes times;
};

// A library call that failed throws std::runtime_error naming the call.
class LibraryFaces {
 public:
  explicit LibraryFaces(const LibrarySettings& settings);

  Extraction Extract(const std::string& photoPath) const;
  // The same for an 8-bit gray image the caller holds (no load time).
  Extraction ExtractImage(HNObject hGrayImage) const;

  // Detection and eye location alone: the status is nleesNone when both
  // were found, nleesFaceNotDetected or nleesEyesNotDetected otherwise.
  // Allocates nothing of its own, so a camera loop can run it per frame.
  NleExtractionStatus Locate(HNObject hGrayImage, NleDetectionDetails& details) const;
  // Coding at details that Locate (or a caller) filled.
  Extraction Code(HNObject hGrayImage, const NleDetectionDetails& details) const;

  // One template of a person from their enrolment templates (NleGeneralize);
  // empty when none is given.
  StoredTemplate Generalize(const std::vector<StoredTemplate>& templates) const;

  // The score of the probe against each gallery template in order, from 0
  // to 1 (every score is kept unless the settings say otherwise, when a
  // score below the matcher's threshold is 0); -1 for an empty gallery
  // entry, a person who failed to enrol.
  std::vector<double> Identify(const StoredTemplate& probe,
                               const std::vector<StoredTemplate>& gallery) const;

  HNObject Extractor() const { return extractor_.get(); }
  // The matcher's threshold, 0 when every score is kept.
  double MatchingThreshold() const;

 private:
  LibrarySettings settings_;
  OwnedObject extractor_;
  OwnedObject matcher_;
};

// The photo as an 8-bit gray image: read by the image library, or for a
// ".pgm" file, which the library has no codec for, by the tools' PGM reader.
OwnedObject LoadGrayImage(const std::string& path);

// The same photo's pixels, rows top to bottom without padding.
GrayPixels LoadGrayPixels(const std::string& path);

// The stored form of a template object.
StoredTemplate SaveTemplate(HNObject hTemplate);

}  // namespace faceroad

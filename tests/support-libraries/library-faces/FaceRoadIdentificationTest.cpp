// The library's face road end to end on identity-labelled faces: each
// person enrolled from a few photo files into one generalised template,
// every other photo identified over the stored gallery. The floors are the
// measured figures of these samples less about two probes: a step that
// loses faces, places them unsteadily or codes them into less telling bits
// falls through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "libraryfaces/LibraryFaces.h"
#include "NLTemplate.h"
#include "NleExtraction.h"
#include "roadfigures/ErrorRates.h"
#include "support/SharedData.h"
#include "support/TempDirectory.h"

namespace faceroad {
namespace {

struct Person {
  std::vector<std::string> enrolment;
  std::vector<std::string> probes;
};

// The first 12 ORL people: photos 1 to 3 enrolled, 4 to 6 probes. The faces
// fill their 92 x 112 frames.
std::vector<Person> OrlSample() {
  std::vector<Person> people(12);
  for (std::size_t p = 0; p < people.size(); ++p) {
    const std::string folder =
        testsupport::SharedDataPath("faces/orl/s" + std::to_string(p + 1)).string() + "/";
    for (int photo = 1; photo <= 6; ++photo) {
      (photo <= 3 ? people[p].enrolment : people[p].probes)
          .push_back(folder + std::to_string(photo) + ".pgm");
    }
  }
  return people;
}

// The lighting set: 8 people enrolled under frontal light and light from
// 25 degrees to either side, probed under light from above and from up to
// 50 degrees to the side.
constexpr const char* kYaleEnrolment[] = {"A+000E+00", "A-025E+00", "A+025E+00"};
constexpr const char* kYaleProbes[] = {"A+000E+20", "A-035E+15", "A+035E+15", "A-050E+00",
                                       "A+050E+00"};
constexpr int kYalePeople = 8;
// Where the set's makers aligned the eyes of its 168 x 192 crops.
constexpr EyePair kYaleEyes{36, 48, 130, 48};

std::string YaleMember(int person, const char* lighting) {
  char name[64];
  std::snprintf(name, sizeof name, "croppedyale/yaleB%02d/yaleB%02d_P00%s.png", person, person,
                lighting);
  return name;
}

// Takes the sample's photos out of the archive into folder.
std::vector<Person> UnpackYaleSample(const std::filesystem::path& folder) {
  std::string command = "tar -xf '" +
                        testsupport::SharedDataPath("faces/croppedyale.tar").string() + "' -C '" +
                        folder.string() + "'";
  std::vector<Person> people(kYalePeople);
  for (int p = 0; p < kYalePeople; ++p) {
    for (const char* lighting : kYaleEnrolment) {
      people[p].enrolment.push_back((folder / YaleMember(p + 1, lighting)).string());
      command += " " + YaleMember(p + 1, lighting);
    }
    for (const char* lighting : kYaleProbes) {
      people[p].probes.push_back((folder / YaleMember(p + 1, lighting)).string());
      command += " " + YaleMember(p + 1, lighting);
    }
  }
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return people;
}

struct Figures {
  // Probes whose best-scoring person is their own, lost probes counted as
  // misses.
  double rankOne = 0;
  // Genuine comparisons accepted at the threshold that lets 1% of the
  // impostor comparisons through, lost probes counted as rejects.
  double verifiedAtFalseAccept1 = 0;
};

Figures Identify(const LibraryFaces& faces, const std::vector<Person>& people) {
  std::vector<StoredTemplate> gallery;
  for (const Person& person : people) {
    std::vector<StoredTemplate> templates;
    for (const std::string& photo : person.enrolment) {
      Extraction extraction = faces.Extract(photo);
      if (!extraction.stored.empty()) templates.push_back(std::move(extraction.stored));
    }
    gallery.push_back(faces.Generalize(templates));
  }
  std::vector<double> genuine;
  std::vector<double> impostor;
  std::size_t probes = 0;
  std::size_t rankOne = 0;
  for (std::size_t p = 0; p < people.size(); ++p) {
    for (const std::string& photo : people[p].probes) {
      ++probes;
      const Extraction extraction = faces.Extract(photo);
      if (extraction.stored.empty()) {
        genuine.push_back(-1);
        continue;
      }
      const std::vector<double> scores = faces.Identify(extraction.stored, gallery);
      for (std::size_t g = 0; g < scores.size(); ++g) {
        (g == p ? genuine : impostor).push_back(scores[g]);
      }
      rankOne += std::max_element(scores.begin(), scores.end()) - scores.begin() ==
                 static_cast<std::ptrdiff_t>(p);
    }
  }
  return {static_cast<double>(rankOne) / probes,
          1 - roadfigures::MeasureErrorRates(genuine, impostor).fnmrAt1};
}

class FaceRoadIdentification : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA("faces/orl");
    SKIP_WITHOUT_SHARED_DATA("faces/croppedyale.tar");
  }
};

TEST_F(FaceRoadIdentification, EnrolledPeopleAreFoundAndTold) {
  const testsupport::TempDirectory folder;
  const std::vector<Person> orl = OrlSample();
  const std::vector<Person> yale = UnpackYaleSample(folder.Folder());
  LibrarySettings orlSettings;
  // The ORL photos are small: enlarged to the coding size they fail the
  // default sharpness threshold, which leaves too few to measure.
  orlSettings.checkFaceQuality = false;
  orlSettings.useLocatedEyes = true;
  LibrarySettings labelled;
  // The crops end a little beside the eyes: coded at them, the face fills a
  // strip at either side with black, which the quality check refuses.
  labelled.checkFaceQuality = false;
  labelled.givenEyes = kYaleEyes;
  const struct {
    const char* name;
    const std::vector<Person>& people;
    LibrarySettings settings;
    double rankOne;
    double verifiedAtFalseAccept1;
  } cases[] = {
      // Every step: detection, eye location, coding at the located eyes.
      // Measured: 31 of 36 found, 0.778 verified.
      {"ORL, located eyes", orl, orlSettings, 0.8, 0.72},
      // As a user runs it: the quality check, coding at the eyes placed in
      // the detected box. Measured: 32 of 40 found, 0.775 verified.
      {"Yale B, defaults", yale, {}, 0.75, 0.72},
      // Coding and matching alone, at the labelled eyes. Measured: all.
      {"Yale B, labelled eyes", yale, labelled, 0.97, 0.97},
  };
  for (const auto& c : cases) {
    const Figures figures = Identify(LibraryFaces(c.settings), c.people);
    std::printf("%s: rank-1 %.3f, verified at 1%% false accepts %.3f\n", c.name, figures.rankOne,
                figures.verifiedAtFalseAccept1);
    EXPECT_GE(figures.rankOne, c.rankOne) << c.name;
    EXPECT_GE(figures.verifiedAtFalseAccept1, c.verifiedAtFalseAccept1) << c.name;
  }
}

// The road times NleExtract's three calls one by one; the template must be
// the one NleExtract makes, and its stored form must load back unchanged.
TEST_F(FaceRoadIdentification, TheTimedStepsMakeNleExtractsTemplate) {
  LibrarySettings settings;
  settings.checkFaceQuality = false;
  const LibraryFaces faces(settings);
  const std::vector<Person> orl = OrlSample();
  for (const std::string& photo : orl[0].enrolment) {
    SCOPED_TRACE(photo);
    const Extraction staged = faces.Extract(photo);
    ASSERT_EQ(staged.status, nleesTemplateCreated);
    const OwnedObject image = LoadGrayImage(photo);
    NleDetectionDetails details{};
    NleExtractionStatus status = nleesNone;
    HNLTemplate hTemplate = nullptr;
    ASSERT_EQ(NleExtract(faces.Extractor(), image.get(), &details, &status, &hTemplate), N_OK);
    const OwnedObject whole(hTemplate);
    ASSERT_EQ(status, nleesTemplateCreated);
    EXPECT_EQ(SaveTemplate(whole.get()), staged.stored);

    HNLTemplate hLoaded = nullptr;
    ASSERT_EQ(NLTemplateCreateFromMemory(staged.stored.data(), staged.stored.size(), 0, nullptr,
                                         &hLoaded),
              N_OK);
    const OwnedObject loaded(hLoaded);
    EXPECT_EQ(SaveTemplate(loaded.get()), staged.stored);
  }
}

}  // namespace
}  // namespace faceroad

// Records of real faces: two photographs of one person must agree in more
// of their bits than photographs of two people. The faces are crops of the
// shared data's lighting set (one upright pose per person, eyes aligned by
// the set's makers) under frontal light and light from 25 degrees to either
// side and 20 degrees above, so that a match has to see past the shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extractors/face/ExtractionCoreSupport.h"
#include "extractors/face/EyeTestSupport.h"
#include "support/SharedData.h"
#include "support/TempDirectory.h"

namespace {

constexpr int kPeople = 12;
const char* const kLightings[] = {"P00A+000E+00", "P00A+025E+00", "P00A-025E+00", "P00A+000E+20"};
// Where the set puts the eyes of its 168 x 192 crops.
const NleDetectionDetails kAlignedEyes = facetest::EyesOnly(36, 48, 130, 48);

std::string Member(int person, const char* lighting) {
  char name[64];
  std::snprintf(name, sizeof name, "croppedyale/yaleB%02d/yaleB%02d_%s.png", person, person,
                lighting);
  return name;
}

// The share of equal bits of two records, subrecord by subrecord.
double EqualBitShare(const nle::test::Subrecords& a, const nle::test::Subrecords& b) {
  std::size_t equal = 0;
  std::size_t bits = 0;
  for (std::size_t s = 0; s < a.size(); ++s) {
    for (std::size_t i = 0; i < a[s].size(); ++i) {
      equal += 8 - std::popcount(static_cast<unsigned>(a[s][i] ^ b[s][i]));
    }
    bits += 8 * a[s].size();
  }
  return static_cast<double>(equal) / bits;
}

struct Spread {
  double mean = 0;
  double deviation = 0;
  double low = 1;
  double high = 0;
};

Spread SpreadOf(const std::vector<double>& scores) {
  Spread s;
  for (const double v : scores) {
    s.mean += v;
    s.low = std::min(s.low, v);
    s.high = std::max(s.high, v);
  }
  s.mean /= scores.size();
  for (const double v : scores) s.deviation += (v - s.mean) * (v - s.mean);
  s.deviation = std::sqrt(s.deviation / scores.size());
  return s;
}

// One line per 0.01 of share: the counts of both kinds of pair.
void PrintDistributions(const std::vector<double>& genuine, const std::vector<double>& impostor) {
  const auto bin = [](double v) { return static_cast<int>(v * 100); };
  const int first = bin(std::min(*std::min_element(genuine.begin(), genuine.end()),
                                 *std::min_element(impostor.begin(), impostor.end())));
  const int last = bin(std::max(*std::max_element(genuine.begin(), genuine.end()),
                                *std::max_element(impostor.begin(), impostor.end())));
  std::printf("share of equal bits   genuine  impostor\n");
  for (int b = first; b <= last; ++b) {
    const auto in = [&](double v) { return bin(v) == b; };
    std::printf("  %.2f .. %.2f       %7td  %8td\n", b / 100.0, (b + 1) / 100.0,
                std::count_if(genuine.begin(), genuine.end(), in),
                std::count_if(impostor.begin(), impostor.end(), in));
  }
}

TEST(FaceIdentity, SamePersonAgreesInClearlyMoreBitsThanTwoPeople) {
  SKIP_WITHOUT_SHARED_DATA("faces/croppedyale.tar");
  const testsupport::TempDirectory folder;
  std::string command = "tar -xf '" +
                        testsupport::SharedDataPath("faces/croppedyale.tar").string() + "' -C '" +
                        folder.Folder().string() + "'";
  for (int person = 1; person <= kPeople; ++person) {
    for (const char* lighting : kLightings) command += " " + Member(person, lighting);
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  facetest::ExtractSetup setup;
  setup.params.UseDetectedEyes = 1;
  // The crops end a little beside the eyes: the warp fills a strip at either
  // side with 0, which the quality check counts as a flat area.
  setup.params.CheckFaceQuality = 0;
  struct Face {
    int person;
    nle::test::Subrecords subrecords;
  };
  std::vector<Face> faces;
  for (int person = 1; person <= kPeople; ++person) {
    for (const char* lighting : kLightings) {
      // An absolute path is taken as it stands.
      const facetest::ImagePtr image =
          facetest::LoadGrayImage(folder.Path(Member(person, lighting)));
      ASSERT_NE(image, nullptr) << Member(person, lighting);
      const auto e = facetest::Extract(setup.params, image.get(), kAlignedEyes);
      ASSERT_EQ(e.result, N_OK);
      ASSERT_EQ(e.status, nleesTemplateCreated) << Member(person, lighting);
      faces.push_back({person, e.subrecords});
    }
  }

  std::vector<double> genuine;
  std::vector<double> impostor;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      const double share = EqualBitShare(faces[i].subrecords, faces[j].subrecords);
      (faces[i].person == faces[j].person ? genuine : impostor).push_back(share);
    }
  }
  PrintDistributions(genuine, impostor);
  const Spread g = SpreadOf(genuine);
  const Spread im = SpreadOf(impostor);
  std::printf("genuine  %zu pairs: mean %.4f, deviation %.4f, %.4f .. %.4f\n", genuine.size(),
              g.mean, g.deviation, g.low, g.high);
  std::printf("impostor %zu pairs: mean %.4f, deviation %.4f, %.4f .. %.4f\n", impostor.size(),
              im.mean, im.deviation, im.low, im.high);
  const double separation =
      (g.mean - im.mean) / std::sqrt((g.deviation * g.deviation + im.deviation * im.deviation) / 2);
  std::printf("separation (difference of means over the pooled deviation): %.2f\n", separation);
  // Unrelated codes agree in about half their bits. Every pair of one person
  // must agree in more than any pair of two people, and on average by a
  // clear margin.
  EXPECT_GT(g.low, im.high);
  EXPECT_GE(g.mean - im.mean, 0.08);
  EXPECT_GE(separation, 3.0);
}

}  // namespace

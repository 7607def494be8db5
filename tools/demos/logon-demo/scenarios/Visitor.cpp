#include "scenarios/Visitor.h"

#include <string>

namespace logondemo {

namespace {

// A photo of the ORL set whose person nobody enrolled, and who scores
// below the matcher's threshold against all five (s9 did not: 0.632
// against dave).
constexpr char kStrangersPhoto[] = "orl/s10/6.pgm";

}  // namespace

void SitDown(const Stage& stage, const Person* lockedOwner, const Person* visitor) {
  if (lockedOwner != nullptr) {
    stage.service.Command(std::string("locked ") + lockedOwner->sid);
  }
  if (stage.recognition == Recognition::kFaces) {
    stage.service.Command(std::string("present ") +
                          (visitor ? std::string(visitor->orlFolder) + "/6.pgm" : kStrangersPhoto));
  } else {
    const std::string profile = visitor ? " " + std::to_string(visitor->profileId) : "";
    stage.service.Command("identify" + profile);
    stage.service.Command("verify" + profile);
  }
}

}  // namespace logondemo

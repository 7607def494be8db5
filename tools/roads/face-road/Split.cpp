#include "Split.h"

#include <random>

namespace faceroad {

Split SplitByPerson(const FaceSet& set, std::size_t enrolCount, std::uint64_t seed) {
  std::vector<std::vector<const FacePhoto*>> byPerson(set.people.size());
  for (const FacePhoto& photo : set.photos) byPerson[photo.person].push_back(&photo);
  // The raw engine with the shuffle written out, so that every standard
  // library draws the same split.
  std::mt19937_64 engine(seed);
  Split split;
  for (std::vector<const FacePhoto*>& photos : byPerson) {
    for (std::size_t i = photos.size(); i > 1; --i) std::swap(photos[i - 1], photos[engine() % i]);
    const std::size_t enrolled = std::min(enrolCount, photos.size());
    split.gallery.emplace_back(photos.begin(), photos.begin() + enrolled);
    split.probes.insert(split.probes.end(), photos.begin() + enrolled, photos.end());
  }
  return split;
}

}  // namespace faceroad

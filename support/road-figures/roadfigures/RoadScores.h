// A road's similarity scores on one set: its genuine and its impostor
// comparisons, under the road's name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace roadfigures {

// Comparisons that gave no score because a side had no template: counted
// apart from the scores, so that they stay out of score statistics and
// pictures, and rejected at every threshold.
struct Unscored {
  std::size_t genuine = 0;
  std::size_t impostor = 0;
};

struct RoadScores {
  std::string name;
  std::vector<double> genuine;
  std::vector<double> impostor;
  Unscored unscored;
};

}  // namespace roadfigures

// A road's similarity scores on one set: its genuine and its impostor
// comparisons, under the road's name.
#pragma once

#include <string>
#include <vector>

namespace roadfigures {

struct RoadScores {
  std::string name;
  std::vector<double> genuine;
  std::vector<double> impostor;
};

}  // namespace roadfigures

// The ROC curves and score distributions of the roads measured on one set,
// written as data files and a gnuplot script that draws them into a PNG:
//   gnuplot roc-SET.gp   (writes roc-SET.png)
#pragma once

#include <string>
#include <vector>

#include "roadfigures/RoadScores.h"

namespace faceroad {

// Returns the script's path; throws std::runtime_error when a file cannot be
// written.
std::string WritePlot(const std::string& folder, const std::string& set,
                      const std::vector<roadfigures::RoadScores>& roads);

}  // namespace faceroad

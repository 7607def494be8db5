// A road's pictures for a person to look at: the ROC of the roads measured
// on one set in one chart (false non-match rate against false match rate, both on log axes,
// so that the rare errors of a good road stay visible), and for each road
// its genuine and impostor score histograms with the threshold at FMR 1 %.
#pragma once

#include <string>
#include <vector>

#include "roadfigures/RoadScores.h"

namespace roadfigures {

// <dir>/roc.png and <dir>/scores-<name>.png for each road, whose scores are
// sorted ascending and neither side empty.
void WritePlots(const std::string& dir, const std::vector<RoadScores>& roads);

}  // namespace roadfigures

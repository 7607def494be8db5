// The cluster tables written as the C++ source the library compiles, with
// every value printed to 9 significant digits and each point's norm computed
// from the printed magnitudes, so that the compiled tables keep their
// invariants exactly as written.
#pragma once

#include <string>
#include <vector>

namespace clustertables {

// tables[t][p] holds the magnitudes of centre t at point p.
using Tables = std::vector<std::vector<std::vector<double>>>;

// Magnitudes below floor are raised to it, so that the coder may divide by
// every one; returns how many were raised.
std::size_t RaiseToFloor(Tables& tables, double floor);

// The source defining NleClusterCenters, headed by a note on how it was made.
std::string TableSourceText(const Tables& tables, const std::string& origin);

}  // namespace clustertables

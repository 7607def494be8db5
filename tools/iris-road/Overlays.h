// Pictures for a person to judge: each sampled eye with the library's
// circles (green) and the peer's (red), and contact sheets of 20 of them.
#pragma once

#include <string>
#include <vector>

#include "EyeSet.h"
#include "HoughPeer.h"
#include "iris/circles/CircleSearch.h"

struct JudgedEye {
  EyeImage eye;
  NeeEyeCircles ours;
  PeerEye peer;
};

// <dir>/<index>-<file>.png for each eye, <dir>/sheet-NN.png for every 20,
// and <dir>/circles.tsv with both methods' circles per eye.
void WriteOverlays(const std::string& dir, const std::vector<JudgedEye>& eyes);

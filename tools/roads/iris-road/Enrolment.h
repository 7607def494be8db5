// One image of the set as both roads enrolled it, and the scored pairs.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "iris-road/HoughPeer.h"
#include "NDefs.h"
#include "iris-road/PeerCoder.h"
#include "iris/circles/CircleSearch.h"
#include "iris/contours/ContourModel.h"

struct Enrolment {
  std::string file;
  // The SSS/E folder: it names the iris.
  std::string eye;
  // The library's stored record; empty when it did not enrol.
  std::vector<NByte> record;
  nee::NeeEyeCircles circles;
  std::optional<std::array<float, nee::kNeeContourModelSize>> contours;
  bool peer = false;
  PeerEye peerCircles;
  PeerCode code;
};

struct ScoredPair {
  std::size_t first;
  std::size_t second;
  double score;
};

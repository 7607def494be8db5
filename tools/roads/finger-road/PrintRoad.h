// One print through the road: loaded, extracted with NfeExtract and stored,
// and the peer's minutiae on the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NFExtractor.h"
#include "printsets/PrintSet.h"
#include "fprintpeer/FprintPeer.h"

struct PrintResult {
  std::string name;  // the file's stem
  std::string finger;
  bool loaded = false;
  NfeExtractionStatus status{};
  std::vector<NByte> stored;  // empty unless a template was made
  // Ours and the peer's positions, in image pixels.
  std::vector<fprintpeer::PeerMinutia> ours;
  std::vector<fprintpeer::PeerMinutia> peer;
  bool peerOk = false;
  float ppi = 0;
  // Time of each stage: reading and converting the file, NfeExtract, the
  // stored form, and the peer's detection.
  double msLoad = 0;
  double msExtract = 0;
  double msStore = 0;
  double msPeer = 0;
  // The grey print as loaded, kept only when asked for (pictures).
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// The print at the set's resolution when the file carries none; a print
// without any resolution is refused (loaded stays false), never taken as
// 500 pixels per inch. keepPixels keeps the grey print in the result.
PrintResult RunPrint(HNFExtractor hExtractor, const printsets::PrintFile& file, float setPpi, bool keepPixels);

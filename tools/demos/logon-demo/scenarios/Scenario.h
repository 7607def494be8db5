// What every scenario of the demo shares: the double it talks to, the mode
// it runs in, where its pictures go, and the line it reports.
#pragma once

#include <string>

#include "gallery/Gallery.h"
#include "stage/ServiceProcess.h"

namespace logondemo {

// How the double recognises: faces from photos, or a script that names
// whom it "sees".
enum class Recognition { kFaces, kScripted };

struct Stage {
  ServiceProcess& service;
  Recognition recognition;
  uigallery::Gallery& pictures;
};

struct Outcome {
  std::string expected;
  std::string actual;
  // What the double's last recognition scored, in face mode.
  std::string scores;
  // Milliseconds from the click on the face button to GetSerialization;
  // negative when no serialisation came.
  double clickToSerialisationMs = -1;
  // The answer that time runs to.
  const char* answeredBy = "GetSerialization";
  // What the double measured during the scenario, in its words: in face
  // mode the frames the capture page was given and the milliseconds per
  // detection, extraction and matching; in scripted mode that none of
  // them runs.
  std::string figures;

  bool AsExpected() const { return expected == actual; }
};

// Every scenario measures from the person sitting down: what the double
// counted before is dropped.
void StartMeasuring(const Stage& stage);
// The scores (face mode) and the figures of the scenario.
void CollectMeasures(const Stage& stage, Outcome& outcome);

}  // namespace logondemo

/*
 * Queries the double at both ends of a scenario; the first reply is dropped, the second kept.
 */
#include "scenarios/Scenario.h"

namespace logondemo {

void StartMeasuring(const Stage& stage) { stage.service.Query("figures"); }

void CollectMeasures(const Stage& stage, Outcome& outcome) {
  if (stage.recognition == Recognition::kFaces) outcome.scores = stage.service.Query("scores");
  outcome.figures = stage.service.Query("figures");
}

}  // namespace logondemo

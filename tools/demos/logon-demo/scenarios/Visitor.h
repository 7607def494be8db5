// The person who sits down in front of the camera, as the double is told.
#pragma once

#include "scenarios/Scenario.h"
#include "stage/DemoWorld.h"

namespace logondemo {

// In face mode the double's camera shows a photo of `visitor` the
// enrolment never saw (a stranger's when null); in scripted mode the
// script names the visitor's profile for identification and verification
// (none for the stranger). `lockedOwner`, when set, owns the locked
// session.
void SitDown(const Stage& stage, const Person* lockedOwner, const Person* visitor);

}  // namespace logondemo

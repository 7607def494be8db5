// The person who sits down in front of the camera: in face mode before the
// camera the double captures from, in scripted mode as the double's script
// says.
#pragma once

#include "scenarios/Scenario.h"
#include "stage/DemoWorld.h"

namespace logondemo {

// In face mode the camera shows a photo of `visitor` the enrolment never
// saw (a stranger's when null) from its next start on; in scripted mode the
// script names the visitor's profile for identification and verification
// (none for the stranger). `lockedOwner`, when set, owns the locked
// session.
void SitDown(const Stage& stage, const Person* lockedOwner, const Person* visitor);

}  // namespace logondemo

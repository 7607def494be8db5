// Scenario 1: an enrolled person sits down at the logon screen, clicks the
// face button of the module's tile and is logged on through the system
// password provider's tile with the password the service keeps.
#pragma once

#include "scenarios/Scenario.h"
#include "stage/DemoWorld.h"

namespace logondemo {

Outcome RunLogon(const Stage& stage, const Person& person);

}  // namespace logondemo

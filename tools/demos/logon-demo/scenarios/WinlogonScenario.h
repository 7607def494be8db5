// The logon below Windows 6: the machine becomes Windows 5.1, the module
// is Winlogon's GINA over the stand-in msgina, and Ctrl+Alt+Del shows
// msgina's logon dialog with the module's wrap window over it and its tile
// beside it. The person clicks the tile's face button; the recognised
// account's credentials are typed into the dialog, and msgina answers the
// sequence with a logon and that user's token.
#pragma once

#include "scenarios/Scenario.h"
#include "stage/DemoWorld.h"

namespace logondemo {

// Runs after the LogonUI scenarios, once their module is freed. `visitor`
// sits down in front of the camera and should be logged on.
Outcome RunWinlogonScenario(const Stage& stage, const Person& visitor);

}  // namespace logondemo

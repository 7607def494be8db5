// The scenarios at the logon screen: someone sits down in front of the
// camera, hovers the module's tile and clicks its face button; the screen
// then either logs an account on through the system password provider's
// tile with the password the service keeps, or shows that nobody was
// recognised.
#pragma once

#include "platform/CredentialProvider.h"
#include "scenarios/Scenario.h"
#include "stage/DemoWorld.h"

namespace logondemo {

struct ScreenScenario {
  // "1 an enrolled person logs on": the summary's name, its number first.
  const char* name;
  // The pictures' names begin with it.
  const char* pictures;
  CREDENTIAL_PROVIDER_USAGE_SCENARIO usage;
  // Unlock: the locked session's owner, whose tile alone the screen shows.
  const Person* lockedOwner;
  // Who sits down: one of kPeople, or the stranger when null.
  const Person* visitor;
  // Whose account the screen should log on; nobody when null.
  const Person* expected;
};

Outcome RunScreenScenario(const Stage& stage, const ScreenScenario& scenario);

}  // namespace logondemo

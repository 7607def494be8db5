// The switches of GLIMRA_FAKE_MSGINA (msgina/FakeMsginaSwitches.h).
#pragma once

#include <string_view>

namespace msgina {

bool SwitchIsOn(std::string_view name);

}  // namespace msgina

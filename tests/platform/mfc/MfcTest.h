// The fixture of the MFC tests is the User32 tests' own: a platform root of
// its own, the virtual clock, a 1024 x 768 screen, and a check that no
// window or timer of the test outlives it.
#pragma once

#include "platform/user32/UserTest.h"

using MfcTest = UserTest;

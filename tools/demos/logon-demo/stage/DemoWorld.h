// The machine the demo logs on to: a fresh platform root (a temporary
// folder, removed afterwards) with five local accounts and the settings'
// data folder the installation makes, a logon screen of 1024 x 768, and the
// process running as the local system, as LogonUI does. The double started
// after it inherits the root and the token.
#pragma once

#include <array>

#include "platformroot/TemporaryPlatformRoot.h"

namespace logondemo {

// One local account and the ORL person whose face it has.
struct Person {
  const char* user;
  const char* sid;
  const char* password;
  const char* fullName;
  const char* orlFolder;
  int profileId;
};

inline constexpr std::array<Person, 5> kPeople = {{
    {"ann", "S-1-5-21-7-7-7-1001", "ann-secret-password-17", "Ann Lee", "orl/s1", 7},
    {"bob", "S-1-5-21-7-7-7-1002", "bob-secret-password-42", "Bob Roe", "orl/s2", 8},
    {"carol", "S-1-5-21-7-7-7-1003", "carol-secret-password-3", "Carol Poe", "orl/s3", 9},
    {"dave", "S-1-5-21-7-7-7-1004", "dave-secret-password-88", "Dave Kim", "orl/s4", 10},
    {"erin", "S-1-5-21-7-7-7-1005", "erin-secret-password-5", "Erin Cho", "orl/s5", 11},
}};

class DemoWorld {
 public:
  // Throws std::runtime_error when the root cannot be made or filled; the
  // root goes with the throw.
  DemoWorld();

 private:
  platformroot::TemporaryPlatformRoot root_;
};

}  // namespace logondemo

#include "stage/DemoWorld.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "platform/AccountDatabase.h"
#include "platform/Environment.h"
#include "platform/ProcessToken.h"

namespace logondemo {

namespace {

// The local system in the administrators, with the right to make the
// global objects the service's transport lives in.
constexpr char kLocalSystemToken[] =
    "user=S-1-5-18;group=WD;group=BA;group=S-1-5-11;privilege=SeCreateGlobalPrivilege";

}  // namespace

DemoWorld::DemoWorld() : root_("glimra-demo") {
  const std::filesystem::path& root = root_.Path();
  std::ofstream accounts(root / platform::kAccountsFile, std::ios::binary);
  for (const Person& person : kPeople) {
    accounts << "user:PC:" << person.user << ':' << person.sid << ":Users:" << person.fullName
             << '\n';
  }
  if (!accounts.flush()) throw std::runtime_error("cannot write the accounts");
  std::filesystem::create_directories(root / "c/ProgramData/zandrel/Glimra");
  ::setenv(platform::kTokenVariable, kLocalSystemToken, 1);
}

}  // namespace logondemo

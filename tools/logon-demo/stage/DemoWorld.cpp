/*
 * Creates a temporary folder as the platform's root, writes the demo people's accounts into it and
 * points environment variables at it. A child process inherits them only if it is started after
 * the constructor; the destructor deletes the folder.
 */
#include "stage/DemoWorld.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/AccountDatabase.h"
#include "platform/Environment.h"
#include "platform/ProcessToken.h"
#include "platform/WinUser.h"

namespace logondemo {

namespace {

// The local system in the administrators, with the right to make the
// global objects the service's transport lives in.
constexpr char kLocalSystemToken[] =
    "user=S-1-5-18;group=WD;group=BA;group=S-1-5-11;privilege=SeCreateGlobalPrivilege";

}  // namespace

DemoWorld::DemoWorld() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glimra-demo-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a platform root in " + pattern);
  }
  root_ = pattern;
  std::ofstream accounts(root_ / platform::kAccountsFile, std::ios::binary);
  for (const Person& person : kPeople) {
    accounts << "user:PC:" << person.user << ':' << person.sid << ":Users:" << person.fullName
             << '\n';
  }
  // Flushing here brings out write errors that buffering would hide.
  if (!accounts.flush()) throw std::runtime_error("cannot write the accounts");
  std::filesystem::create_directories(root_ / "c/ProgramData/zandrel/Glimra");
  ::setenv(platform::kRootVariable, root_.c_str(), 1);
  ::setenv(platform::kTokenVariable, kLocalSystemToken, 1);
  platform::SetScreenSize(1024, 768);
}

DemoWorld::~DemoWorld() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace logondemo

// The service double as a process of its own, driven by lines on its
// standard input:
//   script reregister | silence | wrongtag <tag> | exception <class> <message id>
//   confirm 0|1           confirm registrations or not
//   capture <polls> <width> <height>   a capture of that many polls with a BMP picture
//   camera <name>         one more camera
//   account <sid> <user> <password> [<changed password>]
//   profile <id> <sid>    a face profile of the account
//   identify <id>...      the profiles that identification finds
//   locked <sid>          the account of the last locked session (one of the accounts)
//   reason <n>            the Reason of a refused password
//   requests              prints the number of requests taken
//   acquired              prints 1 while the capture is acquired, else 0
//   password <sid>        prints the password kept for the account
//   appmode               prints the application mode last set
//   end
// Texts are ASCII words.
// It prints "ready" once its objects exist and "ok" after every command.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "logonservice/BmpFile.h"
#include "logonservice/LogonServiceDouble.h"
#include "platform/WinAccounts.h"

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

}  // namespace

int main() {
  using namespace servicedouble;
  LogonServiceDouble service;
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "end") break;
    if (command == "script") {
      std::string kind, first, second;
      words >> kind >> first >> second;
      if (kind == "reregister") service.Script(Reply::Reregister());
      if (kind == "silence") service.Script(Reply::Silence());
      if (kind == "wrongtag") service.Script(Reply::WrongTag(first));
      if (kind == "exception") service.Script(Reply::Exception(first, second));
    } else if (command == "confirm") {
      int confirm = 1;
      words >> confirm;
      service.ConfirmRegistrations(confirm != 0);
    } else if (command == "capture") {
      int polls = 0, width = 0, height = 0;
      words >> polls >> width >> height;
      service.Edit([&](Store&, CaptureScript& capture) {
        capture.polls = polls;
        capture.picture = Bmp24(width, height, [](int x, int y) {
          return static_cast<std::uint32_t>(x * 0x010203 + y * 0x030201);
        });
      });
    } else if (command == "camera") {
      std::string name;
      words >> name;
      service.Edit([&](Store& store, CaptureScript&) { store.cameras.push_back(Wide(name)); });
    } else if (command == "account") {
      std::string sid, user, password, changed;
      words >> sid >> user >> password >> changed;
      service.Edit([&](Store& store, CaptureScript&) {
        store.accounts.push_back(
            {Wide(sid), true, L"PC", Wide(user), Wide(user), Wide(password), Wide(changed)});
      });
    } else if (command == "profile") {
      std::int32_t id = 0;
      std::string sid;
      words >> id >> sid;
      service.Edit([&](Store& store, CaptureScript& capture) {
        store.profiles.push_back({id, Wide(sid), capture.picture});
      });
    } else if (command == "identify") {
      std::vector<std::int32_t> ids;
      for (std::int32_t id = 0; words >> id;) ids.push_back(id);
      service.Edit([&](Store& store, CaptureScript&) { store.identified = ids; });
    } else if (command == "locked") {
      std::string sid;
      words >> sid;
      service.Edit([&](Store& store, CaptureScript&) {
        for (const Account& account : store.accounts) {
          if (account.sid == Wide(sid)) {
            store.lastLocked = {account.domain, account.userName, account.sid, SidTypeUser};
          }
        }
      });
    } else if (command == "reason") {
      std::int32_t reason = 0;
      words >> reason;
      service.Edit([&](Store& store, CaptureScript&) { store.refusalReason = reason; });
    } else if (command == "requests") {
      std::cout << service.Requests().size() << '\n';
    } else if (command == "acquired") {
      service.Edit([](Store& store, CaptureScript&) {
        std::cout << (store.captureAcquired ? 1 : 0) << '\n';
      });
    } else if (command == "appmode") {
      service.Edit([](Store& store, CaptureScript&) { std::cout << store.appMode << '\n'; });
    } else if (command == "password") {
      std::string sid;
      words >> sid;
      service.Edit([&](Store& store, CaptureScript&) {
        for (const Account& account : store.accounts) {
          if (account.sid == Wide(sid)) std::cout << Narrow(account.password) << '\n';
        }
      });
    }
    std::cout << "ok" << std::endl;
  }
  return 0;
}

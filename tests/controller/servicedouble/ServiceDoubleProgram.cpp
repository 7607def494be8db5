// The service double as a process of its own, driven by lines on its
// standard input:
//   script reregister | silence | wrongtag <tag> | exception <class> <message id>
//   confirm 0|1           confirm registrations or not
//   capture <polls> <width> <height>   a capture of that many polls with a BMP picture
//   requests              prints the number of requests taken
//   end
// It prints "ready" once its objects exist and "ok" after every command.
#include <iostream>
#include <sstream>
#include <string>

#include "BmpFile.h"
#include "LogonServiceDouble.h"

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
    } else if (command == "requests") {
      std::cout << service.Requests().size() << '\n';
    }
    std::cout << "ok" << std::endl;
  }
  return 0;
}

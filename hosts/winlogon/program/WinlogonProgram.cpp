// The Winlogon test host as a program: it reads one command a line from
// standard input and answers each with one line, so that a script or a test
// can drive a GINA in a process of its own:
//   load <path>    the GINA library          -> "load 1" or "load 0 <error>"
//   negotiate      WlxNegotiate              -> "negotiate 1 <version in hex>"
//   initialize     WlxInitialize             -> "initialize 1"
//   sas            Ctrl+Alt+Del, logged out  -> "sas <action>"
//   lock           the workstation locks     -> "lock"
//   lockedsas      Ctrl+Alt+Del, locked      -> "lockedsas <action>"
//   calls          the dispatch calls so far -> one "call <function>" each, then "end"
//   quit
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/WinError.h"
#include "hosts/DispatchRecorder.h"
#include "hosts/Utf8Text.h"
#include "hosts/WinlogonHost.h"

namespace {

// The handle this Winlogon gives its only session.
HANDLE const kSessionHandle = reinterpret_cast<HANDLE>(0x1000);

void Answer(const std::string& line) { std::cout << line << std::endl; }

std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

int main() {
  hosts::WinlogonHost host;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("load ", 0) == 0) {
      const std::wstring path = hosts::WidenUtf8(std::string_view(line).substr(5));
      Answer(host.Load(path) ? "load 1" : "load 0 " + std::to_string(GetLastError()));
    } else if (line == "negotiate") {
      DWORD version = 0;
      const bool agreed = host.Negotiate(&version);
      Answer(std::string("negotiate ") + (agreed ? "1 " : "0 ") + Hex(version));
    } else if (line == "initialize") {
      Answer(host.Initialize(kSessionHandle) ? "initialize 1" : "initialize 0");
    } else if (line == "sas") {
      HANDLE token = nullptr;
      Answer("sas " + std::to_string(host.LoggedOutSas(&token)));
    } else if (line == "lock") {
      host.Lock();
      Answer("lock");
    } else if (line == "lockedsas") {
      Answer("lockedsas " + std::to_string(host.LockedSas()));
    } else if (line == "calls") {
      for (const auto& call : hosts::DispatchRecorder::Instance().Calls()) {
        Answer("call " + call.function);
      }
      Answer("end");
    } else if (line == "quit") {
      break;
    } else {
      Answer("unknown " + line);
    }
  }
  return 0;
}

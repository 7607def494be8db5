// The service double as its own process, as the logon service is on a real
// machine: started from its program, driven by command lines on its
// standard input, each answered "ok" (or "error <text>").
#pragma once

#include <string>
#include <vector>

#include "childprocess/PipedChild.h"

namespace logondemo {

class ServiceProcess {
 public:
  // Starts the program and waits for its "ready"; throws std::runtime_error
  // when it does not start or get ready, leaving nothing running.
  ServiceProcess(const std::string& program, const std::vector<std::string>& arguments);
  // Sends "end" and waits a bounded time for the process; kills it when it
  // does not end.
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Carries out one command; throws std::runtime_error with the double's
  // answer when it is not "ok".
  void Command(const std::string& line);
  // A command that prints one line before its "ok": that line.
  std::string Query(const std::string& line);

 private:
  void WriteLine(const std::string& line);
  // The next line, without its end; throws when the double wrote none
  // within a minute or ended.
  std::string ReadLine();

  childprocess::PipedChild child_;
};

}  // namespace logondemo

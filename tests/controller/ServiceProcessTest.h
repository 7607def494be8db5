// The fixture of the tests against the service double running as a process
// of its own, driven by the command lines of ServiceDoubleProgram.cpp.
#pragma once

#include <string>

#include "controller/ServiceTest.h"
#include "support/logonservice/ServiceDoubleChild.h"

class ServiceProcessTest : public ServiceTest {
 protected:
  void Command(const std::string& line) { service_process_.Command(line); }
  std::string Query(const std::string& line) { return service_process_.Query(line); }

  testsupport::ServiceDoubleChild service_process_;
};

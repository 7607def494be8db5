// The fixture of the tests against the service double running as a process
// of its own, driven by the command lines of ServiceDoubleProgram.cpp.
#pragma once

#include <string>

#include "controller/ServiceTest.h"
#include "support/ChildProcess.h"

class ServiceProcessTest : public ServiceTest {
 protected:
  ServiceProcessTest() { EXPECT_EQ(service_process_.ReadLine(), "ready"); }
  ~ServiceProcessTest() override {
    service_process_.WriteLine("end");
    EXPECT_EQ(service_process_.Wait(), 0);
  }

  void Command(const std::string& line) {
    service_process_.WriteLine(line);
    ASSERT_EQ(service_process_.ReadLine(), "ok");
  }

  // A command that prints one line before its "ok".
  std::string Query(const std::string& line) {
    service_process_.WriteLine(line);
    std::string answer = service_process_.ReadLine();
    EXPECT_EQ(service_process_.ReadLine(), "ok");
    return answer;
  }

  testsupport::ChildProcess service_process_{SERVICE_DOUBLE_PROGRAM, {}};
};

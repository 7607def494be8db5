// The service double's program (tools/doubles/service-double) as a child
// process of a test, driven by the command lines of ServiceDoubleProgram.cpp:
// ready once made, told to end and expected to end well when it goes. The test
// target names the program in SERVICE_DOUBLE_PROGRAM.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace testsupport {

class ServiceDoubleChild {
 public:
  explicit ServiceDoubleChild(const std::vector<std::string>& arguments = {},
                              const ChildProcess::Environment& overrides = {})
      : process_(SERVICE_DOUBLE_PROGRAM, arguments, overrides) {
    EXPECT_EQ(process_.ReadLine(), "ready");
  }
  ~ServiceDoubleChild() {
    process_.WriteLine("end");
    EXPECT_EQ(process_.Wait(), 0);
  }
  ServiceDoubleChild(const ServiceDoubleChild&) = delete;
  ServiceDoubleChild& operator=(const ServiceDoubleChild&) = delete;

  // The answer to a command line: "ok", or "error <text>".
  std::string Answer(const std::string& line) {
    process_.WriteLine(line);
    return process_.ReadLine();
  }

  // A command that prints nothing before its "ok".
  void Command(const std::string& line) { ASSERT_EQ(Answer(line), "ok") << line; }

  // A command that prints one line before its "ok".
  std::string Query(const std::string& line) {
    std::string printed = Answer(line);
    EXPECT_EQ(process_.ReadLine(), "ok") << line;
    return printed;
  }

  ChildProcess& Process() { return process_; }

 private:
  ChildProcess process_;
};

}  // namespace testsupport

#include "stage/ServiceProcess.h"

#include <stdexcept>

namespace logondemo {

namespace {

// How long the double may think about one command: a face-mode enrolment
// codes several photos.
constexpr std::chrono::minutes kAnswerPatience{1};
// How long the double may take to close its service after "end".
constexpr std::chrono::seconds kEndGrace{10};

}  // namespace

ServiceProcess::ServiceProcess(const std::string& program,
                               const std::vector<std::string>& arguments)
    : child_(program, arguments) {
  // A throw from here on destroys child_, which kills and reaps the double.
  if (ReadLine() != "ready") throw std::runtime_error(program + " did not get ready");
}

ServiceProcess::~ServiceProcess() {
  // The closed input tells the double to end too, should "end" not reach it.
  child_.WriteLine("end");
  child_.CloseInput();
  child_.Wait(kEndGrace);
}

void ServiceProcess::Command(const std::string& line) {
  WriteLine(line);
  const std::string answer = ReadLine();
  if (answer != "ok") throw std::runtime_error("the double answered \"" + line + "\" with " + answer);
}

std::string ServiceProcess::Query(const std::string& line) {
  WriteLine(line);
  std::string printed = ReadLine();
  if (printed.starts_with("error")) {
    throw std::runtime_error("the double answered \"" + line + "\" with " + printed);
  }
  const std::string answer = ReadLine();
  if (answer != "ok") throw std::runtime_error("the double answered \"" + line + "\" with " + answer);
  return printed;
}

void ServiceProcess::WriteLine(const std::string& line) {
  if (!child_.WriteLine(line)) throw std::runtime_error("the double has gone");
}

std::string ServiceProcess::ReadLine() {
  std::string line;
  switch (child_.ReadLine(line, kAnswerPatience)) {
    case childprocess::PipedChild::Read::kLine:
      return line;
    case childprocess::PipedChild::Read::kSilent:
      throw std::runtime_error("the double did not answer");
    case childprocess::PipedChild::Read::kClosed:
      break;
  }
  throw std::runtime_error("the double has gone");
}

}  // namespace logondemo

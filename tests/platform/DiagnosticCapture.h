// Captures the process's diagnostics (debugger output, standard error, event
// log) for the lifetime of the object.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/DiagnosticSink.h"

namespace platform::test {

class DiagnosticCapture final : public DiagnosticSink {
 public:
  DiagnosticCapture() : previous_(SetDiagnosticSink(this)) {}
  ~DiagnosticCapture() override { SetDiagnosticSink(previous_); }
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  void DebugOutput(std::string_view text) override { debugOutput.emplace_back(text); }
  void StandardError(std::string_view bytes) override { standardError.append(bytes); }
  void Event(const EventRecord& event) override { events.push_back(event); }

  std::vector<std::string> debugOutput;
  std::string standardError;
  std::vector<EventRecord> events;

 private:
  DiagnosticSink* previous_;
};

}  // namespace platform::test

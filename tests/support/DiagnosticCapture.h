// Captures the process's diagnostics (debugger output, standard error, event
// log) for the lifetime of the object.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/DiagnosticSink.h"

namespace testsupport {

// Installs itself as the diagnostic sink when constructed and puts the sink it displaced back when
// destroyed, so nested captures must end in reverse order of their creation. In between, incoming
// diagnostics collect in public members that a test reads directly.
class DiagnosticCapture final : public platform::DiagnosticSink {
 public:
  DiagnosticCapture() : previous_(platform::SetDiagnosticSink(this)) {}
  ~DiagnosticCapture() override { platform::SetDiagnosticSink(previous_); }
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  // Each call becomes an element of its own, whereas standard error runs together into one string
  // without call boundaries.
  void DebugOutput(std::string_view text) override { debugOutput.emplace_back(text); }
  void StandardError(std::string_view bytes) override { standardError.append(bytes); }
  void Event(const platform::EventRecord& event) override { events.push_back(event); }

  std::vector<std::string> debugOutput;
  std::string standardError;
  std::vector<platform::EventRecord> events;

 private:
  platform::DiagnosticSink* previous_;
};

}  // namespace testsupport

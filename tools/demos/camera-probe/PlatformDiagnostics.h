// The platform's diagnostics on the probe's standard error: debugger output
// (OutputDebugStringA), which goes nowhere by default, is where the capture
// layer names a camera file it leaves out and the line that is wrong.
#pragma once

#include "platform/DiagnosticSink.h"

namespace cameraprobe {

// Installed for the probe's whole run; the default sink comes back when it
// goes.
class PlatformDiagnostics : public platform::DiagnosticSink {
 public:
  PlatformDiagnostics();
  ~PlatformDiagnostics() override;
  PlatformDiagnostics(const PlatformDiagnostics&) = delete;
  PlatformDiagnostics& operator=(const PlatformDiagnostics&) = delete;

  void DebugOutput(std::string_view text) override;
  void StandardError(std::string_view bytes) override;
  void Event(const platform::EventRecord& event) override;

 private:
  platform::DiagnosticSink* replaced_;
};

}  // namespace cameraprobe

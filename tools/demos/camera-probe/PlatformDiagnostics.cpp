/*
 * Passes the platform's messages to standard error through raw write calls while the object lives.
 * The constructor keeps the sink it displaces and the destructor puts it back, so nested instances
 * must end in reverse order.
 */
#include "camera-probe/PlatformDiagnostics.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace cameraprobe {

namespace {

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes; the rest goes round again, and an error drops it.
    const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

PlatformDiagnostics::PlatformDiagnostics() : replaced_(platform::SetDiagnosticSink(this)) {}

PlatformDiagnostics::~PlatformDiagnostics() { platform::SetDiagnosticSink(replaced_); }

void PlatformDiagnostics::DebugOutput(std::string_view text) {
  // Empties stdout's buffer first, so that earlier results appear before this line.
  std::fflush(stdout);
  std::string line = "camera-probe: platform: " + std::string(text);
  if (line.back() != '\n') line += '\n';
  WriteAll(line);
}

void PlatformDiagnostics::StandardError(std::string_view bytes) { WriteAll(bytes); }

void PlatformDiagnostics::Event(const platform::EventRecord& event) {
  std::string line = "camera-probe: event " + std::to_string(event.eventId) + " of " + event.source;
  for (const auto& text : event.strings) line += ": " + text.value_or("");
  WriteAll(line + "\n");
}

}  // namespace cameraprobe

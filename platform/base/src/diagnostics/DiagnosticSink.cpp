/*
 * Routes debug text, standard-error bytes and event records to one process-wide sink: the
 * installed one or, when there is none, a default that drops debug text and sends events to
 * syslog. WithSink holds one mutex for the whole call, so output from different threads does not
 * interleave. A sink must therefore not call back into these functions, since the mutex is not
 * recursive.
 */
#include "platform/DiagnosticSink.h"

#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

constexpr WORD kErrorEvent = 0x0001;
constexpr WORD kWarningEvent = 0x0002;

class DefaultSink final : public DiagnosticSink {
 public:
  void DebugOutput(std::string_view) override {}

  void StandardError(std::string_view bytes) override {
    // write may take only part of the bytes: if 4 of 10 go out, the next turn offers the other 6.
    // An interrupted call is repeated; other errors drop the rest.
    while (!bytes.empty()) {
      const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Event(const EventRecord& event) override {
    std::string text = event.source;
    text += ':';
    for (const std::optional<std::string>& string : event.strings) {
      text += ' ';
      // A missing string adds nothing after its space, so it looks like an empty one.
      text += string.value_or("");
    }
    const int priority = event.type == kErrorEvent     ? LOG_ERR
                         : event.type == kWarningEvent ? LOG_WARNING
                                                       : LOG_INFO;
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    syslog(LOG_USER | priority, "%s", text.c_str());
  }
};

std::mutex sinkMutex;
DiagnosticSink* installedSink = nullptr;

// Never destroyed: threads still write diagnostics while the process's
// statics go.
DiagnosticSink& TheDefaultSink() {
  static DefaultSink* const sink = new DefaultSink;
  return *sink;
}

template <typename Write>
void WithSink(Write write) {
  std::lock_guard lock(sinkMutex);
  write(installedSink != nullptr ? *installedSink : TheDefaultSink());
}

}  // namespace

// A null sink brings back the default. Taking the mutex waits for a running write, so once this
// returns no thread is still inside the previous sink.
DiagnosticSink* SetDiagnosticSink(DiagnosticSink* sink) {
  std::lock_guard lock(sinkMutex);
  DiagnosticSink* previous = installedSink;
  installedSink = sink;
  return previous;
}

void WriteDebugOutput(std::string_view text) {
  WithSink([&](DiagnosticSink& sink) { sink.DebugOutput(text); });
}

void WriteStandardError(std::string_view bytes) {
  WithSink([&](DiagnosticSink& sink) { sink.StandardError(bytes); });
}

void WriteEvent(const EventRecord& event) {
  WithSink([&](DiagnosticSink& sink) { sink.Event(event); });
}

}  // namespace platform

// Which of the library's callbacks run on the calling thread: a scanner's
// (the module's image or notification callback into its FPScanner) or a
// report of the device monitor. A call that would wait for one of them to
// end (the scanners' last uninitialisation, a stop of that scanner) must be
// refused from within it: it would wait on its own thread.
#pragma once

#include <ScannerModule.h>

namespace sensorhub {

// Marks the calling thread as inside a callback for the length of a scope.
// Scopes nest (a callback may start a report's work and the reverse); each
// thread keeps its own stack of them.
class CallbackScope {
 public:
  // `scanner`: the scanner object whose callback runs; NULL for a report.
  explicit CallbackScope(const ScannerImpl* scanner);
  ~CallbackScope();
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

  // Whether the calling thread runs any callback of the library.
  static bool InsideAny();
  // Whether it runs a callback of this scanner object.
  static bool InsideCallbackOf(const ScannerImpl* scanner);

 private:
  const ScannerImpl* scanner_;
  CallbackScope* outer_;
};

}  // namespace sensorhub

// Which of the library's callbacks run on the calling thread: a scanner's
// (the module's image or notification callback into its FPScanner) or a
// report of the device monitor. A call that would wait for one of them to
// end must be refused from within it: the scanners' last uninitialisation
// waits for both kinds, and a scanner's stop joins the thread that runs
// that scanner's callbacks (from within any scanner's callback it could
// wait on itself, or on a thread that waits for this one).
#pragma once

namespace sensorhub {

// Marks the calling thread as inside a callback for the length of a scope.
// Scopes nest (a callback may pump a report, and the reverse); each thread
// keeps its own stack of them.
class CallbackScope {
 public:
  enum class Kind { kScanner, kReport };

  explicit CallbackScope(Kind kind);
  ~CallbackScope();
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

  // Whether the calling thread runs any callback of the library.
  static bool InsideAny();
  // Whether it runs a scanner's callback, however deeply nested.
  static bool InsideScannerCallback();

 private:
  Kind kind_;
  CallbackScope* outer_;
};

}  // namespace sensorhub

// The COM initialisation of a thread: a single-threaded apartment and the
// process's security, done once per thread and never undone.
#pragma once

namespace zandrel {

class WinCOMInitializer {
 public:
  WinCOMInitializer() = default;
  WinCOMInitializer(const WinCOMInitializer&) = delete;
  WinCOMInitializer& operator=(const WinCOMInitializer&) = delete;

  // The calling thread's initialiser, made on first use and deleted when the
  // thread ends; null when it cannot be made.
  static WinCOMInitializer* ForCurrentThread() noexcept;
  // ForCurrentThread, then Initialize. Without an initialiser the thread is
  // initialised all the same, and a later call does it again.
  static void InitializeForThread();

  // Enters a single-threaded apartment (a thread already in one is fine)
  // and sets the process's security (already set is fine) unless done
  // before. A failure throws WinAPIException ("CoInitializeEx",
  // "CoInitializeSecurity") with its HRESULT and leaves the initialiser as it
  // was, so that the next call tries again.
  void Initialize();

 private:
  bool initialized_ = false;
};

}  // namespace zandrel

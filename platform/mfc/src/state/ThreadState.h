// What the library keeps per thread: the windows bound to objects, the
// temporary objects of unbound windows, the message being handled (for
// Default), the object whose window is being created, the thread's
// CWinThread and its current module state.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/WinUser.h"

class CWnd;
class CWinThread;
struct AFX_MODULE_STATE;

namespace platform::mfc {

struct ThreadState {
  ThreadState() = default;
  // Lets go of the temporary objects without destroying their windows.
  ~ThreadState();
  ThreadState(const ThreadState&) = delete;
  ThreadState& operator=(const ThreadState&) = delete;

  std::unordered_map<HWND, CWnd*> permanentWindows;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaryWindows;
  MSG currentMessage{};
  CWnd* windowInCreation = nullptr;
  CWinThread* thread = nullptr;
  AFX_MODULE_STATE* moduleState = nullptr;
};

ThreadState& ThisThread();
// Ends the temporary objects; they only name their windows.
void ReleaseTemporaryWindows(ThreadState& state);

}  // namespace platform::mfc

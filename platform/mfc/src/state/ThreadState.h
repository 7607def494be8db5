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
  std::unordered_map<HWND, CWnd*> permanentWindows;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaryWindows;
  MSG currentMessage{};
  CWnd* windowInCreation = nullptr;
  CWinThread* thread = nullptr;
  AFX_MODULE_STATE* moduleState = nullptr;
};

ThreadState& ThisThread();

}  // namespace platform::mfc

// A skinned dialog's soft drop shadow: a layered, click-through popup owned
// by the dialog, larger than it and offset from it, whose picture is
// computed from the dialog's shape. The helper follows the dialog by taking
// its window procedure first.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/shadow/ShadowCanvas.h"
#include "controls/shadow/ShadowImage.h"
#include "platform/WinUser.h"
#include "style/ShadowParameters.h"

namespace zandrel {

class CShadowHelper {
 public:
  CShadowHelper() = default;
  ~CShadowHelper();
  CShadowHelper(const CShadowHelper&) = delete;
  CShadowHelper& operator=(const CShadowHelper&) = delete;

  // Finds the layered-window update in the system's window module and
  // registers the shadow window class; false when it was done already or
  // the update is missing (then no shadow is drawn and a later call tries
  // again).
  static bool Initialize(HINSTANCE instance);

  // Makes the (hidden) shadow window and takes the dialog's messages.
  void Create(HWND dialog, const ShadowParameters& parameters);
  // Turns the shadow on (status enabled alone) or off (the enabled bit
  // cleared) and shows or hides it accordingly.
  void Enable(HWND dialog, bool on);
  // Shows or hides the shadow as its status says.
  void Show(HWND dialog);
  // Rebuilds the picture for the dialog's current shape and places it.
  void Update(HWND dialog);
  // New looks, shown at once.
  void Apply(HWND dialog, const ShadowParameters& parameters);

  HWND ShadowWindow() const { return shadow_; }

 private:
  static LRESULT CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                          LPARAM lParam);
  LRESULT OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnSize(HWND dialog, WPARAM kind, LPARAM size);
  // Each window row's inside, from the window's region when it has one.
  void ReadShape(HWND dialog, int width, int height);
  // The helpers of the dialogs of the calling thread (dialogs live on the
  // thread that runs them) are linked through themselves, so the thread
  // keeps only a pointer, which needs no cleanup at its end: a per-thread
  // object with a destructor would keep the module that compiles this in
  // mapped while any thread holding one lives.
  static CShadowHelper* Following(HWND dialog);
  void StopFollowing();

  HWND dialog_ = nullptr;  // while it follows one
  CShadowHelper* nextOnThread_ = nullptr;
  HWND shadow_ = nullptr;
  WNDPROC previousProcedure_ = nullptr;
  std::uint8_t status_ = 0;  // kEnabled, kShown, kDialogVisible
  LPARAM lastSize_ = 0;
  bool updatePending_ = false;
  ShadowParameters parameters_{};
  std::vector<RowSpan> rows_;
  ShadowImage image_;
  ShadowCanvas canvas_;
};

}  // namespace zandrel

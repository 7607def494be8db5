// Holds the logon service's face capture for one flow: acquired when made,
// released on every way out of the flow.
#pragma once

#include "controller/FaceCaptureControl.h"

namespace zandrel {

class FaceCaptureReservation {
 public:
  explicit FaceCaptureReservation(FaceCaptureControl& control) : control_(control) {
    control_.Acquire();
  }

  // The normal way out: a failing release reaches the flow's caller.
  void Release() {
    held_ = false;
    control_.Release();
  }

  // The way out past an exception, or a flow that returned without
  // releasing: a failing release must not replace the flow's own outcome.
  ~FaceCaptureReservation() {
    if (!held_) return;
    try {
      control_.Release();
    } catch (...) {
    }
  }

  FaceCaptureReservation(const FaceCaptureReservation&) = delete;
  FaceCaptureReservation& operator=(const FaceCaptureReservation&) = delete;

 private:
  FaceCaptureControl& control_;
  bool held_ = true;
};

}  // namespace zandrel

// A format object whose callbacks follow a script and record how they were
// called, to drive the registry and the image files without a codec.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/ImageFormatObject.h"

namespace formatstest {

// What the callbacks do and what they saw. A negative result makes the
// callback fail with it.
struct Script {
  NResult openResult = N_OK;
  NResult readResult = N_OK;
  // Images the reader still hands out before it reports the end.
  int imagesLeft = 1;
  NResult canSaveResult = N_OK;
  NBool canSaveAnswer = NTrue;
  // The save writes kSavedBytes, then returns this.
  NResult saveResult = N_OK;

  int openCalls = 0;
  int closeCalls = 0;
  int readCalls = 0;
  int saveCalls = 0;
  // The reader state of each call, and what closeFile got.
  std::vector<void*> readStates;
  void* closedState = nullptr;
  // The extension each can-save and save call got (none for NULL).
  std::vector<std::optional<std::u16string>> extensions;
  // The image count of each saveImages call.
  std::vector<NInt> savedCounts;
};

inline constexpr char kSavedBytes[] = "saved";

// The script of the running test; Reset gives a fresh one.
Script& TheScript();
void ResetScript();

// A single-image codec: read, can-save and save.
nraster::ImageFormatCallbacks SingleImageCallbacks();
// A multi-image reader: open, close and read.
nraster::ImageFormatCallbacks MultiImageCallbacks();
// A writer that has only the slot for several images.
nraster::ImageFormatCallbacks SeveralImagesCallbacks();

// A static format object with the given callbacks, like those of the registry.
class ScriptedFormat {
 public:
  explicit ScriptedFormat(const nraster::ImageFormatCallbacks& callbacks);
  ScriptedFormat(const ScriptedFormat&) = delete;
  ScriptedFormat& operator=(const ScriptedFormat&) = delete;

  HNImageFormat handle() { return &object_.header; }

 private:
  nraster::NImageFormatObject object_{};
};

}  // namespace formatstest

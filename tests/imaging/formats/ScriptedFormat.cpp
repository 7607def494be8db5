/*
 * Provides the callbacks of a fake image format, which obey one shared script and log their calls
 * in it. Each callback logs its call before it looks at the scripted result, so failed calls are
 * counted too. The factory functions decide what a format can do by which callbacks they fill in.
 * The script has no lock, so only one test at a time may use it.
 */
#include "imaging/formats/ScriptedFormat.h"

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace formatstest {
namespace {

// Flattens any result that is not a failure to N_OK.
NResult Outcome(NResult result) { return NFailed(result) ? nbase::Fail(result) : N_OK; }

void RecordExtension(const NWChar* extension) {
  TheScript().extensions.push_back(extension != nullptr ? std::optional<std::u16string>(extension)
                                                        : std::nullopt);
}

NResult OpenFile(HNStream, void** ppState) {
  Script& script = TheScript();
  ++script.openCalls;
  if (NFailed(script.openResult)) return Outcome(script.openResult);
  // One byte is enough: tests only follow the address from here to CloseFile, which frees it.
  N_CHECK(NAlloc(1, ppState));
  return N_OK;
}

void CloseFile(void* pState) {
  ++TheScript().closeCalls;
  TheScript().closedState = pState;
  NFree(pState);
}

NResult ReadImage(HNStream, void* pState, HNImage* pHImage) {
  Script& script = TheScript();
  ++script.readCalls;
  script.readStates.push_back(pState);
  if (NFailed(script.readResult)) return Outcome(script.readResult);
  if (script.imagesLeft == 0) {
    *pHImage = nullptr;
    return N_OK;
  }
  --script.imagesLeft;
  N_CHECK(NImageCreate(NPF_GRAY8, 1, 1, 0, 0, 0, pHImage));
  return N_OK;
}

NResult CanSaveImage(HNImage, const NWChar* extension, NBool* pValue) {
  RecordExtension(extension);
  if (NFailed(TheScript().canSaveResult)) return Outcome(TheScript().canSaveResult);
  *pValue = TheScript().canSaveAnswer;
  return N_OK;
}

NResult SaveImage(HNImage, const NWChar* extension, HNStream hStream) {
  RecordExtension(extension);
  ++TheScript().saveCalls;
  // Leaves out the terminating zero, so 5 bytes are written. This comes before the scripted
  // result, so a failing save has already produced output.
  N_CHECK(NStreamWrite(hStream, kSavedBytes, sizeof kSavedBytes - 1));
  return Outcome(TheScript().saveResult);
}

NResult SaveImages(NInt imageCount, const HNImage*, const NWChar* extension, HNStream hStream) {
  TheScript().savedCounts.push_back(imageCount);
  // Goes through the single-image writer, so the call also adds to saveCalls and logs one
  // extension.
  return SaveImage(nullptr, extension, hStream);
}

}  // namespace

Script& TheScript() {
  static Script script;
  return script;
}

void ResetScript() { TheScript() = Script{}; }

nraster::ImageFormatCallbacks SingleImageCallbacks() {
  return {.readImage = ReadImage, .canSaveImage = CanSaveImage, .saveImage = SaveImage};
}

nraster::ImageFormatCallbacks MultiImageCallbacks() {
  return {.openFile = OpenFile, .closeFile = CloseFile, .readImage = ReadImage};
}

nraster::ImageFormatCallbacks SeveralImagesCallbacks() {
  return {.readImage = ReadImage, .canSaveImage = CanSaveImage, .saveImages = SaveImages};
}

ScriptedFormat::ScriptedFormat(const nraster::ImageFormatCallbacks& callbacks) {
  object_.header.type = NImageFormatTypeOf();
  // The header points into this very object; a copy would still point at the original, which is
  // why copying is deleted.
  object_.header.owner = &object_.header;
  object_.name = u"Scripted";
  object_.defaultFileExtension = u"tst";
  object_.fileFilter = u"*.tst";
  object_.callbacks = callbacks;
}

}  // namespace formatstest

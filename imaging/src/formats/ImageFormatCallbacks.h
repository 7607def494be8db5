// The callbacks through which the format registry and the image files reach
// a codec, and the slots each format object carries.
//
// A codec plugs into its format by filling the slots in its own folder
// (bmp/BmpFormatCallbacks.cpp, ...). An empty slot is a null pointer: a
// format without readImage cannot be read, one without saveImage and
// saveImages cannot be written, and the registry answers such requests
// with -6.
#pragma once

#include "NImage.h"
#include "NStream.h"

namespace nraster {

// Creates the reader state of a multi-image file from the stream (reads the
// file header). Only multi-image formats have it.
using OpenImageFileProc = NResult (*)(HNStream hStream, void** ppState);
// Frees what OpenImageFileProc made; called once per state it handed out.
using CloseImageFileProc = void (*)(void* pState);
// Reads the next image: a new owned image, or NULL with result 0 when the
// stream holds no further image. pState is the reader state of a format
// with OpenImageFileProc and is of no use to the others.
using ReadImageProc = NResult (*)(HNStream hStream, void* pState, HNImage* pHImage);
// Stores whether the codec can write the image (NTrue) or not (NFalse); a
// negative result is a failure of the test itself. The extension is the
// target name's ending from its last "." on (".jpl"), or NULL.
using CanSaveImageProc = NResult (*)(HNImage hImage, const NWChar* extension, NBool* pValue);
// Writes the image with the codec's default options at the stream's position.
using SaveImageProc = NResult (*)(HNImage hImage, const NWChar* extension, HNStream hStream);
// Writes several images into one stream.
using SaveImagesProc = NResult (*)(NInt imageCount, const HNImage* arhImages,
                                   const NWChar* extension, HNStream hStream);

// The six slots of a format object, in their fixed order.
struct ImageFormatCallbacks {
  OpenImageFileProc openFile{};
  CloseImageFileProc closeFile{};
  ReadImageProc readImage{};
  CanSaveImageProc canSaveImage{};
  SaveImageProc saveImage{};
  SaveImagesProc saveImages{};
};

// The slots of each format, one definition per codec folder. The registry
// asks for them once, when it builds its table.
ImageFormatCallbacks BmpFormatCallbacks();
ImageFormatCallbacks TiffFormatCallbacks();
ImageFormatCallbacks JpegFormatCallbacks();
ImageFormatCallbacks PngFormatCallbacks();
ImageFormatCallbacks WsqFormatCallbacks();
ImageFormatCallbacks IHeadFormatCallbacks();
ImageFormatCallbacks Jpeg2KFormatCallbacks();

}  // namespace nraster

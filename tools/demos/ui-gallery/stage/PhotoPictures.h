// Photos in the forms the pages take pictures in: images of the image
// library made into GDI bitmaps, whole or a rectangle of them stretched to
// a camera's frame, and back into the 8-bit gray the face detector reads.
// Every function throws std::runtime_error naming the call that failed.
#pragma once

#include <filesystem>

#include "NImage.h"
#include "controller/ServicePictures.h"
#include "libraryfaces/LibraryFaces.h"
#include "platform/WinDef.h"

namespace uigallery {

// The photo in 24-bit colour; a gray photo (the image library's formats,
// or PGM) in gray colours.
faceroad::OwnedObject LoadColourPhoto(const std::filesystem::path& file);

// The image as a DIB section, as the pages are handed pictures.
zandrel::SharedBitmap PictureOf(HNImage image);

// The rectangle `part` of the image stretched to width x height, each
// pixel the nearest of the part's.
zandrel::SharedBitmap StretchedPart(HNImage image, const RECT& part, int width, int height);

// The bitmap's pixels in 8-bit gray.
faceroad::OwnedObject GrayOf(const zandrel::SharedBitmap& picture);

}  // namespace uigallery

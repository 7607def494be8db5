// An image list: images of one size kept one below the other in a 32-bit
// strip, and, for a list made with ILC_MASK, their masks in a monochrome
// strip of the same layout (1 bits mark where the image is transparent; the
// image is black there, so that a masked draw is an AND of the mask and an
// OR of the image). Whatever colour depth is asked for, images are kept at
// 32 bits.
#pragma once

#include "platform/CommCtrl.h"

struct ImageListObject {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  int grow = 1;
  int count = 0;
  int capacity = 0;
  // Memory contexts that hold the strips for the list's whole life.
  HDC images = nullptr;
  HDC masks = nullptr;
  HBITMAP imageStrip = nullptr;
  HBITMAP maskStrip = nullptr;
  HGDIOBJ imagesBefore = nullptr;
  HGDIOBJ masksBefore = nullptr;
};

namespace platform::user32::controls {

// The list a handle names, or null for one that names no live list.
ImageListObject* LiveImageList(HIMAGELIST handle);

// Makes the strips hold `capacity` images, keeping those there are; false
// when the pixels cannot be had (the list is left as it was).
bool Reserve(ImageListObject& list, int capacity);

// Copies the bitmap's block at `sourceX` (and the mask's, when given) into
// slot `index`, which must exist.
void PutImage(ImageListObject& list, int index, HBITMAP image, HBITMAP mask, int sourceX);

// Blanks the slots from `first` to the end of the capacity.
void ClearSlots(ImageListObject& list, int first);

}  // namespace platform::user32::controls

// Converts an image file to another format, each chosen by its file name:
//   convert_image photo.png photo.bmp
// Reads BMP (.bmp), TIFF (.tif), JPEG (.jpg), PNG (.png), WSQ (.wsq), IHead
// (.pct) and JPEG 2000 (.jp2) and writes all of them but TIFF, converting
// the pixels where a format needs (WSQ and IHead hold 8-bit gray); an ending
// it cannot write is refused with "Operation is not supported".
#include <stdio.h>

#include <NImageFile.h>
#include <NObject.h>

#include "ExampleErrors.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
    return 2;
  }
  HNImage image = NULL;
  // A NULL format lets the library choose it from the file name.
  int failed = Failed(NImageCreateFromFileA(argv[1], NULL, &image), "NImageCreateFromFileA") ||
               Failed(NImageSaveToFileA(image, argv[2], NULL), "NImageSaveToFileA");
  // Every object of the toolkit is freed with NObjectFree; NULL is no object.
  NObjectFree(image);
  return failed ? 1 : 0;
}

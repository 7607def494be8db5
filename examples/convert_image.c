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
  // A NULL format lets the library choose it from the file name. The
  // library's text says what went wrong; the line after it, with which file.
  int failed = Failed(NImageCreateFromFileA(argv[1], NULL, &image), "NImageCreateFromFileA");
  if (failed) {
    fprintf(stderr, "convert_image: %s cannot be read\n", argv[1]);
  } else if ((failed = Failed(NImageSaveToFileA(image, argv[2], NULL), "NImageSaveToFileA"))) {
    fprintf(stderr, "convert_image: %s cannot be written\n", argv[2]);
  }
  // Every object of the toolkit is freed with NObjectFree; NULL is no object.
  NObjectFree(image);
  return failed ? 1 : 0;
}

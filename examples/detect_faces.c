// Finds the faces of a photo, prints each face's box, eyes and confidence,
// and writes a copy of the photo with the faces marked:
//   detect_faces photo.jpg marked.png [MIN-IOD]
// MIN-IOD is the smallest distance between the eyes, in pixels, of a face
// looked for: 40 unless given, faces about 80 pixels wide; down to 10 for
// the small faces of group photos.
#include <stdio.h>
#include <stdlib.h>

#include <NImage.h>
#include <NImageFile.h>
#include <NImageOperations.h>
#include <NLExtractor.h>
#include <NParameters.h>
#include <NPixelFormat.h>
#include <NleFaceDetection.h>

#include "ExampleErrors.h"

// The pixels of a 24-bit RGB image, three bytes a pixel, row after row.
typedef struct Canvas_ {
  NByte* pixels;
  NUInt width, height, stride;
} Canvas;

static void PutPixel(const Canvas* canvas, NInt x, NInt y, NByte r, NByte g, NByte b) {
  // Boxes may lie partly outside the photo; what is outside is not drawn.
  if (x < 0 || y < 0 || (NUInt)x >= canvas->width || (NUInt)y >= canvas->height) return;
  NByte* pixel = canvas->pixels + (size_t)y * canvas->stride + (size_t)x * 3;
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
}

// A box two pixels wide around the face, in red.
static void DrawBox(const Canvas* canvas, const NleFace* face) {
  for (NInt t = 0; t < 2; ++t) {
    for (NInt x = face->X; x < face->X + face->Width; ++x) {
      PutPixel(canvas, x, face->Y + t, 255, 0, 0);
      PutPixel(canvas, x, face->Y + face->Height - 1 - t, 255, 0, 0);
    }
    for (NInt y = face->Y; y < face->Y + face->Height; ++y) {
      PutPixel(canvas, face->X + t, y, 255, 0, 0);
      PutPixel(canvas, face->X + face->Width - 1 - t, y, 255, 0, 0);
    }
  }
}

// A small green cross on an eye that was found.
static void DrawEye(const Canvas* canvas, const NleEye* eye) {
  if (eye->Confidence <= 0) return;
  for (NInt d = -3; d <= 3; ++d) {
    PutPixel(canvas, eye->X + d, eye->Y, 0, 255, 0);
    PutPixel(canvas, eye->X, eye->Y + d, 0, 255, 0);
  }
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: %s PHOTO MARKED-COPY [MIN-IOD]\n", argv[0]);
    return 2;
  }
  HNImage photo = NULL, gray = NULL, marked = NULL;
  HNLExtractor extractor = NULL;
  NleFace* faces = NULL;
  NInt faceCount = 0;
  // MinIod is an NInt (NLExtractor.h).
  NInt minIod = argc == 4 ? (NInt)atoi(argv[3]) : 0;
  Canvas canvas;
  // The detector works on 8-bit gray; the marks go on a colour copy.
  int failed =
      Failed(NImageCreateFromFileA(argv[1], NULL, &photo), "NImageCreateFromFileA") ||
      Failed(NImageCreateFromImage(NPF_GRAY8, 0, photo, &gray), "NImageCreateFromImage") ||
      Failed(NImageCreateFromImage(NPF_RGB24, 0, photo, &marked), "NImageCreateFromImage") ||
      Failed(NImageGetPixels(marked, (void**)&canvas.pixels), "NImageGetPixels") ||
      Failed(NImageGetWidth(marked, &canvas.width), "NImageGetWidth") ||
      Failed(NImageGetHeight(marked, &canvas.height), "NImageGetHeight") ||
      Failed(NImageGetStride(marked, &canvas.stride), "NImageGetStride") ||
      Failed(NleCreate(&extractor), "NleCreate") ||
      (argc == 4 &&
       Failed(NObjectSetParameterW(extractor, NLE_PARAMETER_MIN_IOD, &minIod),
              "NObjectSetParameterW(MinIod)")) ||
      Failed(NObjectGetParameterW(extractor, NLE_PARAMETER_MIN_IOD, &minIod),
             "NObjectGetParameterW(MinIod)") ||
      Failed(NleDetectFaces(extractor, gray, &faceCount, &faces), "NleDetectFaces");
  printf("%d face(s)\n", failed ? 0 : (int)faceCount);
  if (!failed && faceCount == 0) {
    printf("no face with eyes %d or more pixels apart (MinIod); for smaller faces give a "
           "smaller MIN-IOD, down to 10: %s %s %s 10\n",
           (int)minIod, argv[0], argv[1], argv[2]);
  }
  for (NInt i = 0; !failed && i < faceCount; ++i) {
    // The eyes of each face, with its roll refined on the way.
    NleDetectionDetails details;
    failed = Failed(NleDetectFacialFeatures(extractor, gray, &faces[i], &details),
                    "NleDetectFacialFeatures");
    if (failed) break;
    const NleFace* face = &details.Face;
    printf("face %d: box %d,%d %dx%d, roll %d, confidence %.1f", (int)i + 1, (int)face->X,
           (int)face->Y, (int)face->Width, (int)face->Height, (int)face->Roll, face->Confidence);
    if (details.EyesAvailable) {
      printf(", eyes %d,%d and %d,%d", (int)details.LeftEyeCenter.X,
             (int)details.LeftEyeCenter.Y, (int)details.RightEyeCenter.X,
             (int)details.RightEyeCenter.Y);
    }
    printf("\n");
    DrawBox(&canvas, face);
    DrawEye(&canvas, &details.LeftEyeCenter);
    DrawEye(&canvas, &details.RightEyeCenter);
  }
  if (!failed) failed = Failed(NImageSaveToFileA(marked, argv[2], NULL), "NImageSaveToFileA");
  // The face array is a memory block of the toolkit; the rest are objects.
  NFree(faces);
  NObjectFree(extractor);
  NObjectFree(marked);
  NObjectFree(gray);
  NObjectFree(photo);
  return failed ? 1 : 0;
}

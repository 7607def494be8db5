// Enrols people from photos and identifies a new photo among them:
//   enrol_identify GALLERY PROBE
// GALLERY holds one folder per person, named for the person, with photos of
// that person's face. Each person is enrolled as one template made from all
// of their photos; the probe photo is compared with every person, and the
// best matches are printed with their scores (0 to 1, higher is more alike).
// Photos are files the image library reads, or 8-bit binary PGM files, which
// the example reads itself to show how pixels in memory become an image.
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <NImageFile.h>
#include <NImageOperations.h>
#include <NLTemplate.h>
#include <NParameters.h>
#include <NPixelFormat.h>
#include <NleExtraction.h>
#include <NleTemplates.h>
#include <NlsMatcher.h>

#include "ExampleErrors.h"

enum { kMaxPhotosPerPerson = 64, kMaxPeople = 4096, kBestShown = 5 };

typedef struct Person_ {
  char name[256];
  void* stored;  // the enrolled template in its stored form
  NSizeType size;
  double score;  // against the probe
} Person;

// An 8-bit binary PGM file ("P5", largest value 255) as a gray image.
static NResult ReadPgm(const char* path, HNImage* image) {
  NResult result = N_E_FORMAT;
  FILE* file = fopen(path, "rb");
  if (file == NULL) return N_E_FILE_NOT_FOUND;
  unsigned width = 0, height = 0, maxValue = 0;
  if (fscanf(file, "P5 %u %u %u", &width, &height, &maxValue) == 3 && maxValue == 255 &&
      fgetc(file) != EOF && width > 0 && height > 0 && width <= 65535 && height <= 65535) {
    unsigned char* pixels = malloc((size_t)width * height);
    if (pixels != NULL && fread(pixels, 1, (size_t)width * height, file) == (size_t)width * height) {
      result = NImageCreateFromData(NPF_GRAY8, width, height, 0, 0, 0, width, pixels, image);
    }
    free(pixels);
  }
  fclose(file);
  return result;
}

// What a photo without a face template lacked, and the extractor parameter
// that decides it (NleFaceRecords.h).
static const char* RefusalMeaning(NleExtractionStatus status) {
  switch (status) {
    case nleesFaceNotDetected:
      return "no face found (a smaller face needs a smaller MinIod)";
    case nleesEyesNotDetected:
      return "the face's eyes were not found";
    case nleesCountQualityTooLow:
      return "face quality too low (FaceQualityThreshold): too few grey levels";
    case nleesConstantsQualityTooLow:
      return "face quality too low (FaceQualityThreshold): too much of the face flat";
    case nleesSharpnessQualityTooLow:
      return "face quality too low (FaceQualityThreshold): too little detail";
    default:
      return "no face template";
  }
}

// The face template of one photo, or NULL when the photo yields none.
static HNLTemplate PhotoTemplate(HNLExtractor extractor, const char* path) {
  HNImage photo = NULL, gray = NULL;
  HNLTemplate face = NULL;
  NleDetectionDetails details;
  NleExtractionStatus status = nleesNone;
  size_t length = strlen(path);
  NResult loaded = length > 4 && strcmp(path + length - 4, ".pgm") == 0
                       ? ReadPgm(path, &photo)
                       : NImageCreateFromFileA(path, NULL, &photo);
  // The extractor works on 8-bit gray.
  if (!Failed(loaded, path) &&
      !Failed(NImageCreateFromImage(NPF_GRAY8, 0, photo, &gray), "NImageCreateFromImage") &&
      !Failed(NleExtract(extractor, gray, &details, &status, &face), "NleExtract") &&
      status != nleesTemplateCreated) {
    fprintf(stderr, "%s: %s\n", path, RefusalMeaning(status));
  }
  NObjectFree(gray);
  NObjectFree(photo);
  return face;
}

// A template in its stored form, the form matchers compare and programs keep.
static void* SaveTemplate(HNLTemplate face, NSizeType* size) {
  void* stored = NULL;
  // Asked with no buffer, the call gives the size the stored form needs.
  if (Failed(NLTemplateSaveToMemory(face, NULL, 0, 0, size), "NLTemplateSaveToMemory") ||
      Failed(NAlloc(*size, &stored), "NAlloc")) {
    return NULL;
  }
  if (Failed(NLTemplateSaveToMemory(face, stored, *size, 0, size), "NLTemplateSaveToMemory")) {
    NFree(stored);
    return NULL;
  }
  return stored;
}

// Enrols the photos of one person's folder as one template; 0 when none of
// them gave a face template.
static int EnrolPerson(HNLExtractor extractor, const char* folder, Person* person) {
  HNLTemplate faces[kMaxPhotosPerPerson];
  NInt count = 0;
  char path[4096];
  DIR* photos = opendir(folder);
  if (photos == NULL) return 0;
  for (struct dirent* entry; count < kMaxPhotosPerPerson && (entry = readdir(photos)) != NULL;) {
    if (entry->d_name[0] == '.') continue;
    snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
    faces[count] = PhotoTemplate(extractor, path);
    if (faces[count] != NULL) ++count;
  }
  closedir(photos);
  // The person's templates become one that holds what they share.
  HNLTemplate enrolled = NULL;
  if (count > 0 && !Failed(NleGeneralize(extractor, count, faces, &enrolled), "NleGeneralize")) {
    person->stored = SaveTemplate(enrolled, &person->size);
  }
  NObjectFree(enrolled);
  for (NInt i = 0; i < count; ++i) NObjectFree(faces[i]);
  return person->stored != NULL;
}

static int ByScoreDescending(const void* a, const void* b) {
  double left = ((const Person*)a)->score, right = ((const Person*)b)->score;
  return (left < right) - (left > right);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s GALLERY PROBE\n", argv[0]);
    return 2;
  }
  HNLExtractor extractor = NULL;
  HNlsMatcher matcher = NULL;
  // A threshold of 0 keeps every score, so that people can be ranked.
  const double keepEveryScore = 0;
  if (Failed(NleCreate(&extractor), "NleCreate") || Failed(NlsmCreate(&matcher), "NlsmCreate") ||
      Failed(NObjectSetParameterW(matcher, NLSM_PARAMETER_MATCHING_THRESHOLD, &keepEveryScore),
             "NObjectSetParameterW")) {
    return 1;
  }

  DIR* gallery = opendir(argv[1]);
  if (gallery == NULL) {
    perror(argv[1]);
    return 1;
  }
  Person* people = calloc(kMaxPeople, sizeof(Person));
  int peopleCount = 0;
  char folder[4096];
  struct stat info;
  for (struct dirent* entry;
       people != NULL && peopleCount < kMaxPeople && (entry = readdir(gallery)) != NULL;) {
    snprintf(folder, sizeof folder, "%s/%s", argv[1], entry->d_name);
    if (entry->d_name[0] == '.' || stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    Person* person = &people[peopleCount];
    snprintf(person->name, sizeof person->name, "%s", entry->d_name);
    if (EnrolPerson(extractor, folder, person)) ++peopleCount;
  }
  closedir(gallery);
  printf("%d people enrolled\n", peopleCount);

  // Identification compares one probe with many templates: the probe is
  // prepared once, then each person's template is scored against it.
  int exitCode = 1;
  NSizeType probeSize = 0;
  HNLTemplate probeFace = PhotoTemplate(extractor, argv[2]);
  void* probe = probeFace != NULL ? SaveTemplate(probeFace, &probeSize) : NULL;
  if (probe != NULL &&
      !Failed(NlsmIdentifyStart(matcher, probe, probeSize, NULL), "NlsmIdentifyStart")) {
    exitCode = 0;
    for (int i = 0; i < peopleCount && exitCode == 0; ++i) {
      if (Failed(NlsmIdentifyNext(matcher, people[i].stored, people[i].size, NULL,
                                  &people[i].score), "NlsmIdentifyNext")) {
        exitCode = 1;
      }
    }
    NlsmIdentifyEnd(matcher);
  }
  if (exitCode == 0) {
    qsort(people, (size_t)peopleCount, sizeof(Person), ByScoreDescending);
    for (int i = 0; i < peopleCount && i < kBestShown; ++i) {
      printf("%d. %s %.3f\n", i + 1, people[i].name, people[i].score);
    }
  }

  NFree(probe);
  NObjectFree(probeFace);
  for (int i = 0; i < peopleCount; ++i) NFree(people[i].stored);
  free(people);
  NObjectFree(matcher);
  NObjectFree(extractor);
  return exitCode;
}

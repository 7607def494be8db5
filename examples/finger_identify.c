// Enrols the first impression of each finger of a set of fingerprint images
// and identifies the other impressions among them:
//   finger_identify SET PPI GALLERY
// SET holds images named FINGER_IMPRESSION.EXT (101_1.tif, 101_2.tif, ...),
// PPI is the resolution of its scanner in pixels per inch, and GALLERY the
// file the enrolled fingers are saved to, as one finger template, and
// loaded back from before the others are identified.
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <NFExtractor.h>
#include <NFMatcher.h>
#include <NFRecord.h>
#include <NFTemplate.h>
#include <NImageFile.h>
#include <NImageOperations.h>
#include <NParameters.h>
#include <NPixelFormat.h>

#include "ExampleErrors.h"

enum { kMaxPrints = 4096, kNameLength = 256 };

// Where a record is of and how it was taken. The extractor stores both in
// the record; the finger template matcher compares only records of the same
// finger position, or of an unknown one.
//  - position: 0 unknown, 1 to 5 the right thumb to little finger, 6 to 10
//    the left. The set's file names say which images are of one finger,
//    not which finger that is.
//  - impressionType: 0 a live-scan plain impression, a finger laid flat on
//    a scanner, as a reader takes it (1 rolled, 2 and 3 scanned from ink).
static const NInt kUnknownFinger = 0;
static const NInt kLiveScanPlain = 0;

// What a refused print lacked, and the extractor parameter that decides it.
static const char* RefusalMeaning(NfeExtractionStatus status) {
  switch (status) {
    case nfeesTooFewMinutiae:
      return "too few minutiae (MinMinutiaCount): a small, dry or smudged print, or a wrong "
             "resolution";
    case nfeesQualityCheckFailed:
      return "quality too low (QualityThreshold; UseQuality 0 turns the check off): its ridges "
             "are too unclear";
    default:
      return "no record";
  }
}

// The record of one image file, or NULL. Files of a scanner rarely say
// their resolution (the set's TIFF files have none), and the extractor
// refuses an image without one: the image is copied, as 8-bit gray, with
// the scanner's resolution.
static HNObject ExtractPrint(HNFExtractor extractor, const char* path, float ppi) {
  HNImage file = NULL, print = NULL;
  HNObject record = NULL;
  NfeExtractionStatus status = nfeesTemplateCreated;
  if (!Failed(NImageCreateFromFileA(path, NULL, &file), path) &&
      !Failed(NImageCreateFromImageEx(NPF_GRAY8, 0, ppi, ppi, file, &print),
              "NImageCreateFromImageEx") &&
      !Failed(NfeExtract(extractor, print, kUnknownFinger, kLiveScanPlain, &status, &record),
              "NfeExtract") &&
      status != nfeesTemplateCreated) {
    printf("%s: %s\n", path, RefusalMeaning(status));
  }
  NObjectFree(print);
  NObjectFree(file);
  return record;
}

// A record's stored form, the form matchers compare, in a block freed with
// NFree; NULL on failure.
static void* StoredRecord(HNObject record, NSizeType* size) {
  void* stored = NULL;
  if (Failed(NFRecordSaveToMemory(record, NULL, 0, 0, size), "NFRecordSaveToMemory") ||
      Failed(NAlloc(*size, &stored), "NAlloc")) {
    return NULL;
  }
  if (Failed(NFRecordSaveToMemory(record, stored, *size, 0, size), "NFRecordSaveToMemory")) {
    NFree(stored);
    return NULL;
  }
  return stored;
}

static int ByName(const void* a, const void* b) { return strcmp((const char*)a, (const char*)b); }

// The set's image names, sorted, each kNameLength bytes; NULL when the
// folder cannot be read.
static char* ListPrints(const char* set, int* count) {
  DIR* folder = opendir(set);
  char* names = folder != NULL ? calloc(kMaxPrints, kNameLength) : NULL;
  *count = 0;
  for (struct dirent* entry; names != NULL && *count < kMaxPrints && (entry = readdir(folder));) {
    if (strchr(entry->d_name, '_') != NULL && strlen(entry->d_name) < kNameLength) {
      strcpy(names + (size_t)*count * kNameLength, entry->d_name);
      ++*count;
    }
  }
  if (folder != NULL) closedir(folder);
  if (names != NULL) qsort(names, (size_t)*count, kNameLength, ByName);
  return names;
}

// The finger a name is of (its part before '_') and whether it is the
// finger's first impression.
static size_t FingerLength(const char* name) { return (size_t)(strchr(name, '_') - name); }
static int IsFirstImpression(const char* name) { return strncmp(strchr(name, '_'), "_1.", 3) == 0; }

// Saves the enrolled records as one finger template file.
static int SaveGallery(HNFTemplate gallery, const char* path) {
  NSizeType size = 0;
  void* stored = NULL;
  int saved = !Failed(NFTemplateSaveToMemory(gallery, NULL, 0, 0, &size),
                      "NFTemplateSaveToMemory") &&
              !Failed(NAlloc(size, &stored), "NAlloc") &&
              !Failed(NFTemplateSaveToMemory(gallery, stored, size, 0, &size),
                      "NFTemplateSaveToMemory");
  FILE* file = saved ? fopen(path, "wb") : NULL;
  saved = file != NULL && fwrite(stored, 1, size, file) == size;
  if (file != NULL) saved = fclose(file) == 0 && saved;
  if (!saved) perror(path);
  NFree(stored);
  return saved;
}

// The whole file in a block freed with free; NULL when it cannot be read.
static void* ReadFile(const char* path, NSizeType* size) {
  FILE* file = fopen(path, "rb");
  void* bytes = NULL;
  long length = -1;
  if (file != NULL && fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) > 0 &&
      fseek(file, 0, SEEK_SET) == 0 && (bytes = malloc((size_t)length)) != NULL &&
      fread(bytes, 1, (size_t)length, file) != (size_t)length) {
    free(bytes);
    bytes = NULL;
  }
  if (file != NULL) fclose(file);
  if (bytes == NULL) perror(path);
  *size = (NSizeType)length;
  return bytes;
}

int main(int argc, char** argv) {
  if (argc != 4 || atof(argv[2]) <= 0) {
    fprintf(stderr, "usage: %s SET PPI GALLERY\n", argv[0]);
    return 2;
  }
  const char* set = argv[1];
  const float ppi = (float)atof(argv[2]);
  int printCount = 0;
  char* names = ListPrints(set, &printCount);
  if (names == NULL) {
    perror(set);
    return 1;
  }
  HNFExtractor extractor = NULL;
  HNFMatcher matcher = NULL;
  HNFTemplate gallery = NULL;
  if (Failed(NfeCreate(&extractor), "NfeCreate") || Failed(NfmCreate(&matcher), "NfmCreate") ||
      Failed(NFTemplateCreate(&gallery), "NFTemplateCreate")) {
    return 1;
  }

  // Enrolment: each finger's first impression, in name order, so that the
  // template's record k is of the k-th finger enrolled.
  char path[4096];
  char enrolled[kMaxPrints][16];
  int enrolledCount = 0;
  for (int i = 0; i < printCount; ++i) {
    const char* name = names + (size_t)i * kNameLength;
    if (!IsFirstImpression(name) || FingerLength(name) >= sizeof enrolled[0]) continue;
    snprintf(path, sizeof path, "%s/%s", set, name);
    HNObject record = ExtractPrint(extractor, path, ppi);
    // The template keeps a copy; the handle it gives for the copy belongs
    // to the template, and the record stays ours.
    HNFRecord copy = NULL;
    if (record != NULL && !Failed(NFTemplateAddRecordCopy(gallery, record, &copy),
                                  "NFTemplateAddRecordCopy")) {
      snprintf(enrolled[enrolledCount++], sizeof enrolled[0], "%.*s", (int)FingerLength(name),
               name);
    }
    NObjectFree(record);
  }
  int exitCode = enrolledCount > 0 && SaveGallery(gallery, argv[3]) ? 0 : 1;
  printf("%d finger(s) enrolled, saved to %s\n", enrolledCount, argv[3]);

  // The saved template read back: its records' stored forms lie in the
  // file's bytes, which the matcher compares as they are.
  NSizeType gallerySize = 0;
  void* stored = exitCode == 0 ? ReadFile(argv[3], &gallerySize) : NULL;
  NInt recordCount = 0;
  const void** records = NULL;
  NSizeType* recordSizes = NULL;
  if (stored == NULL ||
      Failed(NFTemplateUnpack(stored, gallerySize, NULL, NULL, NULL, NULL, NULL, &recordCount,
                              NULL, NULL),
             "NFTemplateUnpack") ||
      (records = calloc((size_t)recordCount + 1, sizeof *records)) == NULL ||
      (recordSizes = calloc((size_t)recordCount + 1, sizeof *recordSizes)) == NULL ||
      Failed(NFTemplateUnpack(stored, gallerySize, NULL, NULL, NULL, NULL, NULL, &recordCount,
                              records, recordSizes),
             "NFTemplateUnpack")) {
    exitCode = 1;
  } else {
    printf("%d record(s) loaded from %s\n", (int)recordCount, argv[3]);
  }

  // Identification of every other impression: the best score among the
  // enrolled fingers. The matcher answers 0 below its threshold.
  NInt threshold = 0;
  if (exitCode == 0 && Failed(NObjectGetParameterW(matcher, NFM_PARAMETER_MATCHING_THRESHOLD,
                                                   &threshold),
                              "NObjectGetParameterW")) {
    exitCode = 1;
  }
  int probes = 0, right = 0, unknown = 0;
  for (int i = 0; exitCode == 0 && i < printCount; ++i) {
    const char* name = names + (size_t)i * kNameLength;
    if (IsFirstImpression(name)) continue;
    snprintf(path, sizeof path, "%s/%s", set, name);
    HNObject record = ExtractPrint(extractor, path, ppi);
    NSizeType probeSize = 0;
    void* probe = record != NULL ? StoredRecord(record, &probeSize) : NULL;
    NObjectFree(record);
    if (probe == NULL) continue;
    // The probe is prepared once, then compared with each enrolled record.
    NInt best = 0, bestIndex = -1;
    if (Failed(NfmIdentifyStart(matcher, probe, probeSize, NULL), "NfmIdentifyStart")) {
      exitCode = 1;
    } else {
      for (NInt k = 0; exitCode == 0 && k < recordCount; ++k) {
        NInt score = 0;
        if (Failed(NfmIdentifyNext(matcher, records[k], recordSizes[k], NULL, &score),
                   "NfmIdentifyNext")) {
          exitCode = 1;
        } else if (score > best) {
          best = score;
          bestIndex = k;
        }
      }
      NfmIdentifyEnd(matcher);
    }
    NFree(probe);
    if (exitCode != 0) break;
    ++probes;
    if (bestIndex < 0) {
      ++unknown;
      printf("%s: no enrolled finger scores %d or more\n", name, (int)threshold);
    } else {
      const char* finger = enrolled[bestIndex];
      const int same =
          strlen(finger) == FingerLength(name) && strncmp(finger, name, strlen(finger)) == 0;
      right += same;
      printf("%s: finger %s, score %d%s\n", name, finger, (int)best, same ? "" : " (wrong)");
    }
  }
  if (exitCode == 0) {
    printf("%d of %d impression(s) identified as their finger, %d matched none\n", right, probes,
           unknown);
  }
  free(recordSizes);
  free(records);
  free(stored);
  free(names);
  NObjectFree(gallery);
  NObjectFree(matcher);
  NObjectFree(extractor);
  return exitCode;
}

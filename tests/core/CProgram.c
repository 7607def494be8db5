// A plain C11 program over the core runtime's shared library: the exports
// link and behave from C as they do from C++. Returns the number of failed
// checks.
#include <stdio.h>
#include <string.h>

#include "NErrors.h"
#include "NMemory.h"
#include "NObject.h"

static int failures = 0;

// Counts a failure and carries on, so a caller must return by itself when later steps depend on
// the result.
static void Check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

static void FreeingNothingIsHarmless(void) {
  NObjectFree(NULL);
  NFree(NULL);
  NErrorRecordFree(NULL);
}

static void BlocksComeAndGo(void) {
  void* block = NULL;
  Check(NCAlloc(16, &block) == N_OK && block != NULL, "NCAlloc gives a block");
  if (block == NULL) return;
  static const NByte kZeros[16] = {0};
  Check(memcmp(block, kZeros, sizeof kZeros) == 0, "NCAlloc zeroes the block");
  // Looking at the last byte shows that the fill reaches the end of the block.
  Check(NFill(block, 0xAB, 16) == N_OK && ((NByte*)block)[15] == 0xAB, "NFill fills");
  NFree(block);
}

static void RefusalsLeaveAnErrorRecord(void) {
  // Clears older records, so the one found below must come from this refusal.
  NErrorReset();
  Check(NAlloc(4, NULL) == N_E_ARGUMENT_NULL, "NAlloc refuses a NULL output");
  HNError record = NErrorGetLast();
  Check(record != NULL, "the refusal leaves an error record");
  if (record == NULL) return;
  Check(NErrorRecordGetCode(record) == N_E_ARGUMENT_NULL, "the record keeps the code");
  NWChar name[16];
  static const NWChar kName[] = u"ppBlock";
  // The length 7 leaves out the terminator, while sizeof kName includes it, so the comparison also
  // covers the ending. The buffer is compared only after the getter has reported success.
  Check(NErrorRecordGetParamNameW(record, name) == 7 && memcmp(name, kName, sizeof kName) == 0,
        "the record names the argument");
  NErrorReset();
  Check(NErrorGetLast() == NULL, "NErrorReset clears the record");
}

// An exit status of zero means that no check failed.
int main(void) {
  FreeingNothingIsHarmless();
  BlocksComeAndGo();
  RefusalsLeaveAnErrorRecord();
  return failures;
}

// How the examples report a failed call: the call, its result code and the
// text the library recorded for it. Copy it beside an example.
#pragma once

#include <stdio.h>

#include <NErrors.h>
#include <NMemory.h>
#include <NStrings.h>

// Nonzero, after printing the failure, when result is a failure.
static inline int Failed(NResult result, const char* call) {
  if (NSucceeded(result)) return 0;
  // The failing call left its record on this thread; the default text of the
  // code stands in when it left none (the record then is an older failure's).
  HNError error = NErrorGetLast();
  const NWChar* message = error != NULL && error->code == result && error->message != NULL
                              ? error->message
                              : NErrorGetDefaultMessage(result);
  NAChar* text = NULL;
  NStrW2A(message, &text);
  fprintf(stderr, "%s failed (%d): %s\n", call, (int)result, text != NULL ? text : "");
  NFree(text);
  return 1;
}

// Stands in for the credential-provider module beside the launcher: each
// modal entry point appends its own name and a line break to the file that
// the variable GLIMRA_LAUNCHER_STUB_RECORD names. Built without
// LAUNCHER_STUB_WITHOUT_STARTUP it has all three; with it, it lacks
// RunModalStartUp.
#include <stdio.h>
#include <stdlib.h>

#define STUB_EXPORT __attribute__((visibility("default")))

static void RecordCall(const char* entryName) {
  const char* path = getenv("GLIMRA_LAUNCHER_STUB_RECORD");
  if (path == NULL) return;
  FILE* record = fopen(path, "a");
  if (record == NULL) return;
  fprintf(record, "%s\n", entryName);
  fclose(record);
}

STUB_EXPORT void RunModalManagerFromStartMenu(void) { RecordCall("RunModalManagerFromStartMenu"); }

#ifndef LAUNCHER_STUB_WITHOUT_STARTUP
STUB_EXPORT void RunModalStartUp(void) { RecordCall("RunModalStartUp"); }
#endif

STUB_EXPORT void RunModalEditFaceSettingsBasic(void) { RecordCall("RunModalEditFaceSettingsBasic"); }

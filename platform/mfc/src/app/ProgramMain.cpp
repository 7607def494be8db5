// The program form's entry (target PlatformMfcMain): a program whose
// application object is a global needs no main of its own.
#include "platform/mfc/WinApp.h"

int main(int argc, char** argv) { return platform::mfc::RunProgramApplication(argc, argv); }

// The Glimra program: its application object, run by the toolkit's program
// form.
#include "app/GlimraApp.h"

CGlimraApp theApp;

int main(int argc, char** argv) { return platform::mfc::RunProgramApplication(argc, argv); }

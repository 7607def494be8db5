// A module for the library tests, loaded by name from beside the test
// program.
extern "C" __attribute__((visibility("default"))) int FrameworkTestModuleAnswer() { return 42; }

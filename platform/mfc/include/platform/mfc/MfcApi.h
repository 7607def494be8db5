// The export macro of the MFC layer. Its classes are shared with the
// modules and programs above it, so their type information and virtual
// tables must be one per process: the classes keep default visibility on
// both sides of the library boundary.
#pragma once

#define AFX_API __attribute__((visibility("default")))

// The minutiae of both extractors over one print, for a person to compare
// where they agree and where one of them sees what the other does not.
#pragma once

#include <string>

#include "finger-road/PrintRoad.h"

// The print at twice its size, ours as green circles and the peer's as red
// crosses, written as a PNG to path; false when the print's pixels were not
// kept, std::runtime_error when the file cannot be written.
bool WriteMinutiaOverlay(const std::string& path, const PrintResult& print);

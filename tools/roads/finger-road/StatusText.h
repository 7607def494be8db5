// What an extraction status means, as a user reads it beside the print it
// is about; the library gives its statuses no text of their own.
#pragma once

#include <string>

#include "NFExtractor.h"

std::string ExtractionStatusText(NfeExtractionStatus status);

/*
 * Joins an error's file, line number and message into one line of text.
 */
#include "resgen/Diagnostics.h"

namespace resgen {

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
  return diagnostic.place.file + ":" + std::to_string(diagnostic.place.line) + ": " +
         diagnostic.message;
}

}  // namespace resgen

// The errors that the resource generator finds in a source tree, each with
// the file (relative to the source folder) and the line it belongs to, in
// the order they were found.
#pragma once

#include <string>
#include <vector>

namespace resgen {

struct SourcePlace {
  std::string file;
  int line = 0;
};

struct Diagnostic {
  SourcePlace place;
  std::string message;
};

class Diagnostics {
 public:
  void Error(const SourcePlace& place, std::string message) {
    errors_.push_back({place, std::move(message)});
  }
  bool Empty() const { return errors_.empty(); }
  const std::vector<Diagnostic>& Errors() const { return errors_; }

 private:
  std::vector<Diagnostic> errors_;
};

// "file:line: message", the form compilers use, so editors can jump to it.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

}  // namespace resgen

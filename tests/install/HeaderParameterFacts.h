// What a public header says of its parameter ids: every
// "#define X_PARAMETER_Y <id>" carries a comment that names the type of the
// value, the range a set must keep to and the default, as NParameters.h
// describes, for example
//   #define NFE_PARAMETER_MIN_MINUTIA_COUNT 119  // NInt 0..255, default 10; palm 0..65535, default 100
//   #define NFE_PARAMETER_PARAMS 10000  // group
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace parameterfacts {

// The range and default of one kind of object (finger or palm), as text:
// the test reads them as the parameter's own type.
struct Values {
  std::optional<std::string> minimum;
  std::optional<std::string> maximum;
  std::string defaultValue;
};

struct Fact {
  std::string macro;
  int id = 0;
  int line = 0;
  // "group", or the C type of the value: NBool, NByte, NShort, NInt,
  // NUInt, float or double.
  std::string type;
  Values values;
  // What the comment gives after "; palm"; the same as values when it
  // says nothing of palms.
  Values palm;
  // Why the comment is no fact; empty when it is one.
  std::string unreadable;
};

// Every parameter id of the header at path, in the order it defines them,
// those whose comment is missing or reads as no fact included. Throws
// std::runtime_error when the file cannot be read.
std::vector<Fact> ReadHeaderFacts(const std::string& path);

}  // namespace parameterfacts

// The words of one command line of the program after its command. A word
// that is missing, does not parse or is left over throws
// std::invalid_argument, so that a mistyped line is answered with an error
// instead of being carried out with made-up values.
#pragma once

#include <istream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace servicedouble {

class CommandWords {
 public:
  explicit CommandWords(std::istringstream& words) : words_(words) {}

  // An unsigned word refuses a sign: the stream would otherwise read "-1"
  // as the largest value instead of failing.
  template <typename Value>
  Value Next() {
    if constexpr (std::is_unsigned_v<Value>) {
      if ((words_ >> std::ws).peek() == '-') {
        throw std::invalid_argument("bad arguments");
      }
    }
    Value value{};
    if (!(words_ >> value)) throw std::invalid_argument("bad arguments");
    return value;
  }

  // The next word, when the line has one.
  std::optional<std::string> Optional() {
    if (AtEnd()) return std::nullopt;
    return Next<std::string>();
  }

  // Every word left on the line.
  template <typename Value>
  std::vector<Value> Rest() {
    std::vector<Value> values;
    while (!AtEnd()) values.push_back(Next<Value>());
    return values;
  }

  // Refuses words beyond those the command takes.
  void End() {
    if (!AtEnd()) throw std::invalid_argument("bad arguments");
  }

 private:
  bool AtEnd() { return (words_ >> std::ws).eof(); }

  std::istringstream& words_;
};

}  // namespace servicedouble

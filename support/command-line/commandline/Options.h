// A tool's command line, declared once: each option with its value's name,
// its meaning, its default (read from the variable it fills) and, for
// numbers, its range. Parse fills the variables, answers --help with every
// option and exits 0, and refuses an unknown option, a missing value or a
// bad number with "<tool>: <option>: <what is wrong>" and exit 2.
//
//   commandline::Options line("finger_road", "the fingerprint road on identity-labelled prints");
//   line.Number("--generalize", "N", "enrol from N impressions merged", &generalize, 1, 20);
//   if (const auto exit = line.Parse(argc, argv)) return *exit;
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "commandline/Values.h"

namespace commandline {

class Options {
 public:
  // Takes an option's value; throws std::invalid_argument with what is
  // wrong with it.
  using Taker = std::function<void(const std::string& value)>;

  Options(std::string tool, std::string purpose);

  const std::string& Tool() const { return tool_; }

  // An option without a value that sets *on.
  Options& Flag(const std::string& name, const std::string& help, bool* on);
  Options& Text(const std::string& name, const std::string& value, const std::string& help,
                std::string* text);
  Options& Path(const std::string& name, const std::string& value, const std::string& help,
                std::filesystem::path* path);
  // One of the choices.
  Options& Choice(const std::string& name, const std::string& help, std::string* choice,
                  std::vector<std::string> choices);
  // May be given more than once; each time adds one of the choices.
  Options& Choices(const std::string& name, const std::string& help,
                   std::vector<std::string>* chosen, std::vector<std::string> choices);
  template <typename T>
  Options& Number(const std::string& name, const std::string& value, const std::string& help,
                  T* number, T min, T max) {
    return Custom(name, value, help + " (" + RangeText(Bound(min), Bound(max), std::is_integral_v<T>) + ")",
                  DefaultOf(*number),
                  [number, min, max](const std::string& text) { *number = ParseNumber<T>(text, min, max); });
  }
  // An option whose value the taker reads (one given in order with others,
  // or a value of its own form); it may be given more than once.
  Options& Custom(const std::string& name, const std::string& value, const std::string& help,
                  const std::string& defaultText, Taker take);
  // The arguments that are not options, in order; at least `least` of them.
  Options& Operands(const std::string& value, const std::string& help,
                    std::vector<std::string>* operands, std::size_t least);
  // The option just declared must be given.
  Options& Required();

  // nullopt when the tool goes on; otherwise the exit code (0 after --help,
  // 2 after a wrong use, whose message is printed). Standard output is
  // flushed per line from here on, so that a reader on a pipe sees each
  // result as it comes.
  std::optional<int> Parse(int argc, const char* const* argv);
  std::optional<int> Parse(int argc, char** argv) {
    return Parse(argc, const_cast<const char* const*>(argv));
  }

  // The whole help: usage, purpose and every option.
  std::string Help() const;

 private:
  struct Option {
    std::string name;
    std::string value;  // empty for a flag
    std::string help;
    std::string defaultText;
    Taker take;
    bool required = false;
    bool given = false;
  };

  template <typename T>
  static std::string DefaultOf(const T& number) {
    if constexpr (std::is_integral_v<T>) {
      return std::to_string(number);
    } else {
      return RealText(number);
    }
  }

  Options& Add(Option option);
  Option* Find(const std::string& name);
  // Takes the arguments; throws UsageError.
  void Take(int argc, const char* const* argv);
  std::string Usage() const;

  std::string tool_;
  std::string purpose_;
  std::vector<Option> options_;
  std::string operandValue_;
  std::string operandHelp_;
  std::vector<std::string>* operands_ = nullptr;
  std::size_t leastOperands_ = 0;
};

}  // namespace commandline

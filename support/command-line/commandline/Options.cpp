/*
 * Collects declared options in a list and then reads the arguments against it. Each option comes
 * down to its texts and a taker, the function that receives its value; the takers made here write
 * through the caller's pointers, so those variables must live until Parse has run. Parse looks for
 * a help request first, then lets Take walk the arguments, and turns a UsageError into a message
 * and an exit code. Variables filled before such an error keep their new values.
 */
#include "commandline/Options.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "commandline/Failures.h"

namespace commandline {

namespace {

constexpr std::size_t kHelpColumn = 26;

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// An argument that stands where a value should and is an option itself
// ("--set --ppi 500") is no value: the value is missing.
bool LooksLikeOption(const std::string& argument) {
  // Only two dashes count, so a negative number such as -5 can follow its option as a value. The
  // size test lets a bare "--" be a value too.
  return argument.size() > 2 && argument.compare(0, 2, "--") == 0;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : ", ") + word;
  return joined;
}

// The returned taker owns its copy of the choices and calls `keep` only after an exact match. Its
// std::invalid_argument becomes a UsageError in Take, which knows the option's name.
Options::Taker ChoiceTaker(std::vector<std::string> choices, std::function<void(const std::string&)> keep) {
  return [choices = std::move(choices), keep = std::move(keep)](const std::string& value) {
    if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
      throw std::invalid_argument("'" + value + "' is none of " + Joined(choices));
    }
    keep(value);
  };
}

}  // namespace

Options::Options(std::string tool, std::string purpose)
    : tool_(std::move(tool)), purpose_(std::move(purpose)) {}

Options& Options::Add(Option option) {
  options_.push_back(std::move(option));
  return *this;
}

Options& Options::Flag(const std::string& name, const std::string& help, bool* on) {
  // The empty value name is what marks a flag: Take then accepts no value and calls the taker with
  // an empty string.
  return Add({name, "", help, "", [on](const std::string&) { *on = true; }});
}

Options& Options::Text(const std::string& name, const std::string& value, const std::string& help,
                       std::string* text) {
  // The default shown in the help is the variable's content at this moment, so it must be set
  // before the option is declared.
  return Add({name, value, help, *text, [text](const std::string& given) { *text = given; }});
}

Options& Options::Path(const std::string& name, const std::string& value, const std::string& help,
                       std::filesystem::path* path) {
  return Add({name, value, help, path->string(),
              [path](const std::string& given) { *path = given; }});
}

Options& Options::Choice(const std::string& name, const std::string& help, std::string* choice,
                         std::vector<std::string> choices) {
  // Built before the choices are moved into the taker below.
  const std::string value = "{" + Joined(choices) + "}";
  return Add({name, value, help, *choice,
              ChoiceTaker(std::move(choices), [choice](const std::string& given) { *choice = given; })});
}

Options& Options::Choices(const std::string& name, const std::string& help,
                          std::vector<std::string>* chosen, std::vector<std::string> choices) {
  const std::string value = "{" + Joined(choices) + "}";
  // "all" is only help text: when the option is absent nothing is added to the vector, and the
  // caller has to read that as every choice.
  return Add({name, value, help + "; may be given more than once", "all",
              ChoiceTaker(std::move(choices),
                          [chosen](const std::string& given) { chosen->push_back(given); })});
}

Options& Options::Custom(const std::string& name, const std::string& value, const std::string& help,
                         const std::string& defaultText, Taker take) {
  return Add({name, value, help, defaultText, std::move(take)});
}

Options& Options::Operands(const std::string& value, const std::string& help,
                           std::vector<std::string>* operands, std::size_t least) {
  operandValue_ = value;
  operandHelp_ = help;
  operands_ = operands;
  leastOperands_ = least;
  return *this;
}

Options& Options::Required() {
  // Marks the last entry of the list, so at least one option must have been declared before.
  options_.back().required = true;
  return *this;
}

Options::Option* Options::Find(const std::string& name) {
  // Names match in full, without abbreviations. The pointer goes into the vector and holds only
  // until another option is added.
  const auto found = std::find_if(options_.begin(), options_.end(),
                                  [&](const Option& option) { return option.name == name; });
  return found == options_.end() ? nullptr : &*found;
}

void Options::Take(int argc, const char* const* argv) {
  bool optionsEnded = false;
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    // An empty argument and a lone "-" count as operands, and so does everything after "--".
    // Anything else that starts with a dash must be a declared option, even "-5".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      if (operands_ == nullptr) throw UsageError(argument, "unexpected argument (see --help)");
      operands_->push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Splits at the first equals sign only, so "--set=a=b" gives the name "--set" and the value
    // "a=b". Without one, the name is the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    Option* option = Find(name);
    if (option == nullptr) throw UsageError(name, "unknown option (see --help)");
    option->given = true;
    if (option->value.empty()) {
      // Even "--name=" with nothing behind it is refused for a flag.
      if (equals != std::string::npos) throw UsageError(name, "takes no value");
      option->take("");
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      // This form takes the rest as it is, so it can pass an empty value or one that starts with
      // two dashes.
      value = argument.substr(equals + 1);
    } else if (at + 1 < argc && !LooksLikeOption(argv[at + 1])) {
      value = argv[++at];
    } else {
      throw UsageError(name, "needs a value (" + option->value + ")");
    }
    try {
      option->take(value);
    } catch (const std::invalid_argument& wrong) {
      // Only std::invalid_argument is reported as wrong use; another exception from a taker leaves
      // Parse as well.
      throw UsageError(name, wrong.what());
    }
  }
  // Checked after the loop, since a required option may stand anywhere among the arguments.
  for (const Option& option : options_) {
    if (option.required && !option.given) {
      throw UsageError(option.name, "is required (" + option.value + ")");
    }
  }
  if (operands_ != nullptr && operands_->size() < leastOperands_) {
    throw UsageError(operandValue_, "missing (see --help)");
  }
}

std::optional<int> Options::Parse(int argc, const char* const* argv) {
  // The buffering has to be set before anything is written to the stream, so this comes ahead of
  // the help text.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A separate pass before Take, so help is answered even when other arguments are wrong or
  // required ones are absent. After "--" the same word is an operand.
  for (int at = 1; at < argc && std::string(argv[at]) != "--"; ++at) {
    if (IsHelp(argv[at])) {
      std::fputs(Help().c_str(), stdout);
      return kExitDone;
    }
  }
  try {
    Take(argc, argv);
  } catch (const UsageError& error) {
    Complain(tool_, error.Option(), error.what());
    return kExitWrongUse;
  }
  return std::nullopt;
}

std::string Options::Usage() const {
  std::string usage = "usage: " + tool_;
  for (const Option& option : options_) {
    if (!option.required) continue;
    usage += " " + option.name + (option.value.empty() ? "" : " " + option.value);
  }
  // True when at least one option is not required; those are summed up in one word instead of
  // being listed.
  if (options_.size() > static_cast<std::size_t>(std::count_if(
                           options_.begin(), options_.end(), [](const Option& o) { return o.required; }))) {
    usage += " [OPTION]...";
  }
  if (operands_ != nullptr) usage += " " + operandValue_;
  return usage + "\n";
}

std::string Options::Help() const {
  std::string help = Usage() + purpose_ + "\n";
  const auto line = [&help](const std::string& left, const std::string& text) {
    std::string row = "  " + left;
    // Keeps at least two spaces before the text. "  --help" has 8 characters and gets 18 spaces; a
    // row of 25 or more puts its text on the next line, at the same column.
    row += row.size() + 1 < kHelpColumn ? std::string(kHelpColumn - row.size(), ' ')
                                        : "\n" + std::string(kHelpColumn, ' ');
    help += row + text + "\n";
  };
  if (operands_ != nullptr) {
    help += "\n";
    line(operandValue_, operandHelp_);
  }
  help += "\noptions:\n";
  for (const Option& option : options_) {
    std::string text = option.help;
    if (option.required) {
      text += " (required)";
    } else if (!option.value.empty()) {
      text += " (default: " + (option.defaultText.empty() ? std::string("none") : option.defaultText) + ")";
    }
    line(option.name + (option.value.empty() ? "" : " " + option.value), text);
  }
  line("--help", "prints this help and exits");
  return help;
}

}  // namespace commandline

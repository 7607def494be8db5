// resgen: checks a resource source folder and writes its C++ resource tables.
//
//   resgen --source DIR --output DIR --prefix NAME --header INCLUDE
//          --language CODE=FUNCTION [--language CODE=FUNCTION]...
//
// writes <output>/<NAME>Bitmaps.cpp and <output>/<NAME>_<CODE>.cpp for each
// language; the first language is the reference the others are checked
// against. Every error is printed as file:line: message, and then nothing is
// written: the previous outputs stay as they were, whole.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"
#include "resgen/SourceTree.h"
#include "resgen/TableWriter.h"

namespace {

constexpr char kTool[] = "resgen";

struct Options {
  std::filesystem::path source;
  std::filesystem::path output;
  std::string prefix;
  std::string header;
  std::vector<std::pair<std::string, std::string>> languages;  // code, function
};

// The command line read into the options; the exit code when the tool
// ends here (after --help or a wrong use).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  commandline::Options line(kTool, "Checks a resource source folder and writes its C++ resource tables");
  line.Path("--source", "DIR", "the resource source folder", &options.source).Required();
  line.Path("--output", "DIR", "the folder of the generated sources", &options.output).Required();
  line.Text("--prefix", "NAME", "the generated files' and tables' name", &options.prefix).Required();
  line.Text("--header", "INCLUDE", "the header that declares the tables' functions", &options.header).Required();
  line.Custom("--language", "CODE=FUNCTION",
              "a language of the texts and the function that returns its table; the first is the one "
              "the others are checked against; may be given more than once",
              "", [&options](const std::string& value) {
                const std::size_t equals = value.find('=');
                if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
                  throw std::invalid_argument("'" + value + "' is not CODE=FUNCTION");
                }
                options.languages.emplace_back(value.substr(0, equals), value.substr(equals + 1));
              })
      .Required();
  return line.Parse(argc, argv);
}

struct Output {
  std::filesystem::path path;
  std::string text;
};

// Writes every output beside its final name, then renames them into place;
// a failure removes what was written, so no output is ever half there.
bool WriteAll(const std::vector<Output>& outputs) {
  std::vector<std::filesystem::path> written;
  bool ok = true;
  for (const Output& output : outputs) {
    std::filesystem::path temporary = output.path;
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << output.text;
    out.close();
    written.push_back(temporary);
    if (!out) {
      commandline::Complain(kTool, temporary.string(), "cannot be written");
      ok = false;
      break;
    }
  }
  std::error_code error;
  for (std::size_t i = 0; ok && i < outputs.size(); ++i) {
    std::filesystem::rename(written[i], outputs[i].path, error);
    if (error) {
      commandline::Complain(kTool, outputs[i].path.string(), "cannot be written: " + error.message());
      ok = false;
    }
  }
  for (const std::filesystem::path& temporary : written) std::filesystem::remove(temporary, error);
  return ok;
}

int Run(const Options& options) {
  commandline::CheckInputFolder(options.source);
  std::vector<std::string> codes;
  for (const auto& [code, function] : options.languages) codes.push_back(code);
  resgen::Diagnostics diagnostics;
  const resgen::ResourceSource tree = resgen::LoadSourceTree(options.source, codes, diagnostics);
  if (!diagnostics.Empty()) {
    for (const resgen::Diagnostic& diagnostic : diagnostics.Errors()) {
      std::cerr << (options.source / resgen::FormatDiagnostic(diagnostic)).string() << "\n";
    }
    std::cerr << "resgen: " << diagnostics.Errors().size() << " error(s); nothing written\n";
    return commandline::kExitFailed;
  }
  std::vector<Output> outputs;
  outputs.push_back({options.output / (options.prefix + "Bitmaps.cpp"),
                     resgen::WriteBitmapSource(tree, options.prefix)});
  for (const auto& [code, function] : options.languages) {
    outputs.push_back({options.output / (options.prefix + "_" + code + ".cpp"),
                       resgen::WriteLanguageSource(tree, code, {options.prefix, options.header, function})});
  }
  commandline::MakeOutputFolder(options.output);
  return WriteAll(outputs) ? commandline::kExitDone : commandline::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const auto exit = ParseOptions(argc, argv, options)) return *exit;
  return commandline::Run(kTool, [&] { return Run(options); });
}

/*
 * Turns a std::exception thrown by a tool's work into one message on standard error and an exit
 * code. Both places that print flush standard output first, so results already printed come before
 * the message.
 */
#include "commandline/Failures.h"

#include <cstdio>
#include <exception>

namespace commandline {

void Complain(std::string_view tool, std::string_view subject, std::string_view what) {
  std::fflush(stdout);
  // A string_view need not end in a null, so each length goes along as the precision.
  std::fprintf(stderr, "%.*s: %.*s: %.*s\n", static_cast<int>(tool.size()), tool.data(),
               static_cast<int>(subject.size()), subject.data(), static_cast<int>(what.size()),
               what.data());
}

int Run(std::string_view tool, const std::function<int()>& work) {
  try {
    return work();
  } catch (const UsageError& error) {
    Complain(tool, error.Option(), error.what());
    return kExitWrongUse;
  } catch (const InputError& error) {
    Complain(tool, error.Path(), error.what());
    return kExitFailed;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), error.what());
    return kExitFailed;
  }
}

}  // namespace commandline

/*
 * Maps exception class names to rethrow functions. The table below is entered into the
 * process-wide registry during static initialisation, and Find then looks functions up by name.
 */
#include "unmanaged/exceptions/RethrowRegistry.h"

#include <utility>

namespace zandrel {

bool RethrowRegistry::Register(std::string className, RethrowFunction function) {
  // When a name is registered twice, the later function stays.
  functions_.insert_or_assign(std::move(className), function);
  return true;
}

RethrowFunction RethrowRegistry::Find(std::string_view className) const {
  const auto found = functions_.find(className);
  // Only an exact name matches: a derived class without an entry of its own gives null, not the
  // function of its base.
  return found != functions_.end() ? found->second : nullptr;
}

RethrowRegistry& RethrowRegistry::Process() {
  // Made on first use, so that registrations of any translation unit find it.
  static RethrowRegistry registry;
  return registry;
}

namespace {

struct Registration {
  const char* className;
  RethrowFunction function;
};

// A new exception class needs a row here, or its own Register call, before Find can return a
// function for it.
constexpr Registration kLoadRegistrations[] = {
    {"std_exception", &RethrowStdExceptionRecord},
    {Exception::ClassName, &RethrowExceptionRecord<Exception>},
    {CredentialsValidationException::ClassName,
     &RethrowExceptionRecord<CredentialsValidationException>},
    {WrongFormatException::ClassName, &RethrowExceptionRecord<WrongFormatException>},
    {ObjectNotFoundException::ClassName, &RethrowExceptionRecord<ObjectNotFoundException>},
    {DataUnconsistentException::ClassName, &RethrowExceptionRecord<DataUnconsistentException>},
    {WinAPIException::ClassName, &RethrowExceptionRecord<WinAPIException>},
    {WinAPIInternetException::ClassName, &RethrowExceptionRecord<WinAPIInternetException>},
    {CrtException::ClassName, &RethrowExceptionRecord<CrtException>},
    {IPCException::ClassName, &RethrowExceptionRecord<IPCException>},
    {IPCUnexpectedDataException::ClassName, &RethrowExceptionRecord<IPCUnexpectedDataException>},
};

// The variable exists for its initialiser, which runs the loop at load; its value carries no
// result.
[[maybe_unused]] const bool registeredAtLoad = [] {
  for (const Registration& registration : kLoadRegistrations) {
    RethrowRegistry::Process().Register(registration.className, registration.function);
  }
  return true;
}();

}  // namespace

}  // namespace zandrel

// The process-wide registry of re-throw functions by exception class name.
// Loading the module registers the framework's classes (and "std_exception"
// for the standard one); the registry is written only then, on the loading
// thread, and only read afterwards.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "unmanaged/wire/ExceptionWire.h"

namespace zandrel {

class RethrowRegistry {
 public:
  // Stores the function under the exact, case-sensitive name, replacing the
  // one registered before; always true, so that a static flag can keep it.
  bool Register(std::string className, RethrowFunction function);
  // The function registered under exactly that name; null for none.
  RethrowFunction Find(std::string_view className) const;
  std::size_t Size() const noexcept { return functions_.size(); }

  static RethrowRegistry& Process();

 private:
  std::map<std::string, RethrowFunction, std::less<>> functions_;
};

}  // namespace zandrel

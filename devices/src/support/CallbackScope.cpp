#include "support/CallbackScope.h"

namespace sensorhub {
namespace {

thread_local CallbackScope* innermost = nullptr;

}  // namespace

CallbackScope::CallbackScope(const ScannerImpl* scanner) : scanner_(scanner), outer_(innermost) {
  innermost = this;
}

CallbackScope::~CallbackScope() { innermost = outer_; }

bool CallbackScope::InsideAny() { return innermost != nullptr; }

bool CallbackScope::InsideCallbackOf(const ScannerImpl* scanner) {
  for (const CallbackScope* scope = innermost; scope != nullptr; scope = scope->outer_) {
    if (scope->scanner_ == scanner) return true;
  }
  return false;
}

}  // namespace sensorhub

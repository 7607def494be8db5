/*
 * Links the callback scopes open on each thread into a chain, so that code can ask whether its own
 * thread is inside a callback.
 */
#include "support/CallbackScope.h"

namespace sensorhub {
namespace {

thread_local CallbackScope* innermost = nullptr;

}  // namespace

CallbackScope::CallbackScope(Kind kind) : kind_(kind), outer_(innermost) { innermost = this; }

// Scopes must end innermost first, or the chain would keep a dead one.
CallbackScope::~CallbackScope() { innermost = outer_; }

bool CallbackScope::InsideAny() { return innermost != nullptr; }

bool CallbackScope::InsideScannerCallback() {
  for (const CallbackScope* scope = innermost; scope != nullptr; scope = scope->outer_) {
    if (scope->kind_ == Kind::kScanner) return true;
  }
  return false;
}

}  // namespace sensorhub

/*
 * Wraps a CRITICAL_SECTION on the heap, whose deleter ends the section before it frees the memory;
 * each Lock needs an Unlock on the same thread.
 */
#include "unmanaged/kernel/WinCriticalSection.h"

namespace zandrel {

WinCriticalSection::WinCriticalSection() {
  auto* section = new CRITICAL_SECTION;
  InitializeCriticalSection(section);
  section_.reset(section, [](CRITICAL_SECTION* owned) {
    DeleteCriticalSection(owned);
    delete owned;
  });
}

void WinCriticalSection::Lock() { EnterCriticalSection(section_.get()); }

void WinCriticalSection::Unlock() { LeaveCriticalSection(section_.get()); }

}  // namespace zandrel

/*
 * Registers a language's table with a test's own changes worked in, and makes it the current
 * resource handle until destruction. The constructor filters the table, appends the changes and
 * then registers the result; ResourceDialog reads from whichever handle is current.
 */
#include "logonui/support/PageResources.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/mfc/ModuleState.h"

namespace logonuitest {

namespace {

bool IsRtf(const platform::ResourceEntry& entry) { return entry.type.text == L"RTF"; }

template <typename Range, typename Match>
bool Any(const Range& range, Match match) {
  return std::any_of(std::begin(range), std::end(range), match);
}

}  // namespace

PageResources::PageResources(Language language, ResourceChanges changes)
    // A handle no loaded object stands behind: registration needs none.
    : module_(reinterpret_cast<HMODULE>(language == Language::kEnglish ? 0x5700'0000
                                                                       : 0x5700'1000)),
      previous_(AfxGetResourceHandle()),
      changes_(std::move(changes)) {
  const platform::ModuleResources& table = TableOf(language);
  for (const platform::StringEntry& entry : table.strings) {
    // A string the test supplies displaces the table's string of the same id, so no id is listed
    // twice.
    if (!Any(changes_.strings, [&](const auto& own) { return own.id == entry.id; }))
      strings_.push_back(entry);
  }
  strings_.insert(strings_.end(), changes_.strings.begin(), changes_.strings.end());
  for (const platform::ResourceEntry& entry : table.resources) {
    const WORD number = entry.name.number;
    // Only RTF entries can be dropped: with 224 listed as missing, a bitmap numbered 224 stays. A
    // number both missing and supplied ends up with the supplied text.
    const bool changed =
        IsRtf(entry) &&
        (Any(changes_.missingRtfTexts, [&](WORD missing) { return missing == number; }) ||
         Any(changes_.rtfTexts, [&](const auto& own) { return own.name.number == number; }));
    if (!changed) entries_.push_back(entry);
  }
  entries_.insert(entries_.end(), changes_.rtfTexts.begin(), changes_.rtfTexts.end());
  EXPECT_TRUE(platform::RegisterModuleResources(module_, {strings_, entries_}));
  AfxSetResourceHandle(module_);
}

PageResources::~PageResources() {
  // The earlier handle returns first, so the current one does not name an unregistered table.
  AfxSetResourceHandle(previous_);
  platform::UnregisterModuleResources(module_);
}

const platform::DialogTemplate* ResourceDialog(WORD number) {
  const HMODULE module = AfxGetResourceHandle();
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), RT_DIALOG);
  if (found == nullptr) return nullptr;
  return static_cast<const platform::DialogTemplate*>(LockResource(LoadResource(module, found)));
}

}  // namespace logonuitest

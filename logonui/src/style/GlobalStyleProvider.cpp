/*
 * Holds the module's single provider: a repeated creation keeps the existing one, deletion permits
 * a new one, and access requires one to exist.
 */
#include "style/GlobalStyleProvider.h"

#include "style/StyleProviderGlimra.h"

namespace zandrel {
namespace {

StyleProviderGlimra* instance = nullptr;

}  // namespace

void CreateGlobalStyleProvider() {
  if (instance == nullptr) instance = new StyleProviderGlimra();
}

void DeleteGlobalStyleProvider() {
  delete instance;
  instance = nullptr;
}

StyleProvider& GlobalStyleProvider() { return *instance; }

}  // namespace zandrel

// One repaint of a wizard page's client area as WM_PAINT does it: the skin
// copied from the cache (stretched once, when the page was sized) and the
// title drawn over its shadow copy, into the page window's context.
#include <benchmark/benchmark.h>

#include "dialogs/BackgroundCache.h"
#include "dialogs/DialogTitle.h"
#include "logonui/ResourceTables.h"
#include "platform/WinUser.h"
#include "platform/mfc/ModuleState.h"
#include "style/StyleProviderGlimra.h"

namespace {

// A handle no loaded object stands behind: registration needs none.
const HMODULE kResources = reinterpret_cast<HMODULE>(0x5700'0000);

void BM_WizardPageRepaint(benchmark::State& state) {
  platform::RegisterModuleResources(kResources, logonui::EnglishResources());
  AfxSetResourceHandle(kResources);
  constexpr wchar_t kTitle[] = L"Face profile manager";
  const HWND page = CreateWindowExW(0, L"STATIC", kTitle, WS_POPUP | WS_VISIBLE, 246, 222, 533,
                                    325, nullptr, nullptr, nullptr, nullptr);
  {
    zandrel::StyleProviderGlimra styles;
    const zandrel::DialogStyle style = styles.GetWizardStyle(page);
    zandrel::BackgroundCache cache;
    cache.Rebuild(page, style->background.Get());
    for (auto _ : state) {
      HDC dc = GetDC(page);
      cache.CopyTo(dc);
      zandrel::DrawDialogTitle(dc, *style, kTitle);
      ReleaseDC(page, dc);
    }
  }
  DestroyWindow(page);
  platform::UnregisterModuleResources(kResources);
}

BENCHMARK(BM_WizardPageRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

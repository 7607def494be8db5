// One whole shadow update as a dialog's move, size or restyle asks for it:
// the dialog's shape read, the picture computed into a new DIB section, and
// the layered window moved and given the picture. For the tile's 195 x 195
// skin with its glow and a 533 x 325 wizard page with its hard band.
#include <benchmark/benchmark.h>

#include "controls/CShadowHelper.h"
#include "platform/WinUser.h"

namespace {

using zandrel::CShadowHelper;
using zandrel::ShadowParameters;

void UpdateShadow(benchmark::State& state, int width, int height, ShadowParameters parameters) {
  CShadowHelper::Initialize(nullptr);
  const HWND dialog = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 200, 150, width,
                                      height, nullptr, nullptr, nullptr, nullptr);
  CShadowHelper shadow;
  shadow.Create(dialog, parameters);
  shadow.Enable(dialog, true);
  for (auto _ : state) shadow.Update(dialog);
  DestroyWindow(dialog);
}

void BM_TileShadowUpdate(benchmark::State& state) {
  UpdateShadow(state, 195, 195, {1, 20, 20, 200, 0, 0, RGB(255, 255, 255)});
}
void BM_WizardShadowUpdate(benchmark::State& state) {
  UpdateShadow(state, 533, 325, {1, 0, 0, 70, 7, 7, RGB(44, 44, 88)});
}

BENCHMARK(BM_TileShadowUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WizardShadowUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

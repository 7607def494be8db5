// Modeless dialogs made from templates of any declared size, with the time
// and peak heap (support/BoundedWork.h) of creating one, painting it and
// destroying it: a page-sized template, the hostile inputs' template of
// 8651 x 4096 dialog units with no controls, the largest size
// a template can declare, and a huge captioned one whose controls reach far
// past it, each on a 1024 x 768 screen and on a 3840 x 2160 one. What a
// window keeps to be shown is at most a screenful, whatever it declares.
#include <array>
#include <string>

#include "platform/WinGdi.h"
#include "platform/WinUser.h"
#include "platformroot/TemporaryPlatformRoot.h"
#include "support/BoundedWork.h"

namespace {

using platform::DialogControl;
using platform::DialogTemplate;

constexpr std::array<DialogControl, 2> kFarControls{{
    {L"Button", 1, 8000, 4000, 600, 90, WS_VISIBLE, 0, L"Far"},
    {L"Static", 2, -30000, -30000, 32000, 32000, WS_VISIBLE, 0, L"Everywhere"},
}};

struct DialogCase {
  const char* name;
  DialogTemplate layout;
};

const DialogCase kDialogs[] = {
    {"page-355x200", {WS_POPUP | WS_VISIBLE, 0, 0, 0, 355, 200, L"", L"", 0, {}}},
    {"hostile-8651x4096", {WS_POPUP | WS_VISIBLE, 0, 0, 0, 8651, 4096, L"", L"", 0, {}}},
    {"largest-32767x32767", {WS_POPUP | WS_VISIBLE, 0, 0, 0, 32767, 32767, L"", L"", 0, {}}},
    {"8651x4096-captioned-far-controls",
     {WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 8651, 4096, L"Huge", L"MS Shell Dlg", 8,
      kFarControls}},
};

struct Screen {
  int width;
  int height;
};

constexpr Screen kScreens[] = {{1024, 768}, {3840, 2160}};

void DrainMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Whether the dialog's bitmap is no larger than the screen.
bool KeepsAtMostAScreenful(HWND dialog, Screen screen) {
  BITMAP kept{};
  return GetObjectW(platform::WindowBitmap(dialog), sizeof(kept), &kept) == static_cast<int>(sizeof(kept)) &&
         kept.bmWidth <= screen.width && kept.bmHeight <= screen.height;
}

void MakeDialog(benchmark::State& state, const DialogTemplate& layout, Screen screen) {
  const platformroot::TemporaryPlatformRoot root("dialog-surface-bench");
  platform::SetScreenSize(screen.width, screen.height);
  const bench::HeapPeak peak;
  for (auto _ : state) {
    const HWND dialog = CreateDialogIndirectParamW(nullptr, &layout, nullptr, nullptr, 0);
    if (dialog == nullptr) return state.SkipWithError("the dialog was not created");
    UpdateWindow(dialog);
    const bool bounded = KeepsAtMostAScreenful(dialog, screen);
    DestroyWindow(dialog);
    DrainMessages();
    if (!bounded) return state.SkipWithError("the dialog keeps more than a screenful");
  }
  peak.Report(state);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBoundedWork(argc, argv, [] {
    for (const DialogCase& c : kDialogs) {
      for (const Screen screen : kScreens) {
        const std::string name = std::string("Dialog/") + c.name + "/screen-" + std::to_string(screen.width) +
                                 "x" + std::to_string(screen.height);
        bench::AddCase(name, [&c, screen](benchmark::State& state) { MakeDialog(state, c.layout, screen); });
      }
    }
  });
}

// The hand-over of recognised credentials while the logon screen replaces
// its provider: once the replacement is set, the old provider is never
// called again, so its owner may destroy it at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "credentialprovider/GlimraClientAppController.h"
#include "fakepages/FakePageFactory.h"

namespace {

// Counts what reaches it; a call after its destruction is a use after free
// that the address sanitizer reports.
class CountingProvider : public zandrel::IGlimraLogonProvider {
 public:
  // Gives the replacing thread a chance to run in the middle of the call.
  void OnLogonCredentials(zandrel::LogonCredentials) override {
    ++calls_;
    std::this_thread::yield();
    ++calls_;
  }

 private:
  int calls_ = 0;
};

TEST(ProviderHandOverTest, AReplacedProviderMayBeDestroyedWhileTheUIThreadDelivers) {
  constexpr int kDeliveries = 20000;
  zandrel::GlimraClientAppController<fakepages::FakePageFactory> controller;
  auto current = std::make_unique<CountingProvider>();
  controller.SetLogonProvider(current.get());
  std::atomic<int> delivered{0};

  std::thread uiThread([&] {
    zandrel::LogonAppController& base = controller;
    for (; delivered.load() < kDeliveries; ++delivered) {
      base.OnLogonCredentials(zandrel::LogonCredentials{});
    }
  });
  while (delivered.load() < kDeliveries) {
    auto next = std::make_unique<CountingProvider>();
    controller.SetLogonProvider(next.get());
    current = std::move(next);
  }
  uiThread.join();
  controller.SetLogonProvider(nullptr);
}

}  // namespace

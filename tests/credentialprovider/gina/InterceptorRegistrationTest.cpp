// The handle map behind the substitute dispatch table: which interceptor a
// handle finds after registrations and removals.
#include <gtest/gtest.h>

#include "credentialprovider/gina/InProcessGina.h"

namespace {

using zandrel::WinLogonDTInterceptor;

HANDLE Handle(ULONG_PTR value) { return reinterpret_cast<HANDLE>(value); }

TEST(InterceptorRegistrationTest, RemovalsTakeOnlyTheirOwnHandle) {
  const struct {
    ULONG_PTR removed;
    bool eightFound;
  } cases[] = {
      {123, true},  // never registered: nothing changes
      {8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    ginatest::InProcessGina gina;
    ASSERT_TRUE(gina.Loaded());
    ASSERT_TRUE(gina.Initialize(Handle(8)));
    WinLogonDTInterceptor* const eight = &gina.Interceptor();
    ASSERT_TRUE(gina.Initialize(Handle(16)));
    WinLogonDTInterceptor* const sixteen = &gina.Interceptor();

    WinLogonDTInterceptor::Register(Handle(c.removed), nullptr);
    EXPECT_EQ(WinLogonDTInterceptor::get_InterceptorPtr(Handle(16)), sixteen);
    // The calls without a handle take the smallest one left.
    EXPECT_EQ(WinLogonDTInterceptor::get_InterceptorPtr(nullptr), c.eightFound ? eight : sixteen);
    if (c.eightFound) {
      EXPECT_EQ(WinLogonDTInterceptor::get_InterceptorPtr(Handle(8)), eight);
    }
  }
}

}  // namespace

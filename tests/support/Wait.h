#pragma once

#include "platform/Clock.h"

#include <functional>

/// Generous, because tests run side by side on loaded machines. Only a failing test waits this long.
constexpr Duration kPatience = 60s;

/// Polls until the condition holds; false when it never did. EXPECT_TRUE(Eventually([&] { ... }));
bool Eventually(const std::function<bool()>& condition, Duration limit = kPatience);

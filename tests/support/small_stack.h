// Running a piece of a test on a thread whose stack is as small as a host's
// may be, so that a walk that recurses too deep crashes the test instead of
// passing on the main thread's generous stack.
#pragma once

#include <cstddef>
#include <functional>

namespace mova::test {

inline constexpr size_t kSmallStack = 256 * 1024;

// Runs `work` to its end on a new thread with a stack of `stackBytes`;
// false when no such thread could be started (the work has then not run).
bool RunOnStack(size_t stackBytes, const std::function<void()>& work);

}  // namespace mova::test

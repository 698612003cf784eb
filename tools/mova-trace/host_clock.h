// The host's millisecond clock, which the library reads through the
// timeGetTime this program exports: it moves only when the tool says so.
#pragma once

#include <cstdint>

namespace mova::trace {

void SetHostClock(uint32_t milliseconds);

}  // namespace mova::trace

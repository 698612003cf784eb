// A HostApi bound to the recording host, for tests that run the library's
// code directly.
#pragma once

#include "host/host_api.h"

namespace mova::test {

HostApi RecordingHostApi();

}  // namespace mova::test

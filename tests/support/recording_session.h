// A fixture for tests that run a session of their own on the recording host:
// the recorder starts afresh and the session is bound to it before each
// test; its composition is unloaded after.
#pragma once

#include <gtest/gtest.h>

#include "recorder.h"
#include "recording_api.h"
#include "session/player.h"
#include "session/session.h"

namespace mova::test {

class RecordingSession : public ::testing::Test {
protected:
    void SetUp() override {
        RecReset();
        BindSessionToHost(s, RecordingHostApi());
    }
    void TearDown() override {
        MovaUnLoad(s);
        RecReset();
    }

    Session s;
};

}  // namespace mova::test

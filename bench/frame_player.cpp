/*
 * Loads a generated composition into its own session and runs it frame by frame, a main-loop call
 * followed by a render call, with time taken from the shared benchmark clock.
 */
#include "frame_player.h"

#include "bench_host.h"
#include "session/lifecycle.h"
#include "session/player.h"
#include "session/session.h"

namespace mova::bench {

FramePlayer::FramePlayer(const DocumentShape& shape) : pSession(std::make_unique<Session>()) {
    const DocumentFiles& files = WrittenDocument(shape, BenchFolder());
    fDuration = files.doc.fDuration;
    Session& s = *pSession;
    BindSessionToHost(s, QuietHostApi());
    // The clock is process-wide, so an earlier player may have left it further on.
    SetTick(nTick);
    MovaPlayFile(s, files.strXmlPath.c_str());
    bLoaded = MovaMainLoop(s);
    if (bLoaded) MovaMainRender(s);
}

FramePlayer::~FramePlayer() { MovaUnLoad(*pSession); }

void FramePlayer::Step() {
    nTick += 16;
    SetTick(nTick);
    if (MovaIsPlayFinished(*pSession)) MovaRestart(*pSession);
    MovaMainLoop(*pSession);
    MovaMainRender(*pSession);
}

void FramePlayer::SeekTo(float t) {
    // The clock stays where it was; only the pause time moves.
    MovaSetPause(*pSession, true, t);
    MovaMainLoop(*pSession);
    MovaMainRender(*pSession);
}

}  // namespace mova::bench

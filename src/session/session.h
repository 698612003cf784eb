// The process-wide player record behind the exports.
//
// There is exactly one Session in a process (TheSession()); it lives in
// static storage and is touched only from the host's game-loop thread. The
// library starts no thread and takes no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "animation/camera_state.h"
#include "animation/frame_walk.h"
#include "animation/noise.h"
#include "host/host_api.h"
#include "model/node.h"
#include "model/types.h"
#include "render/draw_records.h"
#include "render/render_walk.h"
#include "session/node_ids.h"

namespace mova {

// Played by MovaReload when no file was ever named.
inline constexpr const char* kDefaultPlayPath = "mova\\default.xml";

// A node that linking moves under its setted parent, and where it stood in
// the child list it was read into.
struct LinkMove {
    Node* pNode = nullptr;
    Node* pNewParent = nullptr;
    size_t nPlace = SIZE_MAX;   // none found
};

struct Session {
    bool bBindingPending = true;
    HostApi host;

    std::string strVideoFolder1;
    std::string strVideoFolder2;
    std::string strPlayPath = kDefaultPlayPath;
    std::string strResourceFolder;

    bool bPlayRequested = false;
    bool bReloadRequested = false;
    bool bRestartRequested = false;

    bool bPaused = false;
    float fHeldTime = 0.0f;
    uint32_t nStartTick = 0;   // 0: the clock has not started
    float fCompositionTime = 0.0f;

    Node* pRoot = nullptr;     // owned; created and destroyed by the lifecycle
    FrameWalk frameWalk;       // pRoot's update order, built when it is linked
    RenderWalk renderWalk;     // and its resource and drawing orders
    // The loaded composition has been brought to a time at least once. Until
    // then its layers hold no position or opacity of their own and none is
    // drawn, and the clock is held: no video plays.
    bool bUpdated = false;
    bool bVideoPresent = false;
    void* pHostCallback = nullptr;

    CameraState camera;        // written by the transform of a camera layer, read by rendering

    Matrix4 matIdentity;                 // set by every linking; never anything but identity
    DrawList drawList;                   // this frame's draw records; freed at unload
    DrawRecordPool drawRecordPool;
    std::string strVideoLayerPath;       // the resource pass's buffer for a video layer's path
    // Live as long as a loaded composition (see session/lifecycle.h).
    NodeIds mapIds;                      // nId -> first node in walk order; not owning
    std::vector<LinkMove> mapLinks;      // the nodes to move, by address; only linking reads it
    NoiseTable* pNoiseTable = nullptr;   // owned; built at linking or on first use, freed at unload
};

Session& TheSession();

// Hands the session a host that is bound already, so that MovaMainInit binds
// no engine of its own: how tests, tools and benchmarks run a session on a
// host they made.
inline void BindSessionToHost(Session& s, const HostApi& host) {
    s.host = host;
    s.bBindingPending = false;
}

}  // namespace mova

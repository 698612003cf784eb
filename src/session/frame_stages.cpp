#include "session/frame_stages.h"

#include "render/node_resources.h"
#include "render/render_frame.h"

namespace mova {

bool PrepareResourcesStage(Session& s) {
    return PrepareResources(s.host, *s.pRoot, s.pRoot, s.strResourceFolder);
}

// Video and animation come with their subsystems; until then a loaded
// composition stands still.
void ResetVideoStage(Session&) {}
void PumpVideoStage(Session&) {}
void UpdateStage(Session&, float) {}

void RenderStage(Session& s) {
    RenderFrame(s.host, s.pRoot, s.camera, s.matIdentity, s.strResourceFolder, s.fCompositionTime,
                s.drawList, s.drawRecordPool);
}

}  // namespace mova

// Findings that need the composition as the library built it: links, ids,
// files, videos, tracks and whether a layer can ever be seen. Each adds to
// the inspection's findings, with the line of the element concerned.
#pragma once

#include "composition.h"

namespace mova::inspect {

// The composition's own size and duration.
void CheckComposition(Inspection& inspection);

// "setted_parent" links to missing ids, refused links, duplicate ids.
void CheckLinks(Inspection& inspection);

// Image and texture files under the resource folder; video files there and
// in the video folders, and their frame size through `module`.
void CheckFiles(Inspection& inspection, const VideoModule& module);

// Sample order, expressions that do nothing or never loop, keyframes that
// no sample follows.
void CheckTracks(Inspection& inspection);

// Layers that can never be seen: outside the composition's time, hidden
// under a camera, or at an opacity that stays below what is drawn.
void CheckVisibility(Inspection& inspection);

// Flat layers that rotate or scale: a bitmap is drawn at its position only.
void CheckFlatTransforms(Inspection& inspection);

// Flat layers drawn, for their whole time window, under an opaque flat image
// that covers the composition and is drawn above them.
void CheckCovered(Inspection& inspection);

}  // namespace mova::inspect

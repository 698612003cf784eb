// What a frame computes for a node: its world and drawing matrices and the
// opacity it shows at. A linked tree keeps them in its frame's walk, in walk
// order, and each node record points at its place there; a node never walked
// that way (a tree built by hand) keeps its own.
#pragma once

#include "model/types.h"

namespace mova {

struct NodeFrame {
    Matrix4 matWorld;
    Matrix4 matDraw;          // matWorld with y and z exchanged, the host's axis order
    float fOpacity = 100.0f;  // percent, with what the layer inherits
};

// What a node shows before its first update.
inline constexpr NodeFrame kNeverUpdated{};

}  // namespace mova

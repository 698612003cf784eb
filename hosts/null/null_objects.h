// The host objects of the null host: every slot does nothing.
#pragma once

#include <mova/host_interface.h>

namespace mova::null_host {

VyrBitmap* NewBitmap(int width, int height);   // with a texture of its own, freed with it
VyrTexture* NewTexture();
VyrProcedure3D* NewQuad();

}  // namespace mova::null_host

// Images in the browser: the page decodes the image files it was given
// (PNG, JPEG, whatever the browser reads) and hands the host their pixels
// under the file's path, before the library asks for them. The host's
// ReadImageFile then reads these instead of decoding files itself.
#ifndef MOVA_GL_BROWSER_IMAGES_H
#define MOVA_GL_BROWSER_IMAGES_H

#include <stdint.h>

#include "gl_host.h"

extern "C" {

// Straight-alpha RGBA, rows top first, width x height x 4 bytes, copied.
GL_HOST_API void GlHostAddDecodedImage(const char* path, int width, int height, const uint8_t* rgba);
// The browser could not decode the file at `path`: `reason` is what the
// host reports when the library asks for it.
GL_HOST_API void GlHostAddUndecodedImage(const char* path, const char* reason);
// Forgets every image (a new composition folder).
GL_HOST_API void GlHostForgetImages(void);

}  // extern "C"

#endif

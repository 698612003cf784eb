// Image files to straight-alpha RGBA, rows top first, by the browser's own
// decoders. The pixels go through a WebGL texture rather than a 2D canvas,
// which would premultiply them and lose the colour of translucent pixels,
// and no colour management touches them: they are the file's values.
"use strict";

const ImageDecoder = (() => {
  let gl = null;

  function context() {
    if (gl) return gl;
    const canvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(1, 1)
                                                         : document.createElement("canvas");
    gl = canvas.getContext("webgl2");
    if (!gl) throw new Error("the browser gives no WebGL 2 context to decode images with");
    return gl;
  }

  // The first bytes of the files the page hands to the browser's decoders.
  function looksLikeImage(bytes) {
    const starts = (...magic) => magic.every((b, i) => bytes[i] === b);
    return starts(0x89, 0x50, 0x4e, 0x47) || starts(0xff, 0xd8, 0xff) || starts(0x47, 0x49, 0x46) ||
           starts(0x42, 0x4d) || (starts(0x52, 0x49, 0x46, 0x46) && bytes[8] === 0x57);
  }

  async function decode(blob) {
    const bitmap = await createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    const g = context();
    const texture = g.createTexture();
    const framebuffer = g.createFramebuffer();
    try {
      g.bindTexture(g.TEXTURE_2D, texture);
      g.pixelStorei(g.UNPACK_FLIP_Y_WEBGL, false);
      g.pixelStorei(g.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      g.pixelStorei(g.UNPACK_COLORSPACE_CONVERSION_WEBGL, g.NONE);
      g.texImage2D(g.TEXTURE_2D, 0, g.RGBA8, g.RGBA, g.UNSIGNED_BYTE, bitmap);
      g.bindFramebuffer(g.FRAMEBUFFER, framebuffer);
      g.framebufferTexture2D(g.FRAMEBUFFER, g.COLOR_ATTACHMENT0, g.TEXTURE_2D, texture, 0);
      const rgba = new Uint8Array(bitmap.width * bitmap.height * 4);
      // Row 0 of the texture is the image's top row, and readPixels starts there.
      g.readPixels(0, 0, bitmap.width, bitmap.height, g.RGBA, g.UNSIGNED_BYTE, rgba);
      return { width: bitmap.width, height: bitmap.height, rgba };
    } finally {
      g.bindFramebuffer(g.FRAMEBUFFER, null);
      g.deleteFramebuffer(framebuffer);
      g.deleteTexture(texture);
      bitmap.close();
    }
  }

  return { looksLikeImage, decode };
})();

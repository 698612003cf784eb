/*
 * Draws textured triangles into an offscreen RGBA8 buffer, which is then read back or scaled onto
 * the window. CreateRenderer makes the GL objects, and ResizeOutput must give the buffer its
 * storage before anything is drawn. A frame is then ClearOutput, a DrawTriangles per layer, and
 * ReadOutput or PresentOutput. Blending, the disabled tests and the pixel alignment are set once
 * in CreateRenderer, so other code on the same context must leave them as they are. The texture
 * functions need no Renderer, only the current context.
 */
#include "renderer.h"

#include <GLES3/gl3.h>

#include <vector>

namespace mova::glhost {
namespace {

// The version directive must be the very first text of the shader, so it follows the opening
// parenthesis without a line break. Locations 0 and 1 are the attribute indices DrawTriangles
// fills.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexcoord;
uniform mat4 uMatrix;
out vec2 vTexcoord;
void main() {
    vTexcoord = aTexcoord;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The colour leaves here unmultiplied by alpha; the blend stage does that weighting. Fragment
// shaders in GLSL ES have no default float precision, hence the precision line.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
in vec2 vTexcoord;
uniform sampler2D uTexture;
uniform vec4 uFactor;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vTexcoord) * uFactor;
}
)";

// Returns 0, which is never a valid shader name, on failure. The log is cut to fit the buffer, and
// the failed shader is deleted here so that callers have nothing to clean up.
GLuint CompileShader(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(std::string& error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion, so the program keeps them alive and they go
    // when it is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program does not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLenum GlFactor(int code, GLenum fallback) {
    switch (code) {
        case 1: return GL_ZERO;
        case 2: return GL_ONE;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_SRC_COLOR;
        case 5: return GL_SRC_ALPHA;
        case 6: return GL_ONE_MINUS_SRC_ALPHA;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 9: return GL_DST_COLOR;
        case 10: return GL_ONE_MINUS_DST_COLOR;
        default: return fallback;
    }
}

// Errors left over from earlier calls must not be taken for this one's.
void DropStaleErrors() {
    // The limit matters when the context is lost: glGetError may then keep reporting errors, and
    // an open loop would not end.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The comparison is written so that NaN fails it and becomes 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Divides with rounding to nearest: c = 64 and a = 128 give (16320 + 64) / 128 = 128. `a` must not
// be 0. Some blend codes can leave a colour above its alpha, and the cap handles that: c = 200 and
// a = 100 would give 510.
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
    unsigned v = (static_cast<unsigned>(c) * 255u + a / 2u) / a;
    return static_cast<uint8_t>(v > 255u ? 255u : v);
}

}  // namespace

BlendFactors MapBlendCodes(int srcBlend, int dstBlend) {
    BlendFactors f{};
    f.srcColor = GlFactor(srcBlend, GL_SRC_ALPHA);
    f.dstColor = GlFactor(dstBlend, GL_ONE_MINUS_SRC_ALPHA);
    // The output is premultiplied: a source weighted by its own alpha adds
    // exactly that alpha to the coverage.
    f.srcAlpha = f.srcColor == GL_SRC_ALPHA ? GL_ONE : f.srcColor;
    // With codes 5 and 6, a layer of alpha 0.5 over coverage 0.5 gives 0.5 + 0.5 x 0.5 = 0.75.
    // Weighting the source alpha by itself would give only 0.5.
    f.dstAlpha = f.dstColor;
    return f;
}

bool CreateRenderer(Renderer& r, std::string& error) {
    r.program = LinkProgram(error);
    if (!r.program) return false;
    r.matrixLocation = glGetUniformLocation(r.program, "uMatrix");
    r.factorLocation = glGetUniformLocation(r.program, "uFactor");
    glUseProgram(r.program);
    // Ties the sampler to texture unit 0, the one DrawTriangles activates. glUniform calls act on
    // the program in use, so glUseProgram has to come first.
    glUniform1i(glGetUniformLocation(r.program, "uTexture"), 0);
    glGenVertexArrays(1, &r.vertexArray);
    glGenBuffers(1, &r.vertexBuffer);
    glGenFramebuffers(1, &r.framebuffer);
    glGenRenderbuffers(1, &r.colorBuffer);
    // The library orders 3D layers itself and draws both faces of a quad.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

// Clearing the struct at the end makes a second call harmless, as it is after a CreateRenderer
// that failed to link.
void DestroyRenderer(Renderer& r) {
    if (r.program) glDeleteProgram(r.program);
    if (r.vertexArray) glDeleteVertexArrays(1, &r.vertexArray);
    if (r.vertexBuffer) glDeleteBuffers(1, &r.vertexBuffer);
    if (r.framebuffer) glDeleteFramebuffers(1, &r.framebuffer);
    if (r.colorBuffer) glDeleteRenderbuffers(1, &r.colorBuffer);
    r = Renderer{};
}

bool ResizeOutput(Renderer& r, int width, int height, std::string& error) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any storage is touched, so a refused size leaves the previous output usable.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        error = "output size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 .. " + std::to_string(maxSize);
        return false;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, r.colorBuffer);
    // New storage has undefined contents, so the output needs a ClearOutput after each resize.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, r.colorBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the output framebuffer is incomplete";
        return false;
    }
    r.width = width;
    r.height = height;
    return true;
}

// Called before every clear and draw because PresentOutput leaves the viewport at the drawable's
// size.
void BindOutput(const Renderer& r) {
    glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
    glViewport(0, 0, r.width, r.height);
}

void ClearOutput(const Renderer& r, Rgba8 background) {
    BindOutput(r);
    float a = background.a / 255.0f;
    // The background is premultiplied like everything else in the output: red 255 with alpha 128
    // is stored as red 128.
    glClearColor(background.r / 255.0f * a, background.g / 255.0f * a, background.b / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DrawTriangles(const Renderer& r, const DrawCall& call) {
    if (!call.texture || !call.positions || !call.texcoords || call.vertexCount < 1) return;
    const size_t n = static_cast<size_t>(call.vertexCount);
    // Interleaves x, y, z, u, v. A vertex takes 20 bytes with its texture coordinates at byte 12,
    // matching the attribute pointers below; vertex 2 starts at data[10].
    std::vector<float> data(n * 5);
    for (size_t i = 0; i < n; ++i) {
        data[i * 5 + 0] = call.positions[i * 3 + 0];
        data[i * 5 + 1] = call.positions[i * 3 + 1];
        data[i * 5 + 2] = call.positions[i * 3 + 2];
        data[i * 5 + 3] = call.texcoords[i * 2 + 0];
        data[i * 5 + 4] = call.texcoords[i * 2 + 1];
    }
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(call.matrix.m[i]);

    BindOutput(r);
    glUseProgram(r.program);
    // Row-major for row vectors read as column-major is the transpose, which
    // is the same transform for the shader's column vectors.
    glUniformMatrix4fv(r.matrixLocation, 1, GL_FALSE, matrix);
    glUniform4f(r.factorLocation, Clamp01(call.factor[0]), Clamp01(call.factor[1]),
                Clamp01(call.factor[2]), Clamp01(call.factor[3]));
    BlendFactors f = MapBlendCodes(call.srcBlend, call.dstBlend);
    glBlendFuncSeparate(f.srcColor, f.dstColor, f.srcAlpha, f.dstAlpha);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, call.texture);
    glBindVertexArray(r.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, r.vertexBuffer);
    // Replaces the whole buffer store on each draw, so earlier draws the GPU has not finished keep
    // their own data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    // The null pointer means offset 0 in the buffer bound to GL_ARRAY_BUFFER, so the vertex buffer
    // must be bound before this call.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, call.vertexCount);
    glBindVertexArray(0);
}

bool ReadOutput(const Renderer& r, bool opaque, uint8_t* rgba) {
    if (!rgba || r.width < 1 || r.height < 1) return false;
    const size_t row = static_cast<size_t>(r.width) * 4;
    // Rows are reversed while copying, so the pixels go through a buffer first. The caller's
    // `rgba` must have room for width x height x 4 bytes.
    std::vector<uint8_t> pixels(row * static_cast<size_t>(r.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.framebuffer);
    DropStaleErrors();
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top.
    for (int y = 0; y < r.height; ++y) {
        const uint8_t* src = pixels.data() + row * static_cast<size_t>(r.height - 1 - y);
        uint8_t* dst = rgba + row * static_cast<size_t>(y);
        for (size_t i = 0; i < row; i += 4) {
            // Forcing 255 also sends the pixel down the plain copy branch, so an opaque output is
            // not divided by alpha. The zero branch keeps Unpremultiply from dividing by 0.
            uint8_t a = opaque ? 255 : src[i + 3];
            if (a == 255) {
                dst[i] = src[i], dst[i + 1] = src[i + 1], dst[i + 2] = src[i + 2];
            } else if (a == 0) {
                dst[i] = dst[i + 1] = dst[i + 2] = 0;
            } else {
                dst[i] = Unpremultiply(src[i], a);
                dst[i + 1] = Unpremultiply(src[i + 1], a);
                dst[i + 2] = Unpremultiply(src[i + 2], a);
            }
            dst[i + 3] = a;
        }
    }
    return true;
}

// Stretches the whole output over the whole drawable, so proportions change if the two differ in
// shape. Premultiplied colour copied as it is looks the same as the output laid over black. The
// caller still has to swap the window's buffers.
void PresentOutput(const Renderer& r, int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, r.width, r.height, 0, 0, drawableWidth, drawableHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
}

int MaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

unsigned CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width < 1 || height < 1 || width > MaxTextureSize() || height > MaxTextureSize()) return 0;
    // Declared outside the branch because `rgba` may point into it until glTexImage2D has copied
    // the pixels. Passing GL a null pointer instead would leave the texture's contents undefined.
    std::vector<uint8_t> blank;
    if (!rgba) {
        blank.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        rgba = blank.data();
    }
    DropStaleErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Catches failures the size check cannot foresee, such as running out of memory.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void UploadTexture(unsigned texture, int x, int y, int width, int height, int rowPixels,
                   const uint8_t* rgba) {
    if (!texture || !rgba || width < 1 || height < 1) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Counted in pixels, not bytes: a 10-pixel-wide block cut from a 100-pixel-wide image passes
    // 100. The setting belongs to the context, so it is put back to 0 for later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void DeleteTexture(unsigned texture) {
    GLuint name = texture;
    if (name) glDeleteTextures(1, &name);
}

}  // namespace mova::glhost

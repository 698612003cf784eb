/*
 * Implements the textures, bitmaps and quads that the library draws with, each a thin owner of a
 * GL name or of vertex data. Every texture, including the one inside a bitmap, enters the host's
 * live set when built and leaves it when destroyed, and quads consult that set before touching
 * their borrowed texture. Texture names are read through a generation check, so objects that
 * outlive their context turn inert. Both kinds of drawing end in a DrawCall for the shared
 * renderer: bitmaps through the pixel projection, quads through their matrices and the camera.
 */
#include "host_objects.h"

#include "host_state.h"
#include "image_file.h"
#include "pixel_block.h"

namespace mova::glhost {
namespace {

// Above this a triangle list is no quad the library would make.
constexpr int kMaxTriangles = 1 << 16;

}  // namespace

// ---------------------------------------------------------------- texture --

GlTexture::GlTexture(unsigned name, int w, int h, bool ownedByBitmap)
    : width(w), height(h), name_(name), generation_(Host().nGeneration), ownedByBitmap_(ownedByBitmap) {
    // Keyed by the base pointer, the same type a quad holds, so that the quad can look it up
    // without dereferencing it.
    Host().liveTextures.insert(static_cast<const VyrTexture*>(this));
}

GlTexture::~GlTexture() {
    Host().liveTextures.erase(static_cast<const VyrTexture*>(this));
    if (unsigned name = Name()) DeleteTexture(name);
}

// A bitmap's texture is a member of the bitmap and not a heap object of its own, so deleting it
// here would corrupt memory.
void GlTexture::Release() {
    if (!ownedByBitmap_) delete this;
}

unsigned GlTexture::Name() const {
    return HasContext() && generation_ == Host().nGeneration ? name_ : 0;
}

// ----------------------------------------------------------------- bitmap --

GlBitmap::GlBitmap(unsigned name, int width, int height) : texture_(name, width, height, true) {}

// Takes the embedded texture along, so a pointer from GetTexture ends with the bitmap.
void GlBitmap::Release() { delete this; }

VyrTexture* GlBitmap::GetTexture() { return &texture_; }

// Unrotated and unscaled, top-left corner at the logic-viewport pixel (x, y);
// the other arguments are constant in the library's calls.
void GlBitmap::Draw(int x, int y, int, int, int, int alpha, int, int srcBlend, int dstBlend, void*,
                    float, float, float) {
    unsigned name = texture_.Name();
    if (!name) return;
    float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    float x1 = x0 + static_cast<float>(texture_.width), y1 = y0 + static_cast<float>(texture_.height);
    // Two triangles sharing the diagonal. A 64 x 32 bitmap at (10, 20) spans (10, 20) to (74, 52).
    const float positions[18] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0};
    const float texcoords[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    DrawCall call;
    call.texture = name;
    call.positions = positions;
    call.texcoords = texcoords;
    call.vertexCount = 6;
    call.matrix = PixelProjection(Host().view.viewport);
    call.factor[3] = static_cast<float>(alpha) / 255.0f;
    call.srcBlend = srcBlend;
    call.dstBlend = dstBlend;
    DrawTriangles(Host().renderer, call);
}

int GlBitmap::Width() { return texture_.width; }

int GlBitmap::Height() { return texture_.height; }

// Pixels are width x height RGBA, rows top first, stride width x 4; the part
// that falls outside the bitmap is dropped.
void GlBitmap::CopyPixels(int x, int y, int width, int height, void* pixels) {
    unsigned name = texture_.Name();
    // The hook sees the rectangle unclipped and before any pixel is read; when it answers false,
    // the ordinary copy below goes ahead.
    if (name && Host().pPictureUpload && Host().pPictureUpload(name, x, y, width, height, pixels)) return;
    refhost::PixelBlock block;
    if (!name || !refhost::ClipBlock(x, y, width, height, pixels, texture_.width, texture_.height, block)) return;
    UploadTexture(name, block.x, block.y, block.width, block.height, block.rowPixels, block.first);
}

// ------------------------------------------------------------------- quad --

void GlQuad::Release() { delete this; }

// The texture is borrowed: releasing the quad leaves it alone.
void GlQuad::SetTexture(VyrTexture* texture) { texture_ = texture; }

// Alpha arrives first but is stored last: (0.5, 1, 0, 0) becomes {1, 0, 0, 0.5}.
void GlQuad::SetColorFactors(float alpha, float red, float green, float blue) {
    factor_[0] = red;
    factor_[1] = green;
    factor_[2] = blue;
    factor_[3] = alpha;
}

// The geometry is in host space: through both matrices, back to composition
// space, then through the camera.
void GlQuad::Draw(const float* first, const float* second, int srcBlend, int dstBlend) {
    HostState& host = Host();
    // The lookup compares addresses only, so it must come before the cast and the Name call, which
    // would read a texture that may be released.
    if (!texture_ || !host.liveTextures.count(texture_) || positions_.empty()) return;
    unsigned name = static_cast<GlTexture*>(texture_)->Name();
    if (!name) return;
    DrawCall call;
    call.texture = name;
    call.positions = positions_.data();
    call.texcoords = texcoords_.data();
    call.vertexCount = static_cast<int>(positions_.size() / 3);
    // With row vectors the leftmost matrix acts first: first, second, the y/z exchange, then the
    // camera. A null matrix counts as the identity.
    Mat4 m = Multiply(FromFloats(first), FromFloats(second));
    m = Multiply(m, ExchangeYZ());
    call.matrix = Multiply(m, ViewProjection(host.view.camera, host.view.viewport));
    for (int i = 0; i < 4; ++i) call.factor[i] = factor_[i];
    call.srcBlend = srcBlend;
    call.dstBlend = dstBlend;
    DrawTriangles(host.renderer, call);
}

void GlQuad::Unused4() {}

// The old geometry is dropped before the checks, so a rejected call leaves an empty quad that Draw
// skips. Accepted arrays are copied and the caller may free them: 2 triangles take 6 vertices, 18
// position floats and 12 texture coordinates.
void GlQuad::SetGeometry(int triangles, const float* positions, const float* texcoords) {
    positions_.clear();
    texcoords_.clear();
    if (triangles < 1 || triangles > kMaxTriangles || !positions || !texcoords) return;
    const size_t vertices = static_cast<size_t>(triangles) * 3;
    positions_.assign(positions, positions + vertices * 3);
    texcoords_.assign(texcoords, texcoords + vertices * 2);
}

// -------------------------------------------------------------- creation --

GlTexture* NewTexture(const Image& image) {
    if (!HasContext()) return nullptr;
    unsigned name = CreateTexture(image.width, image.height, image.rgba.data());
    return name ? new GlTexture(name, image.width, image.height, false) : nullptr;
}

GlBitmap* NewBitmap(const Image& image) {
    if (!HasContext()) return nullptr;
    unsigned name = CreateTexture(image.width, image.height, image.rgba.data());
    return name ? new GlBitmap(name, image.width, image.height) : nullptr;
}

GlBitmap* NewEmptyBitmap(int width, int height) {
    if (!HasContext()) return nullptr;
    unsigned name = CreateTexture(width, height, nullptr);
    return name ? new GlBitmap(name, width, height) : nullptr;
}

// A quad holds no GL name, so it needs no generation check of its own.
GlQuad* NewQuad() { return HasContext() ? new GlQuad() : nullptr; }

}  // namespace mova::glhost

/*
 * Gives the library its textures, bitmaps and quads on top of Direct3D 9, and turns both bitmap
 * and quad draws into a DrawCall for DrawTriangles. A texture enters Host().liveTextures when it
 * is built and leaves when it is destroyed; a quad only borrows its texture and looks it up there
 * before drawing. A quad needs both SetTexture and SetGeometry, in either order, before Draw has
 * an effect. Without a drawing device or a Direct3D texture, draws return quietly.
 */
#include "host_objects.h"

#include "host_state.h"
#include "pixel_block.h"
#include "texture_files.h"

namespace mova::d3d9host {
namespace {

// Above this a triangle list is no quad the library would make.
constexpr int kMaxTriangles = 1 << 16;

}  // namespace

// ---------------------------------------------------------------- texture --

D3d9Texture::D3d9Texture(IDirect3DTexture9* texture, int w, int h, bool ownedByBitmap)
    : width(w), height(h), texture_(texture), ownedByBitmap_(ownedByBitmap) {
    Host().liveTextures.insert(this);
}

D3d9Texture::~D3d9Texture() {
    Host().liveTextures.erase(this);
    DropDeviceTexture();
}

// A bitmap holds its texture as a member, so deleting it here would free memory inside the bitmap;
// the bitmap's own destruction ends it instead.
void D3d9Texture::Release() {
    if (!ownedByBitmap_) delete this;
}

// Clearing the pointer lets the destructor call this again after a device drop without a second
// release. The object stays registered with its size, and draws skip it.
void D3d9Texture::DropDeviceTexture() {
    if (texture_) texture_->Release();
    texture_ = nullptr;
}

// ----------------------------------------------------------------- bitmap --

D3d9Bitmap::D3d9Bitmap(IDirect3DTexture9* texture, int width, int height) : texture_(texture, width, height, true) {}

void D3d9Bitmap::Release() { delete this; }

// Points into the bitmap, so it is valid only until the bitmap is released.
VyrTexture* D3d9Bitmap::GetTexture() { return &texture_; }

// Unrotated and unscaled, top-left corner at the logic-viewport pixel (x, y);
// the other arguments are constant in the library's calls. A game's sprite
// batcher would queue this rather than draw at once.
void D3d9Bitmap::Draw(int x, int y, int, int, int, int alpha, int, int srcBlend, int dstBlend, void*, float,
                      float, float) {
    IDirect3DDevice9* device = DrawingDevice();
    if (!device || !texture_.Texture()) return;
    float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    float x1 = x0 + static_cast<float>(texture_.width), y1 = y0 + static_cast<float>(texture_.height);
    // Two triangles sharing the diagonal from top left to bottom right. A 100 x 50 texture at (10,
    // 20) spans (10, 20) to (110, 70).
    const float positions[18] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0};
    const float texcoords[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    HostState& host = Host();
    DrawCall call;
    call.texture = texture_.Texture();
    call.positions = positions;
    call.texcoords = texcoords;
    call.vertexCount = 6;
    // Direct3D 9 has pixel centres at whole coordinates, hence the half-pixel shift. It uses the
    // device's size, not the viewport's, and is multiplied last because it acts on projected
    // positions.
    D3DXMATRIX offset = HalfPixelOffset(host.device.nWidth, host.device.nHeight);
    D3DXMATRIX projection = PixelProjection(host.view.viewport);
    D3DXMatrixMultiply(&call.matrix, &projection, &offset);
    // Only alpha is scaled; the colour factors stay 1. 128 gives about 0.502, and values outside 0
    // to 255 are clamped later, in FactorColour.
    call.factor[3] = static_cast<float>(alpha) / 255.0f;
    call.srcBlend = srcBlend;
    call.dstBlend = dstBlend;
    DrawTriangles(device, call);
}

int D3d9Bitmap::Width() { return texture_.width; }

int D3d9Bitmap::Height() { return texture_.height; }

// Pixels are width x height RGBA, rows top first, stride width x 4; the part
// that falls outside the bitmap is dropped.
void D3d9Bitmap::CopyPixels(int x, int y, int width, int height, void* pixels) {
    refhost::PixelBlock block;
    if (!texture_.Texture() ||
        !refhost::ClipBlock(x, y, width, height, pixels, texture_.width, texture_.height, block)) {
        return;
    }
    WritePixels(texture_.Texture(), block.x, block.y, block.width, block.height, block.rowPixels, block.first);
}

// ------------------------------------------------------------------- quad --

void D3d9Quad::Release() { delete this; }

void D3d9Quad::SetTexture(VyrTexture* texture) { texture_ = texture; }

// Alpha comes first in the arguments but is stored last, the order DrawCall::factor expects.
void D3d9Quad::SetColorFactors(float alpha, float red, float green, float blue) {
    factor_[0] = red;
    factor_[1] = green;
    factor_[2] = blue;
    factor_[3] = alpha;
}

// The geometry is in host space: through both matrices, back to composition
// space, then through the camera.
void D3d9Quad::Draw(const float* first, const float* second, int srcBlend, int dstBlend) {
    HostState& host = Host();
    IDirect3DDevice9* device = DrawingDevice();
    if (!device || !texture_ || positions_.empty()) return;
    auto* texture = static_cast<D3d9Texture*>(texture_);
    // The set is searched by pointer value alone, and the texture is read only once found, since
    // it may have been destroyed after SetTexture.
    if (!host.liveTextures.count(texture) || !texture->Texture()) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXMATRIX a = first ? D3DXMATRIX(first) : identity;
    D3DXMATRIX b = second ? D3DXMATRIX(second) : identity;
    D3DXMATRIX exchange = ExchangeYZ();
    D3DXMATRIX camera = ViewProjection(host.view.camera, host.view.viewport);
    D3DXMATRIX offset = HalfPixelOffset(host.device.nWidth, host.device.nHeight);
    D3DXMATRIX m;
    // Vectors are rows, so the leftmost matrix applies first: first, second, exchange, camera,
    // then the half-pixel offset. Swapping any two changes the picture.
    D3DXMatrixMultiply(&m, &a, &b);
    D3DXMatrixMultiply(&m, &m, &exchange);
    D3DXMatrixMultiply(&m, &m, &camera);
    DrawCall call;
    D3DXMatrixMultiply(&call.matrix, &m, &offset);
    call.texture = texture->Texture();
    call.positions = positions_.data();
    call.texcoords = texcoords_.data();
    call.vertexCount = static_cast<int>(positions_.size() / 3);
    for (int i = 0; i < 4; ++i) call.factor[i] = factor_[i];
    call.srcBlend = srcBlend;
    call.dstBlend = dstBlend;
    DrawTriangles(device, call);
}

void D3d9Quad::Unused4() {}

// Copies the arrays, so the caller may free them afterwards. Two triangles make 6 vertices: 18
// position floats and 12 texture coordinates. Rejected input leaves the quad empty, and Draw then
// shows nothing.
void D3d9Quad::SetGeometry(int triangles, const float* positions, const float* texcoords) {
    positions_.clear();
    texcoords_.clear();
    if (triangles < 1 || triangles > kMaxTriangles || !positions || !texcoords) return;
    const size_t vertices = static_cast<size_t>(triangles) * 3;
    positions_.assign(positions, positions + vertices * 3);
    texcoords_.assign(texcoords, texcoords + vertices * 2);
}

D3d9Quad* NewQuad() { return Host().bHasDevice ? new D3d9Quad() : nullptr; }

}  // namespace mova::d3d9host

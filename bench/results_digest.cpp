// What the player computes, condensed into one number per composition, so
// that a faster build can be shown to compute exactly what an older one did:
// put the older src/ in place (git checkout OLD -- src), build this program,
// run it, put src/ back (git checkout HEAD -- src), build and run again, and
// compare the lines.
//
//   mova_results_digest                  the generated compositions
//   mova_results_digest a.xml b.xml ...  these documents (and their side files)
//   mova_results_digest --check FILE     the generated compositions, compared
//                                        with FILE's lines: exit 1 when they part
//
// Each composition plays 900 frames through MovaMainLoop and MovaMainRender:
// steady steps of the clock, a seek (a pause at a random time, some before 0
// and past the end) every third frame, a restart half-way. The digest takes,
// bit for bit, every argument of every host call the render makes, the
// loop's answer, the camera, and every node's matrices and opacity after the
// frame. Host calls of the loop (object creation, file reads) and the order
// of nodes along the links are left out: linking moves nodes in the order of
// their addresses, which depends on how the heap was used before.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "bench_host.h"
#include "generator.h"
#include "model/node.h"
#include "session/lifecycle.h"
#include "session/player.h"

namespace {

using namespace mova;

constexpr uint64_t kFnvStart = 1469598103934665603ull;

uint64_t gHash = kFnvStart;
bool gHashing = true;

void Mix(const void* bytes, size_t count) {
    if (!gHashing) return;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        gHash ^= b[i];
        gHash *= 1099511628211ull;
    }
}

template <typename... Values>
void Hash(int call, const Values&... values) {
    Mix(&call, sizeof(call));
    (Mix(&values, sizeof(values)), ...);
}

class Texture final : public VyrTexture {
public:
    void Release() override {}
};

class Bitmap final : public VyrBitmap {
public:
    void Release() override {}
    VyrTexture* GetTexture() override { return &texture; }
    void Draw(int x, int y, int a3, int a4, int a5, int alpha, int a7, int src, int dst, void* a10, float a11,
              float a12, float a13) override {
        Hash(1, x, y, a3, a4, a5, alpha, a7, src, dst, a10 != nullptr, a11, a12, a13);
    }
    int Width() override { return 64; }
    int Height() override { return 64; }
    void CopyPixels(int, int, int, int, void*) override {}
    Texture texture;
};

class Quad final : public VyrProcedure3D {
public:
    void Release() override {}
    void SetTexture(VyrTexture*) override { Hash(2); }
    void SetColorFactors(float a, float r, float g, float b) override { Hash(3, a, r, g, b); }
    void Draw(const float* first, const float* second, int src, int dst) override {
        Hash(4, src, dst);
        Mix(first, 16 * sizeof(float));
        Mix(second, 16 * sizeof(float));
    }
    void Unused4() override {}
    void SetGeometry(int, const float*, const float*) override {}
};

std::deque<Bitmap> gBitmaps;
std::deque<Texture> gTextures;
std::deque<Quad> gQuads;

HostApi DigestHost() {
    HostApi h = bench::QuietHostApi();   // its packed files
    h.ChangeViewportResolution = [](int x, int y, int w, int hh, int f) { Hash(5, x, y, w, hh, f); };
    h.GameCameraSaveCurrent = [] { Hash(6); };
    h.GameCameraRestoreLastSave = [] { Hash(7); };
    h.SaveLogicViewport = [] { Hash(8); };
    h.GetLogicViewport = [](int* x, int* y, int* w, int* hh) -> VyrTruth {
        Hash(9);
        *x = *y = 0;
        *w = 1280;
        *hh = 720;
        return true;
    };
    h.GameCameraSetType = [](int type) { Hash(10, type); };
    h.GameCameraSetFov = [](float fov) { Hash(11, fov); };
    h.GameCameraSet = [](float x, float y, float z, int mode) { Hash(12, x, y, z, mode); };
    h.GameCameraSetNearFarPlane = [](float n, float f) { Hash(13, n, f); };
    h.ClearBuffer = [](int a, int b, int c, int d) { Hash(14, a, b, c, d); };
    h.MyBitmapCreate = [](const char*) -> VyrBitmap* { return &gBitmaps.emplace_back(); };
    h.MyBitmapCreateEmpty = [](int, int) -> VyrBitmap* { return &gBitmaps.emplace_back(); };
    h.Texture3DCreate = [](const char*) -> VyrTexture* { return &gTextures.emplace_back(); };
    h.Simple3DProcedureObjCreate = [](void*, int, int, int, int) -> VyrProcedure3D* {
        return &gQuads.emplace_back();
    };
    return h;
}

// Nodes in any order: each node's own hash, summed.
uint64_t gNodeSum = 0;

void HashNode(Node* node, void*) {
    const uint64_t outer = gHash;
    gHash = kFnvStart;
    const NodeFrame& frame = FrameOf(*node);
    Mix(frame.matWorld.m, sizeof(frame.matWorld.m));
    Mix(frame.matDraw.m, sizeof(frame.matDraw.m));
    // As 64 bits on every platform, so that the builds' digests compare.
    Hash(15, frame.fOpacity, node->nId, static_cast<uint64_t>(node->vecChildren.size()));
    gNodeSum += gHash * 0x9E3779B97F4A7C15ull;
    gHash = outer;
}

uint64_t Play(const std::string& path, float duration) {
    gHash = kFnvStart;
    auto s = std::make_unique<Session>();
    BindSessionToHost(*s, DigestHost());
    uint32_t tick = 1000;
    bench::SetTick(tick);
    MovaPlayFile(*s, path.c_str());
    uint32_t seed = 7;
    for (int frame = 0; frame < 900; ++frame) {
        if (frame % 3 == 2) {
            seed = seed * 1664525u + 1013904223u;
            MovaSetPause(*s, true, static_cast<float>(seed >> 8) / 16777216.0f * duration * 1.2f - 0.5f);
        } else {
            MovaSetPause(*s, false, 0.0f);
            tick += 7 + static_cast<uint32_t>(frame % 5) * 3;
            bench::SetTick(tick);
        }
        if (frame == 450) MovaRestart(*s);
        gHashing = false;
        const bool looped = MovaMainLoop(*s);
        gHashing = true;
        Hash(16, looped, s->camera.nCameraType, s->camera.fCameraFov, s->camera.vCameraEye, s->camera.vCameraTarget);
        MovaMainRender(*s);
        gNodeSum = 0;
        if (s->pRoot) WalkTree(s->pRoot, HashNode, nullptr);
        Hash(17, gNodeSum);
    }
    MovaUnLoad(*s);
    return gHash;
}

std::string gLines;   // every line printed

void PlayGenerated(const char* name, const bench::DocumentShape& shape) {
    const bench::DocumentFiles& files = bench::WrittenDocument(shape, bench::BenchFolder());
    char line[64];
    std::snprintf(line, sizeof(line), "%-12s %016llx\n", name,
                  static_cast<unsigned long long>(Play(files.strXmlPath, files.doc.fDuration)));
    std::fputs(line, stdout);
    gLines += line;
}

// The file's text with any carriage returns left out.
std::string ReadLines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string lines = text.str();
    std::erase(lines, '\r');
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    // Read before the benchmark folder becomes the current one.
    const std::string expected = check ? ReadLines(argv[2]) : std::string();
    if (argc > 1 && !check) {
        for (int i = 1; i < argc; ++i) {
            std::printf("%s %016llx\n", argv[i], static_cast<unsigned long long>(Play(argv[i], 30.0f)));
        }
        return 0;
    }
    bench::DocumentShape shape;
    shape.nLayers = 60;
    shape.nSamplesPerTrack = 40;
    PlayGenerated("inline", shape);
    shape.bSideData = true;
    PlayGenerated("side", shape);
    shape.bSideData = false;
    shape.nSamplesPerTrack = 1;
    PlayGenerated("single", shape);
    shape.nSamplesPerTrack = 40;
    shape.bLinked = false;
    shape.bCamera = false;
    PlayGenerated("flat", shape);
    // Layers turned about z alone, upright: flat, then linked and half in 3D.
    shape.nTrackMask = bench::kTrackBit(0) | bench::kTrackBit(1) | bench::kTrackBit(4) | bench::kTrackBit(7);
    PlayGenerated("turned", shape);
    shape.bLinked = true;
    shape.bCamera = true;
    PlayGenerated("turned3d", shape);
    bench::DocumentShape big;
    big.nLayers = 300;
    big.bSideData = true;
    PlayGenerated("big", big);
    if (check && gLines != expected) {
        std::fprintf(stderr, "the digests part from %s, which holds:\n%s", argv[2], expected.c_str());
        return 1;
    }
    return 0;
}

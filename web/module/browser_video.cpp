// The video module of the page: "VyrVideo.dll" on the browser's own video
// element. The page's script (video_elements.js) keeps one element per open
// file; this side keeps the playback position the library asks for, as an
// anchor (a position and the tick it was taken at) plus whether it plays, on
// the page's clock.
//
// A locked frame's pixels stand for the element's picture: reading a video
// picture back into memory waits on the browser's GPU process, for
// milliseconds of the page's thread a frame. The page's GL host takes them
// (GlHostSetPictureUpload) and puts the picture straight into the layer's
// texture instead; any other reader of the pixels would find them blank.
#define MOVA_HOST_DECLARE_ENTRY_POINTS 1
#include <mova/host_interface.h>
#include <mova/linked_modules.h>

#include "gl_host.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

// The element side, in video_elements.js (Module.movaVideo).
EM_JS(int, MovaVideoOpen, (const char* path), { return Module["movaVideo"].open(UTF8ToString(path)); });
EM_JS(void, MovaVideoClose, (int id), { Module["movaVideo"].close(id); });
EM_JS(int, MovaVideoFrameSize, (int id, int playing, double seconds, int* width, int* height), {
    const size = Module["movaVideo"].frameSize(id, !!playing, seconds);
    if (!size) return 0;
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
    return 1;
});
EM_JS(int, MovaVideoUploadPicture, (int id, unsigned texture, int x, int y), {
    return Module["movaVideo"].uploadPicture(id, GLctx, GL.textures[texture], x, y);
});
EM_JS(uint32_t, MovaVideoTick, (), {
    const tick = Module["movaTick"];
    return (tick ? tick() : performance.now()) >>> 0;
});

namespace {

class Frame final : public VyrVideoFrame {
public:
    VyrTruth GetData(int* width, int* height, void** pixels) override {
        if (!bLocked || !width || !height || !pixels) return false;
        *width = nWidth;
        *height = nHeight;
        *pixels = rgba.data();
        return true;
    }

    bool bLocked = false;
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> rgba;   // the frame's size; stands for the element's picture
};

class ElementVideo final : public VyrVideoDecoder {
public:
    // A file the browser will not play leaves the video before it open.
    VyrTruth Open(const char* path, int) override {
        if (!path || !*path) return false;
        std::string native(path);
        for (char& c : native) {
            if (c == '\\') c = '/';
        }
        int id = MovaVideoOpen(native.c_str());
        if (id <= 0) return false;
        Close();
        nId_ = id;
        return true;
    }

    void Close() override {
        if (nId_) MovaVideoClose(nId_);
        nId_ = 0;
        bPlaying_ = false;
        nAnchorMs_ = 0;
        frame_.bLocked = false;
    }

    // Called on every frame while a layer plays: only a stopped video starts
    // its clock again.
    void Play(int) override {
        if (!nId_ || bPlaying_) return;
        nAnchorTick_ = MovaVideoTick();
        bPlaying_ = true;
    }

    void Pause() override {
        if (!nId_ || !bPlaying_) return;
        nAnchorMs_ = PositionMs();
        bPlaying_ = false;
    }

    void Unused4() override {}
    void Unused5() override {}
    void Unused6() override {}
    void Unused7() override {}
    void Unused8() override {}
    void Unused9() override {}
    void Unused10() override {}
    void Unused11() override {}
    void Unused12() override {}

    VyrTruth SkipFrame() override { return !nId_; }

    // The element's picture nearest the position; null until the browser has
    // decoded one.
    VyrVideoFrame* LockFrame() override {
        frame_.bLocked = false;
        if (!nId_) return nullptr;
        int width = 0, height = 0;
        if (!MovaVideoFrameSize(nId_, bPlaying_, PositionMs() / 1000.0, &width, &height)) return nullptr;
        frame_.nWidth = width;
        frame_.nHeight = height;
        frame_.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        frame_.bLocked = true;
        return &frame_;
    }

    void UnlockFrame() override { frame_.bLocked = false; }

    void Unused16() override {}

    void SeekMilliseconds(int position) override {
        if (!nId_) return;
        nAnchorMs_ = position > 0 ? position : 0;
        nAnchorTick_ = MovaVideoTick();
    }

    VyrTruth HasOpenVideo() override { return nId_ != 0; }

    // The picture behind `pixels` into `texture` at (x, y), when they are the
    // pixels of this module's frame.
    bool UploadPicture(unsigned texture, int x, int y, const void* pixels) const {
        if (!nId_ || !pixels || pixels != frame_.rgba.data()) return false;
        return MovaVideoUploadPicture(nId_, texture, x, y) != 0;
    }

private:
    int64_t PositionMs() const {
        return bPlaying_ ? nAnchorMs_ + static_cast<uint32_t>(MovaVideoTick() - nAnchorTick_) : nAnchorMs_;
    }

    int nId_ = 0;
    bool bPlaying_ = false;
    int64_t nAnchorMs_ = 0;
    uint32_t nAnchorTick_ = 0;
    Frame frame_;
};

ElementVideo& Instance() {
    static ElementVideo instance;
    return instance;
}

VyrVideoDecoder* VideoInstance() { return &Instance(); }

// The library never calls it; a host that does gets the instance back to no
// open video.
void VideoInstanceDestroy() { Instance().Close(); }

const MovaLinkedSymbol kVideoModule[] = {
    {"VyrVideoInstance", reinterpret_cast<void (*)(void)>(&VideoInstance)},
    {"VyrVideoInstanceDestroy", reinterpret_cast<void (*)(void)>(&VideoInstanceDestroy)},
};

bool UploadVideoPicture(unsigned texture, int x, int y, int, int, const void* pixels) {
    return Instance().UploadPicture(texture, x, y, pixels);
}

}  // namespace

// Registers the module under the name the library loads, and its pictures
// with the GL host.
extern "C" EMSCRIPTEN_KEEPALIVE void mova_web_register_video_module(void) {
    MovaRegisterLinkedModule("VyrVideo.dll", kVideoModule, sizeof(kVideoModule) / sizeof(kVideoModule[0]));
    GlHostSetPictureUpload(&UploadVideoPicture);
}

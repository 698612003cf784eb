// Copying the open video's current frame into a layer's host bitmap.
#include "video/video_player.h"

namespace mova {
namespace {

// A frame the bitmap can take as it is: same size, and pixels to copy from.
bool CopyFrame(VyrVideoFrame& frame, VyrBitmap& bitmap) {
    int width = 0;
    int height = 0;
    void* pixels = nullptr;
    if (frame.GetData(&width, &height, &pixels) == 0) return false;
    // A frame of another size is never scaled or cut: the layer waits.
    if (bitmap.Width() != width || bitmap.Height() != height) return false;
    if (!pixels) return false;
    bitmap.CopyPixels(0, 0, width, height, pixels);
    return true;
}

}  // namespace

bool UploadFrame(VideoPlayer& player, VyrBitmap* bitmap, int32_t ownerId, const char* path) {
    if (!IsUsable(player) || !IsOpenFor(player, path, ownerId)) return false;
    VyrVideoDecoder& instance = *player.module.pInstance;
    if (instance.HasOpenVideo() == 0 || !bitmap || instance.SkipFrame() != 0) return false;

    VyrVideoFrame* frame = instance.LockFrame();
    const bool copied = frame && CopyFrame(*frame, *bitmap);
    // Every lock is paired with an unlock, whatever the lock answered.
    instance.UnlockFrame();
    return copied;
}

}  // namespace mova

/*
 * Loads a video module, obtains its decoder instance and uses that to measure one frame of a
 * video. LoadVideoModule comes first; its result is passed to ProbeFrameSize, which answers with
 * an unopened, zero size when no instance was obtained.
 */
#include "video_probe.h"

#include <cstring>

#include <mova/host_interface.h>

#include "platform/platform.h"

namespace mova::inspect {
namespace {

// What the platform looks for when no path is given.
#ifdef _WIN32
constexpr const char* kDefaultModuleName = "VyrVideo.dll";
#else
constexpr const char* kDefaultModuleName = "libVyrVideo.so";
#endif

}  // namespace

VideoModule LoadVideoModule(const std::string& path) {
    VideoModule module;
    module.bTried = true;
    platform::ModuleHandle handle = platform::LoadModule(path.empty() ? "VyrVideo.dll" : path.c_str());
    // Set before the tests that can fail, so a report can name the module even when loading it
    // fails.
    module.strName = path.empty() ? kDefaultModuleName : path;
    if (!handle) return module;
    void* symbol = platform::FindSymbol(handle, "VyrVideoInstance");
    // Both entry points have to be present; a module that lacks the destroy function is refused
    // before an instance is made.
    if (!symbol || !platform::FindSymbol(handle, "VyrVideoInstanceDestroy")) return module;
    VyrVideoInstanceFn instance = nullptr;
    static_assert(sizeof(instance) == sizeof(symbol));
    // Copies the address bit by bit, because C++ does not guarantee a cast from an object pointer
    // to a function pointer. The assertion above makes sure that the sizes agree.
    std::memcpy(&instance, &symbol, sizeof(instance));
    module.pInstance = instance();
    module.bLoaded = module.pInstance != nullptr;
    return module;
}

FrameSize ProbeFrameSize(const VideoModule& module, const std::string& videoPath) {
    FrameSize size;
    // bLoaded implies a non-null instance, which the cast and the dereference below rely on.
    if (!module.bLoaded) return size;
    auto& instance = *static_cast<VyrVideoDecoder*>(module.pInstance);
    size.bOpened = instance.Open(videoPath.c_str(), 0);
    if (!size.bOpened) return size;
    // Every lock is paired with an unlock, whatever it answered.
    if (VyrVideoFrame* frame = instance.LockFrame()) {
        void* pixels = nullptr;
        size.bFrame = frame->GetData(&size.nWidth, &size.nHeight, &pixels);
    }
    instance.UnlockFrame();
    instance.Close();
    return size;
}

}  // namespace mova::inspect

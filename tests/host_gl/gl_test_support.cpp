// The test support on the OpenGL ES host: its control calls, and image
// files written with the tools' PNG files and libjpeg.
#include "host_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gl_host.h"

#if defined(MOVA_GL_HOST_JPEG)
#include <jpeglib.h>
#endif

#include "png_file.h"

namespace mova::test {

// Backs the shared test support with the GL host. The control functions pass straight through to
// the GlHost calls, so the pixel tables depend on no GL names. A test calls BeginFrame, draws,
// then takes the result with ReadFrame. The two image writers work without the host; WriteJpeg
// needs the MOVA_GL_HOST_JPEG build, and HostWritesJpeg tells a test beforehand which build it is
// in.
Frame ReadFrame() {
    Frame f;
    f.width = GlHostOutputWidth();
    f.height = GlHostOutputHeight();
    f.rgba.assign(static_cast<size_t>(f.width) * f.height * 4, 0);
    // An empty rgba marks a failed read; width and height keep the host's values, so they do not
    // show the failure.
    if (!GlHostReadPixels(f.rgba.data())) f.rgba.clear();
    return f;
}

bool HostSetOutputSize(int width, int height) { return GlHostSetOutputSize(width, height); }
void HostBeginFrame() { GlHostBeginFrame(); }
const char* HostFileErrors() { return GlHostFileErrors(); }
void HostClearFileErrors() { GlHostClearFileErrors(); }

bool HostWritesJpeg() {
#if defined(MOVA_GL_HOST_JPEG)
    return true;
#else
    return false;
#endif
}

// Written at quality 100.
int JpegTolerance() { return 4; }

// The process id separates concurrent runs, but two calls with the same prefix in one process
// return the same name.
std::string UniqueName(const std::string& prefix) { return prefix + std::to_string(::getpid()); }

void BeginFrame(int width, int height, Pixel background) {
    // Size and background are set before GlHostBeginFrame so that the new frame starts with them;
    // the library's own calls follow once the frame is open.
    GlHostSetOutputSize(width, height);
    GlHostSetBackground(static_cast<uint8_t>(background.r), static_cast<uint8_t>(background.g),
                        static_cast<uint8_t>(background.b), static_cast<uint8_t>(background.a));
    GlHostBeginFrame();
    StartLibraryFrame(width, height);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string error;
    return tools::WritePngFile(path, width, height, rgba.data(), true, error);
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
#if defined(MOVA_GL_HOST_JPEG)
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The handler must be in place before jpeg_create_compress, which already reports through it.
    // The standard one ends the process on a fatal error, so this function's false covers a file
    // that cannot be opened.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // Derives the file's colour space from in_color_space, so it has to come after the input
    // fields and before the quality.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg advances next_scanline with each row written, which ends the loop. At width 64,
        // row 2 starts at byte 2 * 64 * 4 = 512.
        JSAMPROW row = const_cast<uint8_t*>(rgba.data()) + static_cast<size_t>(info.next_scanline) * width * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the remaining output through the FILE, so the file is closed after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
#else
    (void)path, (void)width, (void)height, (void)rgba;
    return false;
#endif
}

}  // namespace mova::test

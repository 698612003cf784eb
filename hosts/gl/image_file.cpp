/*
 * Turns an image file into tightly packed RGBA bytes. ReadImageFile opens the file, picks a
 * decoder by its leading bytes, rewinds and hands over the same stream. The decoders write
 * straight into `out` and put their failure text in `error`. They may leave `out` half filled,
 * because ReadImageFile empties it again whenever the result is a failure.
 */
#include "image_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(MOVA_GL_HOST_JPEG)
#include <csetjmp>
#include <jpeglib.h>
#endif

namespace mova::glhost {
namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool ReadPng(FILE* file, Image& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    // libpng's simplified reader needs the struct zeroed and the version set before the first
    // call; otherwise it refuses to start.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        error = std::string("not a readable PNG (") + image.message + ")";
        return false;
    }
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. This has to precede
    // PNG_IMAGE_SIZE, which depends on the format: a 3 x 2 image then needs 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

#if defined(MOVA_GL_HOST_JPEG)
struct JpegErrors {
    // Must stay the first member: libjpeg only knows this part, and JpegFail casts its address
    // back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return, and its default one ends the process. The message
// is formatted before the jump, while `info` is still intact.
void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool ReadJpeg(FILE* file, Image& out, std::string& error) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegFail;
    // Zero on the direct call; nonzero only when JpegFail jumps back here. It is armed before
    // jpeg_create_decompress because that call can already fail.
    if (setjmp(errors.jump)) {
        error = std::string("damaged JPEG (") + errors.message + ")";
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Has to sit between reading the header, which sets a default output colour space, and
    // starting the decompressor, which uses it.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    while (info.output_scanline < info.output_height) {
        // Decodes in place, one row per call; jpeg_read_scanlines advances output_scanline. At
        // width 10, scanline 3 starts at byte 120.
        JSAMPROW row = out.rgba.data() + static_cast<size_t>(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
#endif

}  // namespace

bool ReadImageFile(const std::string& path, Image& out, std::string& error) {
    out = Image{};
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char magic[8] = {};
    size_t got = std::fread(magic, 1, sizeof(magic), file.get());
    // The decoders expect the stream at its start, signature included.
    std::rewind(file.get());
    bool ok = false;
    if (got == sizeof(magic) && png_sig_cmp(magic, 0, sizeof(magic)) == 0) {
        ok = ReadPng(file.get(), out, error);
#if defined(MOVA_GL_HOST_JPEG)
    } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        ok = ReadJpeg(file.get(), out, error);
#endif
    } else {
        error = "not an image this host reads (PNG"
#if defined(MOVA_GL_HOST_JPEG)
                " or JPEG"
#endif
                ")";
    }
    if (ok && (out.width < 1 || out.height < 1)) {
        error = "empty image";
        ok = false;
    }
    if (!ok) out = Image{};
    return ok;
}

}  // namespace mova::glhost

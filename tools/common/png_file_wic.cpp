// PNG files on Windows, through the Windows Imaging Component: no library of
// our own to build or ship. The same contract as png_file.cpp (libpng).
#include "png_file.h"

#include <windows.h>
#include <wincodec.h>

#include <cstdio>

namespace mova::tools {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
struct Com {
    T* p = nullptr;
    ~Com() {
        // Still null when an earlier step failed and the interface was never created.
        if (p) p->Release();
    }
    // Lets &object stand for the out parameter of a COM call. A pointer already held would be
    // overwritten without a Release, so each object is filled once.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

std::wstring Wide(const std::string& text) {
    // With -1 as the length the count includes the terminating zero: "a.png" gives 6, and the
    // resize below brings the string back to 5 characters. A failed conversion gives 0 and ends as
    // an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

std::string Failure(const char* what, const std::string& path, HRESULT hr) {
    char code[32];
    // The text takes 21 characters and the terminator, which fits the buffer.
    std::snprintf(code, sizeof(code), " (HRESULT 0x%08lx)", static_cast<unsigned long>(hr));
    return std::string("cannot ") + what + " '" + path + "'" + code;
}

HRESULT Factory(IWICImagingFactory** factory) {
    // Once per thread; a thread already in COM keeps its own mode.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The result of the call above is not looked at: a thread already in another mode gets an
    // error there, yet can still create the factory. If COM is not usable, this call returns the
    // failure.
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory));
}

// WIC wants B, G, R (and A) in memory; the previewer keeps R, G, B, A.
std::vector<BYTE> ToBgr(const uint8_t* rgba, size_t pixels, bool withAlpha) {
    const size_t n = withAlpha ? 4 : 3;
    std::vector<BYTE> out(pixels * n);
    // Without alpha, pixel 1 is read from bytes 4 to 6 and written to bytes 3 to 5 with red and
    // blue exchanged.
    for (size_t i = 0; i < pixels; ++i) {
        out[i * n] = rgba[i * 4 + 2];
        out[i * n + 1] = rgba[i * 4 + 1];
        out[i * n + 2] = rgba[i * 4];
        if (withAlpha) out[i * n + 3] = rgba[i * 4 + 3];
    }
    return out;
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool withAlpha,
                  std::string& error) {
    // Locals are destroyed in reverse order, so the frame is released before its encoder, and the
    // factory last.
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    // A variable and not a constant, because SetPixelFormat writes back the format it will really
    // use.
    WICPixelFormatGUID format = withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    const UINT stride = static_cast<UINT>(width) * (withAlpha ? 4 : 3);
    std::vector<BYTE> pixels = ToBgr(rgba, static_cast<size_t>(width) * static_cast<size_t>(height), withAlpha);
    // Each step runs only while hr is a success, so the first failure skips the rest and is the
    // code that gets reported.
    HRESULT hr = Factory(&factory);
    if (SUCCEEDED(hr)) hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(Wide(path).c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr)) hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.p, WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(&frame, nullptr);
    // The frame must be initialized before its size and format are set, and these before the
    // pixels.
    if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr)) hr = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
    // The encoder may only offer a near format; anything else would be
    // written as the wrong bytes.
    bool exact = SUCCEEDED(hr) && IsEqualGUID(format, withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR);
    if (SUCCEEDED(hr) && !exact) hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    // The rows are packed: for a width of 10 the stride is 40 bytes with alpha and 30 without.
    if (SUCCEEDED(hr)) hr = frame->WritePixels(static_cast<UINT>(height), stride, stride * static_cast<UINT>(height), pixels.data());
    // The frame is committed before the encoder, which then finishes the file.
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    if (FAILED(hr)) error = Failure("write", path, hr);
    return SUCCEEDED(hr);
}

bool ReadPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
    Com<IWICImagingFactory> factory;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    GUID container{};
    UINT w = 0, h = 0;
    HRESULT hr = Factory(&factory);
    if (SUCCEEDED(hr)) {
        hr = factory->CreateDecoderFromFilename(Wide(path).c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                &decoder);
    }
    if (SUCCEEDED(hr)) hr = decoder->GetContainerFormat(&container);
    // WIC picks a decoder by the file's content and would also open a JPEG or BMP; those are
    // refused to keep to PNG.
    if (SUCCEEDED(hr) && !IsEqualGUID(container, GUID_ContainerFormatPng)) hr = WINCODEC_ERR_COMPONENTNOTFOUND;
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr)) hr = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr)) {
        // Palette, gray and 24-bit images all leave the converter as four bytes a pixel, so the
        // code below handles a single layout.
        hr = converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom);
    }
    if (SUCCEEDED(hr)) hr = converter->GetSize(&w, &h);
    std::vector<BYTE> bgra;
    if (SUCCEEDED(hr)) {
        bgra.resize(static_cast<size_t>(w) * h * 4);
        // A null rectangle means the whole image.
        hr = converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra.size()), bgra.data());
    }
    if (FAILED(hr)) {
        error = Failure("read", path, hr);
        // The caller's width and height stay as they were; they are set only after a successful
        // read.
        rgba.clear();
        return false;
    }
    rgba.resize(bgra.size());
    for (size_t i = 0; i < bgra.size(); i += 4) {
        // Exchanges blue and red, and carries green and alpha over.
        rgba[i] = bgra[i + 2], rgba[i + 1] = bgra[i + 1], rgba[i + 2] = bgra[i], rgba[i + 3] = bgra[i + 3];
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace mova::tools

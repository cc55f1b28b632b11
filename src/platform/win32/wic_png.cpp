#include "platform/win32/wic_png.h"

#include <initguid.h>  // defines the WIC GUIDs here rather than needing a library of them
#include <wincodec.h>

#include <algorithm>
#include <new>

namespace lumaret::win32 {

ComScope::ComScope() : initialised_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}

// S_OK and S_FALSE (COM was already initialised in this model) each take a
// CoUninitialize; RPC_E_CHANGED_MODE and the failures took nothing.
ComScope::~ComScope() {
    if (SUCCEEDED(initialised_)) CoUninitialize();
}

HRESULT ComScope::usable() const {
    return SUCCEEDED(initialised_) || initialised_ == RPC_E_CHANGED_MODE ? S_OK : initialised_;
}

struct WicPngParts {
    ComRef<IWICImagingFactory> factory;
    ComRef<IStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
};

WicPngWriter::WicPngWriter() : parts_(new (std::nothrow) WicPngParts) {}

WicPngWriter::~WicPngWriter() { delete parts_; }

HRESULT WicPngWriter::begin(UINT width, UINT height) {
    if (parts_ == nullptr) return E_OUTOFMEMORY;
    HRESULT result = com_.usable();
    if (FAILED(result)) return result;
    WicPngParts& p = *parts_;
    result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              p.factory.put_void());
    if (FAILED(result)) return result;
    // The stream frees its memory when released.
    result = CreateStreamOnHGlobal(nullptr, TRUE, p.stream.put());
    if (FAILED(result)) return result;
    result = p.factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, p.encoder.put());
    if (FAILED(result)) return result;
    result = p.encoder->Initialize(p.stream.get(), WICBitmapEncoderNoCache);
    if (FAILED(result)) return result;
    result = p.encoder->CreateNewFrame(p.frame.put(), p.options.put());
    if (FAILED(result)) return result;
    result = p.frame->Initialize(p.options.get());
    if (FAILED(result)) return result;
    result = p.frame->SetSize(width, height);
    if (FAILED(result)) return result;
    // The encoder answers with the nearest format it can write; the rows are
    // in this one, so any other would scramble them.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    result = p.frame->SetPixelFormat(&format);
    if (FAILED(result)) return result;
    return IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) ? S_OK : WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
}

HRESULT WicPngWriter::write_rows(UINT rows, UINT stride, const BYTE* pixels) {
    if (parts_ == nullptr || parts_->frame.get() == nullptr) return E_UNEXPECTED;
    // WritePixels takes a non-const buffer but only reads it.
    return parts_->frame->WritePixels(rows, stride, rows * stride, const_cast<BYTE*>(pixels));
}

HRESULT WicPngWriter::finish(std::string& bytes) {
    if (parts_ == nullptr || parts_->frame.get() == nullptr) return E_UNEXPECTED;
    WicPngParts& p = *parts_;
    HRESULT result = p.frame->Commit();
    if (FAILED(result)) return result;
    result = p.encoder->Commit();
    if (FAILED(result)) return result;
    STATSTG stat{};
    result = p.stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(result)) return result;
    result = p.stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    if (FAILED(result)) return result;
    try {
        bytes.assign(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Read may deliver less than asked with S_OK or S_FALSE at the end; a
    // stream of this size delivers all of it, so less is a failure.
    for (std::size_t done = 0; done < bytes.size();) {
        const auto chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        ULONG got = 0;
        result = p.stream->Read(bytes.data() + done, chunk, &got);
        if (FAILED(result)) return result;
        if (got == 0) return STG_E_READFAULT;
        done += got;
    }
    return S_OK;
}

}  // namespace lumaret::win32

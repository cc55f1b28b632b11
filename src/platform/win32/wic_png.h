// A PNG encoded by the Windows Imaging Component into memory, a band of rows
// at a time.
#pragma once

#include <windows.h>

#include <string>

namespace lumaret::win32 {

// Holds COM initialised on the calling thread for its lifetime, as far as
// this scope initialised it. COM stays usable when the thread had already
// chosen the other apartment model (RPC_E_CHANGED_MODE), which then must not
// be uninitialised here.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // S_OK when COM can be used on this thread, else why not.
    HRESULT usable() const;

private:
    HRESULT initialised_;
};

// A COM interface pointer, released once.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface** put() { return &pointer_; }
    void** put_void() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

struct WicPngParts;

// Rows are 24-bit pixels in blue, green, red order, top to bottom, as a
// top-down 24-bit DIB section holds them. Every call answers the failing
// step's HRESULT; after a failure the encoder is of no further use.
class WicPngWriter {
public:
    WicPngWriter();
    ~WicPngWriter();
    WicPngWriter(const WicPngWriter&) = delete;
    WicPngWriter& operator=(const WicPngWriter&) = delete;

    HRESULT begin(UINT width, UINT height);
    // The next `rows` rows, `stride` bytes apart.
    HRESULT write_rows(UINT rows, UINT stride, const BYTE* pixels);
    // Ends the image and hands out the PNG file's bytes.
    HRESULT finish(std::string& bytes);

private:
    // First, so that COM outlives every interface the parts hold.
    ComScope com_;
    WicPngParts* parts_;
};

}  // namespace lumaret::win32

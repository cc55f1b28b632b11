/*
 * Encodes an image as PNG in horizontal bands, so only one band of pixels is held uncompressed
 * here at a time. Each band is drawn on the same bitmap, then its rows go to the writer from top
 * to bottom. The first failing result stops the loop and is returned without any bytes.
 */
#include "view/win32/png_encoder.h"

#include <algorithm>

#include "common/dpi_scale.h"
#include "platform/win32/handles.h"
#include "platform/win32/wic_png.h"
#include "view/win32/gdi_canvas.h"

namespace lumaret::win32 {
namespace {

// A top-down 24-bit DIB section selected into a memory DC of its own, which
// gives its bitmap back before both go.
class BandBitmap {
public:
    HRESULT create(int width, int height) {
        dc_.reset(CreateCompatibleDC(nullptr));
        if (!dc_) return E_OUTOFMEMORY;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, the order in which the rows are
        // written.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_ || bits == nullptr) return E_OUTOFMEMORY;
        displaced_ = SelectObject(dc_.get(), bitmap_.get());
        if (displaced_ == nullptr || displaced_ == HGDI_ERROR) {
            // Cleared so that the destructor does not select a value that is no bitmap.
            displaced_ = nullptr;
            return E_FAIL;
        }
        bits_ = static_cast<const BYTE*>(bits);
        // For example, a width of 5 takes 15 bytes, padded to 16.
        stride_ = static_cast<UINT>((width * 3 + 3) & ~3);  // DIB rows end on a 4-byte boundary
        return S_OK;
    }
    ~BandBitmap() {
        // This body runs before the members are destroyed, so the bitmap is already deselected
        // when it is deleted.
        if (displaced_ != nullptr) SelectObject(dc_.get(), displaced_);
    }

    HDC dc() const { return dc_.get(); }
    const BYTE* bits() const { return bits_; }
    UINT stride() const { return stride_; }

private:
    MemoryDc dc_;
    GdiObject bitmap_;
    HGDIOBJ displaced_ = nullptr;
    const BYTE* bits_ = nullptr;
    UINT stride_ = 0;
};

}  // namespace

EncodedImage Win32PngEncoder::encode_png(const ImageBands& image, const DrawBand& draw) {
    WicPngWriter writer;
    HRESULT result = writer.begin(static_cast<UINT>(image.width), static_cast<UINT>(image.height));
    BandBitmap band;
    if (SUCCEEDED(result)) result = band.create(image.width, image.band_height);
    const FontMetrics font = font_metrics(atlas_.bitmap_cell_width(), atlas_.bitmap_cell_height(), standard_dpi);
    for (int top = 0; SUCCEEDED(result) && top < image.height; top += image.band_height) {
        // The last band may be shorter: a height of 250 in bands of 100 gives 100, 100 and 50
        // rows, and only those rows of the bitmap are written.
        const int rows = std::min(image.band_height, image.height - top);
        {
            GdiCanvas canvas(band.dc(), atlas_.memory_dc(), font);
            draw(canvas, top, rows);
        }
        // GDI may batch its drawing; the bits are read only once it is done.
        GdiFlush();
        result = writer.write_rows(static_cast<UINT>(rows), band.stride(), band.bits());
    }
    EncodedImage encoded;
    if (SUCCEEDED(result)) result = writer.finish(encoded.bytes);
    if (FAILED(result)) return {static_cast<std::uint32_t>(result), {}};
    return encoded;
}

}  // namespace lumaret::win32

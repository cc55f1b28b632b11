/*
 * Owns the font bitmap and keeps it selected in a memory DC that drawing code copies glyphs from.
 * The DC has to exist before a bitmap is loaded, since loading selects into it. Loading and DPI
 * changes both recompute the caller's metrics from the stored cell size and DPI.
 */
#include "view/win32/font_atlas.h"

#include "platform/win32/wide.h"
#include "resource_ids.h"

namespace lumaret::win32 {

bool FontAtlas::create_memory_dc() {
    WindowDc screen(nullptr);
    memory_dc_.reset(CreateCompatibleDC(screen.get()));
    return static_cast<bool>(memory_dc_);
}

void FontAtlas::unload() {
    if (!bitmap_) return;
    // GDI does not delete a bitmap while it is selected into a DC, so the displaced one goes back
    // first.
    SelectObject(memory_dc_.get(), displaced_);
    displaced_ = nullptr;
    bitmap_.reset();
}

void FontAtlas::load_font_atlas(const WideString& font_bitmap_filename, FontMetrics& metrics) {
    unload();
    HBITMAP bitmap = nullptr;
    if (!font_bitmap_filename.empty()) {
        bitmap = static_cast<HBITMAP>(
            LoadImageW(nullptr, wide_ptr(font_bitmap_filename), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    BITMAP size{};
    // A bitmap under 32 x 8 pixels would give cells of no size, which nothing
    // can be drawn or hit-tested with: the built-in font stands in.
    if (bitmap != nullptr && GetObjectW(bitmap, sizeof size, &size) != 0 && (size.bmWidth < 32 || size.bmHeight < 8)) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    if (bitmap == nullptr) bitmap = LoadBitmapW(instance_, MAKEINTRESOURCEW(IDB_FONT));
    bitmap_cell_width_ = 8;
    bitmap_cell_height_ = 16;
    if (bitmap != nullptr && GetObjectW(bitmap, sizeof size, &size) != 0) {
        // The bitmap is a grid of 32 by 8 glyphs: 256 x 128 pixels give cells of 8 x 16.
        bitmap_cell_width_ = size.bmWidth / 32;
        bitmap_cell_height_ = size.bmHeight / 8;
    }
    bitmap_.reset(bitmap);
    if (bitmap != nullptr) displaced_ = SelectObject(memory_dc_.get(), bitmap);
    // The zoom is read from the old metrics, so loading another font keeps it.
    metrics = font_metrics(bitmap_cell_width_, bitmap_cell_height_, dpi_, metrics.zoom);
}

void FontAtlas::set_dpi(int dpi, FontMetrics& metrics) {
    dpi_ = dpi;
    metrics = font_metrics(bitmap_cell_width_, bitmap_cell_height_, dpi_, metrics.zoom);
}

void FontAtlas::release() {
    unload();
    memory_dc_.reset();
}

}  // namespace lumaret::win32

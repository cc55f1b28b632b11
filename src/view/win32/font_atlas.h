// The font bitmap, selected into a memory DC for the whole run so each glyph
// is one block transfer away.
#pragma once

#include <windows.h>

#include "platform/types.h"
#include "platform/win32/handles.h"
#include "view/geometry.h"

namespace lumaret::win32 {

class FontAtlas {
public:
    explicit FontAtlas(HINSTANCE instance) : instance_(instance) {}
    ~FontAtlas() { release(); }
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // A memory DC compatible with the screen; false when none can be made.
    bool create_memory_dc();
    // Loads the user's font bitmap, or the built-in one when the name is
    // empty, the file cannot be loaded or its cells would be smaller than a
    // pixel; sets the metrics from the bitmap's cell size and the DPI.
    void load_font_atlas(const WideString& font_bitmap_filename, FontMetrics& metrics);
    // The display's DPI changed: the same bitmap is drawn at its new scale.
    void set_dpi(int dpi, FontMetrics& metrics);
    // Puts the DC's own bitmap back, then deletes the font bitmap and the DC.
    void release();

    HDC memory_dc() const { return memory_dc_.get(); }
    // The loaded bitmap's glyph cell, before any scale.
    int bitmap_cell_width() const { return bitmap_cell_width_; }
    int bitmap_cell_height() const { return bitmap_cell_height_; }

private:
    void unload();
    int bitmap_cell_width_ = 8;
    int bitmap_cell_height_ = 16;
    int dpi_ = 96;
    HINSTANCE instance_;
    MemoryDc memory_dc_;
    GdiObject bitmap_;
    HGDIOBJ displaced_ = nullptr;
};

}  // namespace lumaret::win32

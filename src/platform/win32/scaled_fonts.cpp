/*
 * Keeps a base font and copies rescaled from its LOGFONTW, looked up by DPI before a new one is
 * made.
 */
#include "platform/win32/scaled_fonts.h"

namespace lumaret::win32 {

void ScaledFonts::reset(const LOGFONTW& base, int base_dpi) {
    clear();
    logfont_ = base;
    base_dpi_ = base_dpi;
    base_.reset(CreateFontIndirectW(&logfont_));
}

void ScaledFonts::clear() {
    scaled_.clear();
    base_.reset();
    base_dpi_ = 0;
}

HFONT ScaledFonts::at(int dpi) {
    if (!base_ || dpi == base_dpi_ || dpi <= 0) return base();
    for (const auto& [font_dpi, font] : scaled_) {
        if (font_dpi == dpi) return static_cast<HFONT>(font.get());
    }
    LOGFONTW scaled = logfont_;
    // Scaled from the base each time, so rounding never accumulates: -12 at 96 DPI becomes -18 at
    // 144.
    scaled.lfHeight = MulDiv(logfont_.lfHeight, dpi, base_dpi_);
    scaled.lfWidth = MulDiv(logfont_.lfWidth, dpi, base_dpi_);
    GdiObject font(CreateFontIndirectW(&scaled));
    // A failure is not stored, so the next call tries again.
    if (!font) return base();
    scaled_.emplace_back(dpi, std::move(font));
    return static_cast<HFONT>(scaled_.back().second.get());
}

}  // namespace lumaret::win32

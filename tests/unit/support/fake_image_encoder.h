// An encoder that keeps the picture the core drew instead of encoding it: the
// bands are drawn on pixel canvases from a font bitmap and put together.
#pragma once

#include <vector>

#include "platform/image_encoder.h"
#include "support/pixel_canvas.h"

namespace lumaret::testing {

class FakeImageEncoder : public ImageEncoderPort {
public:
    explicit FakeImageEncoder(const GlyphBitmap& font) : font_(font) {}

    // The bytes are "PNG", the width and the height; `fail` gives the error instead.
    EncodedImage encode_png(const ImageBands& image, const DrawBand& draw) override;

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    std::uint32_t fail = 0;
    int width = 0;
    int height = 0;
    std::vector<int> band_tops;
    std::vector<Rgb> pixels;

private:
    const GlyphBitmap& font_;
};

}  // namespace lumaret::testing

// Turning a picture the core draws into the bytes of a PNG file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/canvas.h"

namespace lumaret {

// A picture of width x height pixels, drawn and encoded a band of rows at a
// time, so that a large one never sits in memory whole.
struct ImageBands {
    int width = 0;
    int height = 0;
    int band_height = 0;  // every band but the last is this many rows high
};

struct EncodedImage {
    // 0, or the system's code of why there is no image (an HRESULT on Windows).
    std::uint32_t error = 0;
    std::string bytes;  // the whole PNG file
};

// Draws one band: the canvas's row 0 is row `top` of the picture, and it
// holds `rows` rows of the picture's width.
using DrawBand = std::function<void(Canvas& band, int top, int rows)>;

class ImageEncoderPort {
public:
    virtual ~ImageEncoderPort() = default;
    // Calls `draw` once for each band, top to bottom, on a canvas that copies
    // glyphs from the font bitmap in use at the bitmap's own size, and
    // encodes what was drawn, 24 bits a pixel.
    virtual EncodedImage encode_png(const ImageBands& image, const DrawBand& draw) = 0;
};

}  // namespace lumaret

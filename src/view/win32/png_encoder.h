// The image encoder port on Windows: each band is drawn on a 24-bit DIB
// section with the canvas the screen paints with, from the font atlas at the
// bitmap's own size, and handed to the Windows Imaging Component.
#pragma once

#include "platform/image_encoder.h"
#include "view/win32/font_atlas.h"

namespace lumaret::win32 {

class Win32PngEncoder : public ImageEncoderPort {
public:
    explicit Win32PngEncoder(const FontAtlas& atlas) : atlas_(atlas) {}
    EncodedImage encode_png(const ImageBands& image, const DrawBand& draw) override;

private:
    const FontAtlas& atlas_;
};

}  // namespace lumaret::win32

/*
 * Runs the caller's drawing code band by band on small canvases and copies each into one full
 * picture, which stays readable even when an error is returned.
 */
#include "support/fake_image_encoder.h"

#include <algorithm>
#include <string>

namespace lumaret::testing {

EncodedImage FakeImageEncoder::encode_png(const ImageBands& image, const DrawBand& draw) {
    width = image.width;
    height = image.height;
    band_tops.clear();
    // Drawing left out shows in this colour.
    pixels.assign(static_cast<std::size_t>(width) * height, Rgb{255, 0, 255});
    // A height of 100 with bands of 40 gives tops 0, 40 and 80, the last with 20 rows. The band
    // height must be above zero for the loop to end.
    for (int top = 0; top < image.height; top += image.band_height) {
        const int rows = std::min(image.band_height, image.height - top);
        PixelCanvas band(width, rows, font_);
        draw(band, top, rows);
        band_tops.push_back(top);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(top + y) * width + x] = band.at(x, y);
        }
    }
    if (fail != 0) return {fail, {}};
    return {0, "PNG " + std::to_string(width) + " " + std::to_string(height)};
}

}  // namespace lumaret::testing

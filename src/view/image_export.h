// The document drawn as a picture: the cells the screen shows at zoom 1, for
// Export as PNG.
#pragma once

#include <cstdint>

#include "platform/image_encoder.h"

namespace lumaret {

struct DocumentView;

// A PNG encoder on Windows takes at most this many pixels either way.
inline constexpr int max_image_side = 32767;

// The lines a picture holds: the selection's lines (not the last one when the
// selection ends at its start), or the whole document.
struct ImageLines {
    std::int32_t first = 0;
    std::int32_t end = 0;  // past the last
};
ImageLines lines_to_export(const DocumentView& editor);

// One cell of the font bitmap's own size per glyph, as wide as the widest of
// the lines (one cell at least) and a cell high per line.
struct ImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
ImageSize image_size(const DocumentView& editor, ImageLines lines);
bool fits_an_image(ImageSize size);

// Draws the lines as the screen does at zoom 1 on a 96 DPI display, with the
// font, colours, tab size and white-space marks in use and neither selection
// nor caret, and encodes them; `size` must fit an image.
EncodedImage encode_lines_as_png(const DocumentView& editor, ImageEncoderPort& encoder, ImageLines lines,
                                 ImageSize size);

}  // namespace lumaret

/*
 * Chooses the lines to draw, measures the picture they need and paints them band by band into the
 * canvas the encoder hands back. The steps build on each other: the size comes from the chosen
 * lines, and it must pass fits_an_image before encoding, which narrows it to int.
 */
#include "view/image_export.h"

#include <algorithm>

#include "common/dpi_scale.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/paint.h"

namespace lumaret {
namespace {

// A band of about 8 MiB at 4 bytes a pixel, in whole lines.
constexpr std::int64_t band_bytes = std::int64_t{8} << 20;

FontMetrics image_font(const DocumentView& editor) {
    return font_metrics(editor.font.glyph_width, editor.font.glyph_height, standard_dpi, min_zoom);
}

}  // namespace

ImageLines lines_to_export(const DocumentView& editor) {
    const Selection& selection = editor.selection;
    if (selection.start == selection.end) return {0, editor.document.lines().count()};
    const bool ends_at_line_start = selection.end.offset == 0 && selection.end.line > selection.start.line;
    return {selection.start.line, selection.end.line + (ends_at_line_start ? 0 : 1)};
}

ImageSize image_size(const DocumentView& editor, ImageLines lines) {
    std::int32_t columns = 1;
    for (std::int32_t line = lines.first; line < lines.end; ++line)
        columns = std::max(columns, line_width(editor, line));
    return {std::int64_t{columns} * editor.font.glyph_width,
            std::int64_t{lines.end - lines.first} * editor.font.glyph_height};
}

bool fits_an_image(ImageSize size) { return size.width <= max_image_side && size.height <= max_image_side; }

EncodedImage encode_lines_as_png(const DocumentView& editor, ImageEncoderPort& encoder, ImageLines lines,
                                 ImageSize size) {
    const FontMetrics font = image_font(editor);
    // At 8000 pixels wide a row takes 32000 bytes, so 262 rows fit; with cells 16 high that is 16
    // lines, or 256 rows. At least one line is kept however wide the picture is.
    const auto lines_per_band = std::max<std::int64_t>(1, band_bytes / (size.width * 4) / font.cell_height);
    const ImageBands image{static_cast<int>(size.width), static_cast<int>(size.height),
                           static_cast<int>(std::min<std::int64_t>(lines_per_band * font.cell_height, size.height))};
    return encoder.encode_png(image, [&](Canvas& band, int top, int rows) {
        // With 16-pixel cells, a band whose top is row 256 begins 16 lines after the first.
        const PaintFrame frame{font, lines.first + top / font.cell_height, lines.end, 0, false};
        paint_lines(editor, band, {0, 0, image.width, rows}, frame);
    });
}

}  // namespace lumaret

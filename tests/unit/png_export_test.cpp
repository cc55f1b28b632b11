// Export as PNG draws the cells the screen shows at zoom 1, pixel for pixel.
#include "app/png_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/executor.h"
#include "support/document_builder.h"
#include "support/fake_image_encoder.h"
#include "support/fake_platform.h"
#include "support/pixel_canvas.h"
#include "view/image_export.h"
#include "view/paint.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::FakeImageEncoder;
using testing::GlyphBitmap;
using testing::PixelCanvas;

// Binary mode keeps CR LF pairs as they are on the disk. A file that cannot be opened reads as an
// empty string, with no error raised.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a one-bit bitmap of 32 x 8 glyph cells of `cell_width` x
// `cell_height` whose glyph n has ink where `ink(n, x, y)` says.
template <typename Ink>
void write_font_bitmap(const std::string& path, int cell_width, int cell_height, Ink ink) {
    const int width = 32 * cell_width;
    const int height = 8 * cell_height;
    // Rows of a BMP are padded to a multiple of 4 bytes. Cells 16 wide give 512 pixels, so (512 +
    // 31) / 32 * 4 = 64 bytes a row.
    const int stride = (width + 31) / 32 * 4;
    // The pixels start at byte 62, after a 14-byte file header, a 40-byte info header and two
    // palette entries of 4 bytes. Filling with zeros leaves colour 0 black and the header fields
    // not set below at zero.
    std::string bmp(62 + static_cast<std::size_t>(stride) * height, '\0');
    // Stores the low byte first, as BMP fields are little-endian: put(10, 62, 4) writes 3E 00 00
    // 00.
    auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bmp[at + i] = static_cast<char>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<std::uint32_t>(bmp.size()), 4);
    put(10, 62, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 1, 2);
    put(58, 0x00FFFFFF, 4);  // colour 1 is white: ink
    for (int y = 0; y < height; ++y) {
        const std::size_t row = 62 + static_cast<std::size_t>(height - 1 - y) * stride;  // bottom-up
        for (int x = 0; x < width; ++x) {
            // With 16 x 32 cells, pixel 40,70 belongs to glyph 70 / 32 * 32 + 40 / 16 = 66, and
            // `ink` is asked about its pixel 8,6.
            const int glyph = (y / cell_height) * 32 + x / cell_width;
            // The leftmost pixel of a byte is its highest bit: x = 10 sets 0x20 in byte 1 of the
            // row.
            if (ink(glyph, x % cell_width, y % cell_height)) bmp[row + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the caller loads it.
    std::ofstream(path, std::ios::binary) << bmp;
}

class PngExport : public ::testing::Test {
protected:
    PngExport() { editor().image_encoder = &encoder; }
    Editor& editor() { return fixture.editor; }
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    bool export_to(const std::string& name) {
        const std::string payload = testing::path_payload(dir.wide_path(name));
        return execute_action(editor(), ActionCode::export_png_path,
                              reinterpret_cast<const std::uint8_t*>(payload.data()),
                              static_cast<std::int32_t>(payload.size())) == 1;
    }

    // The lines from `first_line` on, as the edit window paints them at zoom 1
    // on a 96 DPI display with nothing selected and no caret, must equal
    // the picture, which has no margin.
    ::testing::AssertionResult picture_is_the_screens(std::int32_t first_line, const FakeImageEncoder& picture,
                                                      const GlyphBitmap& screen_font) {
        // Font and selection are changed for the painting and put back before the comparison, so a
        // test can go on with its own set-up after this.
        const FontMetrics was = editor().font;
        const Selection selection = editor().selection;
        editor().font = font_metrics(screen_font.cell_width(), screen_font.cell_height(), 96);
        editor().selection.start = editor().selection.end = BytePos{0, 0};
        editor().flags.edit_has_focus = false;
        // The window has a strip left of the text that the picture lacks, so the canvas is wider
        // by `left` and every screen pixel is read that far to the right.
        const int left = editor().font.text_area_left;
        PixelCanvas screen(left + picture.width, picture.height, screen_font);
        const PaintFrame frame{editor().font, first_line, editor().document.lines().count(), left, true};
        paint_lines(editor(), screen, {0, 0, screen.width(), screen.height()}, frame);
        editor().font = was;
        editor().selection = selection;
        // Only the picture's own extent is compared, so one with lines or columns missing at its
        // end would pass; its size has to be checked apart.
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (!(picture.at(x, y) == screen.at(left + x, y))) {
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs from the screen's";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Members are built in this order: the encoder needs the font, and both outlive the editor,
    // which holds a pointer to the encoder.
    const GlyphBitmap font = GlyphBitmap::built_in();
    FakeImageEncoder encoder{font};
    EditorFixture fixture;
    testing::TempDir dir;
};

// Zoomed on a display of 144 DPI, with the user's colours, tab size and the
// white-space marks: the picture is still the cells of zoom 1, at 96 DPI.
TEST_F(PngExport, ANfoFileIsTheScreensCellsAtZoomOne) {
    load(file_bytes(std::string(LUMARET_CORPUS_DIR) + "/nfo/rel_REV.NFO") + "\r\n\tsp ace\tand\ttabs \t");
    editor().settings.background = {10, 20, 30};
    editor().settings.foreground = {200, 150, 100};
    editor().settings.tab_size = 7;
    editor().settings.view_white_space = 1;
    editor().font = font_metrics(8, 16, 144, 3);
    select_all(editor());  // the whole document, drawn without the selection's colours

    ASSERT_TRUE(export_to("rev.png"));
    const ImageSize size = image_size(editor(), {0, editor().document.lines().count()});
    EXPECT_EQ(encoder.width, size.width);
    EXPECT_EQ(encoder.height, 16 * editor().document.lines().count());
    EXPECT_EQ(encoder.width % 8, 0);
    EXPECT_TRUE(picture_is_the_screens(0, encoder, font));
    EXPECT_EQ(testing::read_file(dir.path("rev.png")),
              "PNG " + std::to_string(encoder.width) + " " + std::to_string(encoder.height));
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
}

TEST_F(PngExport, EveryByteValueIsItsGlyph) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
        // Byte 10 ends its line by itself, so the first 32 values take two lines; byte 13, with 14
        // after it, stays text.
        if (b % 32 == 31) bytes += "\r\n";
    }
    load(bytes);
    ASSERT_TRUE(export_to("bytes.png"));
    EXPECT_TRUE(picture_is_the_screens(0, encoder, font));
}

TEST_F(PngExport, AUserFontGivesItsOwnCellSize) {
    const std::string path = dir.path("font.bmp");
    write_font_bitmap(path, 16, 32, [](int glyph, int x, int y) { return (x * 3 + y * 5 + glyph) % 7 < 2; });
    const GlyphBitmap user_font(path);
    FakeImageEncoder user_encoder(user_font);
    editor().image_encoder = &user_encoder;
    editor().font = font_metrics(16, 32, 192, 2);
    load("ab\x01\xDB\r\n\tc\xFF");
    ASSERT_TRUE(export_to("user.png"));
    EXPECT_EQ(user_encoder.width, 16 * 6);  // "\tc\xFF" at tab size 4: 6 columns
    EXPECT_EQ(user_encoder.height, 32 * 2);
    EXPECT_TRUE(picture_is_the_screens(0, user_encoder, user_font));
}

// The selection's lines, not the line where it ends at the start: drawn in
// the plain colours, each band with its own lines.
TEST_F(PngExport, TheSelectedLinesAlone) {
    std::string text;
    for (int line = 0; line < 40; ++line) text += std::string(2000 - line, static_cast<char>('A' + line % 26)) + "\n";
    load(text);
    set_selection(editor(), {3, 2}, {0, 39});
    ASSERT_TRUE(export_to("some.png"));
    EXPECT_EQ(encoder.width, 8 * 1998);
    EXPECT_EQ(encoder.height, 16 * 37);
    EXPECT_GT(encoder.band_tops.size(), 2u);
    EXPECT_TRUE(picture_is_the_screens(2, encoder, font));

    set_selection(editor(), {3, 2}, {1, 4});
    ASSERT_TRUE(export_to("some.png"));
    EXPECT_EQ(encoder.height, 16 * 3);
    EXPECT_TRUE(picture_is_the_screens(2, encoder, font));
}

TEST_F(PngExport, AnImageOver32767PixelsEitherWayIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool fits;
    };
    // At 8 x 16 a cell, 4095 columns are 32760 pixels and 2047 lines are 32752; one more of either
    // gives 32768. The TAB after 4092 columns runs to column 4096.
    const Case cases[] = {
        {"4095 columns", std::string(4095, 'x'), true},
        {"4096 columns", std::string(4096, 'x'), false},
        {"a TAB past 4095 columns", std::string(4092, 'x') + "\t", false},
        {"2047 lines", testing::block_text(2047, 1), true},
        {"2048 lines", testing::block_text(2048, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.fake.messages.shown.clear();
        // The cases share a folder, so the picture of an earlier case has to go before its
        // existence says anything about this one.
        std::filesystem::remove(dir.path("big.png"));
        load(c.text);
        EXPECT_EQ(export_to("big.png"), c.fits);
        EXPECT_EQ(std::filesystem::exists(dir.path("big.png")), c.fits);
        if (c.fits) {
            EXPECT_TRUE(fixture.fake.messages.shown.empty());
            continue;
        }
        ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
        const testing::ShownMessage& shown = fixture.fake.messages.shown[0];
        EXPECT_EQ(shown.caption, "Export as PNG");
        EXPECT_NE(shown.text.find("32,767 pixels"), std::string::npos) << shown.text;
        EXPECT_NE(shown.text.find("Select fewer lines"), std::string::npos) << shown.text;
    }
    // Fewer lines of a long document fit.
    load(testing::block_text(3000, 10));
    set_selection(editor(), {0, 100}, {0, 2100});
    EXPECT_TRUE(export_to("big.png"));
    EXPECT_EQ(encoder.height, 16 * 2000);
}

TEST_F(PngExport, AFailedEncodingOrWriteSaysSoAndLeavesNoFile) {
    load("art");
    encoder.fail = 0x88982F50;  // WINCODEC_ERR_COMPONENTNOTFOUND
    EXPECT_FALSE(export_to("fail.png"));
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(fixture.fake.messages.shown[0].text, "Failed to export image: fail.png (0x88982F50)");
    EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Failed to export");
    EXPECT_FALSE(std::filesystem::exists(dir.path("fail.png")));

    // The encoder works again, so this failure comes from the write. The message shows a file
    // error in decimal and an encoder error in hexadecimal.
    encoder.fail = 0;
    fixture.fake.files.fail_write = 112;
    fixture.fake.files.write_budget = 3;
    EXPECT_FALSE(export_to("full.png"));
    ASSERT_EQ(fixture.fake.messages.shown.size(), 2u);
    EXPECT_EQ(fixture.fake.messages.shown[1].text, "Failed to export image: full.png (112)");
    EXPECT_FALSE(std::filesystem::exists(dir.path("full.png")));
}

TEST(PngName, IsTheDocumentsNameWithPngForItsExtension) {
    // Only a dot after the last backslash, and not at the start of the name, begins an extension,
    // and just the last one is replaced. A document without a path gives no name.
    const std::pair<std::optional<WideString>, std::optional<WideString>> cases[] = {
        {u"C:\\art\\rel.nfo", u"C:\\art\\rel.png"},
        {u"C:\\art\\readme", u"C:\\art\\readme.png"},
        {u"C:\\v1.2\\readme", u"C:\\v1.2\\readme.png"},  // a dot in a folder's name is no extension
        {u"C:\\art\\.hidden", u"C:\\art\\.hidden.png"},
        {u"C:\\a.tar.gz", u"C:\\a.tar.png"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(png_name_for(path), name);
}

}  // namespace
}  // namespace lumaret

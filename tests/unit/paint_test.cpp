#include "view/paint.h"

#include <gtest/gtest.h>

#include "app/executor.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/editor_positions.h"
#include "support/pixel_canvas.h"
#include "view/caret.h"
#include "view/mouse.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::GlyphBitmap;
using testing::PixelCanvas;

constexpr Rgb navy{0, 0, 128};
constexpr Rgb grey{192, 192, 192};
constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};
constexpr int columns = 24;
constexpr int rows = 6;

std::string describe(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

class Paint : public ::testing::Test {
protected:
    Paint() : canvas(8 * columns + 2, 16 * rows, font) {}

    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    void select(TextPos start, TextPos end) { testing::put_selection(fixture.editor, start, end); }
    void paint(Rect area = {0, 0, 8 * columns + 2, 16 * rows}) {
        canvas.clip_to(area);
        paint_edit_view(fixture.editor, canvas, area);
    }

    // Whether the cell at (column, row) shows glyph `glyph` in these colours.
    ::testing::AssertionResult cell_shows(int column, int row, int glyph, Rgb ink, Rgb background) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Rgb want = font.ink(glyph, x, y) ? ink : background;
                const Rgb got = canvas.at(2 + column * 8 + x, row * 16 + y);
                if (!(got == want)) {
                    return ::testing::AssertionFailure() << "cell " << column << "," << row << " pixel " << x << ","
                                                         << y << " is " << describe(got) << ", want " << describe(want);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult cell_blank(int column, int row, Rgb background) {
        return cell_shows(column, row, 0, background, background);
    }

    const GlyphBitmap font = GlyphBitmap::built_in();
    EditorFixture fixture;
    PixelCanvas canvas;
};

TEST_F(Paint, EveryByteIsItsOwnGlyphInTheDefaultColours) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != '\t' && b != ' ') bytes += static_cast<char>(b);
    }
    load(bytes);
    fixture.editor.flags.edit_has_focus = false;
    paint();
    for (int column = 0; column < columns; ++column) {
        EXPECT_TRUE(cell_shows(column, 0, static_cast<unsigned char>(bytes[column]), grey, navy));
    }
    for (int y = 0; y < 16 * rows; ++y) {
        EXPECT_EQ(canvas.at(0, y), navy);
        EXPECT_EQ(canvas.at(1, y), navy);
    }
    EXPECT_TRUE(cell_blank(0, 1, navy));
}

TEST_F(Paint, CrLfAndLfLookTheSameAndALoneCrIsAGlyph) {
    load("ab\r\nab\na\rb\r");
    paint();
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(cell_shows(0, row, 'a', grey, navy));
        EXPECT_TRUE(cell_shows(1, row, 'b', grey, navy));
        EXPECT_TRUE(cell_blank(2, row, navy));
    }
    EXPECT_TRUE(cell_shows(1, 2, 13, grey, navy));
    EXPECT_TRUE(cell_shows(3, 2, 13, grey, navy));
}

TEST_F(Paint, ASelectionHighlightsItsCellsAndOneCellPerLineBreak) {
    load("0123456789\r\nabc\nxyz\nlast");
    select({5, 0}, {0, 2});
    paint();
    EXPECT_TRUE(cell_shows(4, 0, '4', grey, navy));
    EXPECT_TRUE(cell_shows(5, 0, '5', black, white));
    EXPECT_TRUE(cell_shows(9, 0, '9', black, white));
    EXPECT_TRUE(cell_blank(10, 0, white));  // the line-break cell
    EXPECT_TRUE(cell_blank(11, 0, navy));
    EXPECT_TRUE(cell_shows(2, 1, 'c', black, white));
    EXPECT_TRUE(cell_blank(3, 1, white));
    EXPECT_TRUE(cell_shows(0, 2, 'x', grey, navy));

    select({0, 3}, {9, 3});  // the last line has no line-break cell
    paint();
    EXPECT_TRUE(cell_shows(3, 3, 't', black, white));
    EXPECT_TRUE(cell_blank(4, 3, navy));
}

TEST_F(Paint, AColumnBlockHighlightsItsCellsOnEveryRowEvenPastAShortLine) {
    testing::make_picture(fixture, "a|bcdef\r\nab\nabcdef");
    for (ActionCode key : {ActionCode::block_down, ActionCode::block_down, ActionCode::block_right,
                           ActionCode::block_right, ActionCode::block_right})
        execute_action(fixture.editor, key);
    fixture.editor.flags.edit_has_focus = false;
    paint();
    for (int row : {0, 2}) {
        EXPECT_TRUE(cell_shows(0, row, 'a', grey, navy));
        EXPECT_TRUE(cell_shows(1, row, 'b', black, white));
        EXPECT_TRUE(cell_shows(3, row, 'd', black, white));
        EXPECT_TRUE(cell_shows(4, row, 'e', grey, navy));
    }
    EXPECT_TRUE(cell_shows(1, 1, 'b', black, white));
    EXPECT_TRUE(cell_blank(2, 1, white));  // the line-break cell
    EXPECT_TRUE(cell_blank(3, 1, white));  // past the end of the line
    EXPECT_TRUE(cell_blank(4, 1, navy));
}

TEST_F(Paint, WhiteSpaceMarksSitWhereTheyShould) {
    fixture.editor.settings.view_white_space = 1;
    load("\tx\t \n");
    select({5, 0}, {8, 0});  // the tab at column 5 and nothing else
    paint();
    const Rgb dot{96, 96, 160};
    const Rgb selected_dot{128, 128, 128};
    auto pixel = [&](int column, int x, int y) { return canvas.at(2 + column * 8 + x, y); };

    // The tab at column 0 draws its arrow in its first cell and leaves three blank.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(0, x, 8), dot) << x;
    const std::pair<int, int> head[] = {{6, 7}, {5, 6}, {4, 5}, {6, 9}, {5, 10}, {4, 11}};
    for (const auto& [x, y] : head) EXPECT_EQ(pixel(0, x, y), dot) << x << "," << y;
    EXPECT_EQ(pixel(0, 7, 7), navy);
    for (int column = 1; column < 4; ++column) EXPECT_TRUE(cell_blank(column, 0, navy));
    EXPECT_TRUE(cell_shows(4, 0, 'x', grey, navy));
    // The tab at column 5 takes up to the stop at 8, its mark in its first cell.
    EXPECT_EQ(pixel(5, 0, 8), selected_dot);
    EXPECT_EQ(pixel(5, 0, 0), white);
    EXPECT_TRUE(cell_blank(6, 0, white));
    // The space: a 2 x 2 dot in the middle of its cell.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool in_dot = (x == 3 || x == 4) && (y == 7 || y == 8);
            EXPECT_EQ(pixel(8, x, y), in_dot ? dot : navy) << x << "," << y;
        }
    }
}

TEST_F(Paint, WithoutMarksTabsAndSpacesAreBlank) {
    load("\t \tz");
    paint();
    for (int column = 0; column < 8; ++column) EXPECT_TRUE(cell_blank(column, 0, navy)) << column;
    EXPECT_TRUE(cell_shows(8, 0, 'z', grey, navy));
}

TEST_F(Paint, TheCaretIsInvertedOnlyWhileTheViewHasTheFocus) {
    load("ab");
    testing::put_caret(fixture.editor, {1, 0});
    fixture.editor.flags.edit_has_focus = true;
    paint();
    for (int y = 0; y < 16; ++y) {
        const Rgb p = canvas.at(2 + 8, y);
        const Rgb plain = font.ink('b', 0, y) ? grey : navy;
        EXPECT_EQ(p, (Rgb{static_cast<std::uint8_t>(255 - plain.r), static_cast<std::uint8_t>(255 - plain.g),
                          static_cast<std::uint8_t>(255 - plain.b)}));
    }
    fixture.editor.flags.edit_has_focus = false;
    paint();
    EXPECT_TRUE(cell_shows(1, 0, 'b', grey, navy));
}

TEST_F(Paint, APartialPaintCoversEveryPixelOfItsArea) {
    load("first line\nsecond\n\tthird");
    const Rect area{13, 10, 61, 70};
    paint(area);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            EXPECT_EQ(canvas.at(x, y) == (Rgb{255, 0, 255}), !inside) << x << "," << y;
        }
    }
    EXPECT_TRUE(cell_shows(2, 1, 'c', grey, navy));
}

// At 192 DPI the font is drawn twice as large: a cell is 16 x 32 pixels and
// every bitmap pixel, like every pixel of a mark, a 2 x 2 block of one colour.
TEST(PaintAtScale, EachBitmapPixelBecomesABlockAndTheCaretAndMarginGrow) {
    const GlyphBitmap font = GlyphBitmap::built_in();
    EditorFixture fixture;
    Editor& editor = fixture.editor;
    editor.font = font_metrics(8, 16, 192);
    editor.settings.view_white_space = 1;
    testing::make_document(fixture, "A\t\n \nx");
    editor.flags.edit_has_focus = false;
    PixelCanvas canvas(4 + 16 * 8, 32 * 3, font, {255, 0, 255}, 2);
    paint_edit_view(editor, canvas, {0, 0, canvas.width(), canvas.height()});

    for (int y = 0; y < 32 * 3; ++y) {
        for (int x = 0; x < 4; ++x) ASSERT_EQ(canvas.at(x, y), navy) << "margin " << x << "," << y;
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(canvas.at(4 + x, y), font.ink('A', x / 2, y / 2) ? grey : navy) << x << "," << y;
        }
    }
    const Rgb dot{96, 96, 160};
    // The tab's arrow: a bar two rows high across the cell, its head in blocks.
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(canvas.at(4 + 16 + x, 16), dot) << x;
        EXPECT_EQ(canvas.at(4 + 16 + x, 17), dot) << x;
    }
    EXPECT_EQ(canvas.at(4 + 16 + 12, 14), dot);
    EXPECT_EQ(canvas.at(4 + 16 + 13, 15), dot);
    EXPECT_EQ(canvas.at(4 + 16 + 14, 14), navy);
    // The space's dot on line 1: 4 x 4 pixels in the middle of its cell.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool in_dot = x >= 6 && x < 10 && y >= 14 && y < 18;
            ASSERT_EQ(canvas.at(4 + x, 32 + y), in_dot ? dot : navy) << x << "," << y;
        }
    }

    // The insert caret is a bar of two pixels.
    editor.flags.edit_has_focus = true;
    editor.flags.caret_visible = true;
    paint_edit_view(editor, canvas, {0, 0, canvas.width(), canvas.height()});
    EXPECT_EQ(canvas.at(4, 0), font.ink('A', 0, 0) ? (Rgb{63, 63, 63}) : (Rgb{255, 255, 127}));
    EXPECT_EQ(canvas.at(5, 31), font.ink('A', 0, 15) ? (Rgb{63, 63, 63}) : (Rgb{255, 255, 127}));
    EXPECT_EQ(canvas.at(6, 0), font.ink('A', 1, 0) ? grey : navy);
}

// Cells of 128 pixels (16 times the bitmap's) put column 2^31 / 128 = 16777216
// of a line of TABs at 2^31 pixels: the text there and its caret must still
// be drawn and hit where they are shown, counted from the first visible column.
TEST(PaintFarRight, ALinePast2To31PixelsShowsItsEndWhereTheCaretIs) {
    const GlyphBitmap font = GlyphBitmap::built_in();
    EditorFixture fixture;
    Editor& editor = fixture.editor;
    editor.font = font_metrics(8, 16, 96 * 16);
    editor.settings.tab_size = 256;
    constexpr std::int32_t tabs = 70000;
    constexpr std::int32_t width = tabs * 256 + 3;
    testing::make_document(fixture, std::string(tabs, '\t') + "END");
    execute_action(editor, ActionCode::line_end);
    ASSERT_EQ(get_hscroll_pos(editor), width - 3);  // a page of 4 columns: E, N, D and the caret
    EXPECT_EQ(fixture.fake.window.status[2], "Col " + std::to_string(width + 1));

    const int left = editor.font.text_area_left;
    PixelCanvas canvas(left + 4 * 128, 256, font, {255, 0, 255}, 16);
    paint_edit_view(editor, canvas, {0, 0, canvas.width(), canvas.height()});
    for (int cell = 0; cell < 3; ++cell) {
        const int glyph = "END"[cell];
        for (int y = 0; y < 256; y += 16) {
            for (int x = 0; x < 128; x += 16) {
                ASSERT_EQ(canvas.at(left + cell * 128 + x, y), font.ink(glyph, x / 16, y / 16) ? grey : navy)
                    << char(glyph) << " " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(get_caret_rect(editor).left, left + 3 * 128);
    EXPECT_EQ(hit_test(editor, left + 128 + 10, 5), (TextPos{width - 2, 0}));

    execute_action(editor, ActionCode::shift_left);
    execute_action(editor, ActionCode::shift_left);  // "ND" selected
    EXPECT_TRUE(point_in_selection(editor, {left + 2 * 128 + 5, 5}));
    EXPECT_FALSE(point_in_selection(editor, {left + 5, 5}));

    // Typing at the far end while the bar shows the line's start repaints
    // from the edit onwards, which lies far right of the window.
    execute_action(editor, ActionCode::line_end);
    set_hscroll_pos(editor, 0);
    const std::uint8_t x = 'X';
    execute_action(editor, ActionCode::type_text, &x, 1);
    EXPECT_EQ(editor.document.lines()[0]->length, tabs + 4);
}

}  // namespace
}  // namespace lumaret

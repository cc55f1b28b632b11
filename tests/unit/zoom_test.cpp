#include "view/zoom.h"

#include <gtest/gtest.h>

#include "app/executor.h"
#include "app/wheel_zoom.h"
#include "editing/macro.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/mouse.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// 200 lines of 300 columns in the recording window of 80 x 25 cells, whose
// bars leave a text area of 621 x 383 pixels.
class Zoom : public ::testing::Test {
protected:
    Zoom() { testing::make_document(fixture, testing::block_text(200, 300)); }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }
    void view_at(int first_line, int first_column, std::int32_t caret_line, std::int32_t caret_column) {
        set_vscroll_pos(editor(), first_line);
        set_hscroll_pos(editor(), first_column);
        place_caret(editor(), caret_column, caret_line);
    }
    bool caret_in_text_area() {
        const Rect caret = get_caret_rect(editor());
        return caret.left >= 2 && caret.top >= 0 && caret.left + editor().font.cell_width <= 2 + 621 &&
               caret.bottom <= 383;
    }

    EditorFixture fixture;
};

TEST_F(Zoom, EachStepScalesTheCellsByAWholeFactorBetweenOneAndEight) {
    for (int zoom = 2; zoom <= 8; ++zoom) {
        zoom_in(editor());
        EXPECT_EQ(editor().font.cell_width, 8 * zoom);
        EXPECT_EQ(editor().font.cell_height, 16 * zoom);
        EXPECT_EQ(editor().font.scale, zoom);
        EXPECT_EQ(editor().settings.zoom, zoom);
        EXPECT_EQ(window().status[status_zoom], std::to_string(zoom * 100) + "%");
    }
    const int repaints = window().full_invalidations;
    zoom_in(editor());
    EXPECT_EQ(editor().font.zoom, 8);
    EXPECT_EQ(window().full_invalidations, repaints);  // nothing changed, nothing repainted

    zoom_out(editor());
    EXPECT_EQ(editor().font.cell_height, 16 * 7);
    reset_zoom(editor());
    EXPECT_EQ(editor().font.cell_width, 8);
    EXPECT_EQ(window().status[status_zoom], "");
    zoom_out(editor());
    EXPECT_EQ(editor().font.zoom, 1);
}

// The zoom multiplies the display's own whole factor, so glyphs stay blocks.
TEST_F(Zoom, ComesOnTopOfTheDisplaysScale) {
    editor().font = font_metrics(8, 16, 144);
    set_zoom(editor(), 3);
    EXPECT_EQ(editor().font.scale, 6);
    EXPECT_EQ(editor().font.cell_width, 48);
    EXPECT_EQ(editor().font.cell_height, 96);
    EXPECT_EQ(editor().font.text_area_left, 3);  // the margin is no glyph
    // A user bitmap of 16 x 32 cells is zoomed from its own size.
    editor().font = font_metrics(16, 32, 96, 2);
    zoom_in(editor());
    EXPECT_EQ(editor().font.cell_width, 48);
    EXPECT_EQ(editor().font.cell_height, 96);
}

TEST_F(Zoom, TheCaretsCharacterStaysWhereItWasOnScreen) {
    view_at(50, 100, 60, 120);  // 10 rows and 20 columns into the view
    ASSERT_EQ(get_caret_rect(editor()).left, 2 + 20 * 8);
    ASSERT_EQ(get_caret_rect(editor()).top, 10 * 16);
    zoom_in(editor());
    EXPECT_EQ(get_vscroll_pos(editor()), 55);
    EXPECT_EQ(get_hscroll_pos(editor()), 110);
    EXPECT_EQ(get_caret_rect(editor()).left, 2 + 20 * 8);
    EXPECT_EQ(get_caret_rect(editor()).top, 10 * 16);
    reset_zoom(editor());
    EXPECT_EQ(get_vscroll_pos(editor()), 50);
    EXPECT_EQ(get_hscroll_pos(editor()), 100);
}

// Where the caret's spot no longer lies inside the larger cells' view, or the
// caret was out of view, the view moves just enough to show it.
TEST_F(Zoom, TheCaretIsOnScreenAtEverySize) {
    struct Case {
        const char* name;
        int first_line, first_column;
        std::int32_t caret_line, caret_column;
    };
    const Case cases[] = {
        {"bottom right of the view", 50, 100, 72, 176},
        {"top left of the view", 50, 100, 50, 100},
        {"below the view", 0, 0, 150, 10},
        {"right of the view", 0, 0, 5, 290},
        {"last line, last column", 177, 223, 199, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_zoom(editor());
        view_at(c.first_line, c.first_column, c.caret_line, c.caret_column);
        for (int zoom = 2; zoom <= 8; ++zoom) {
            zoom_in(editor());
            EXPECT_TRUE(caret_in_text_area()) << "zoom " << zoom;
        }
        for (int zoom = 7; zoom >= 1; --zoom) {
            zoom_out(editor());
            EXPECT_TRUE(caret_in_text_area()) << "zoom " << zoom;
        }
    }
}

// The keys and the wheel zoom through the executor, so a macro replays them.
TEST_F(Zoom, AMacroRecordsAndReplaysTheZoom) {
    toggle_macro_recording(editor(), editor().macro);
    execute_action(editor(), ActionCode::zoom_in);
    EditorZoom(editor()).zoom_by(2);
    execute_action(editor(), ActionCode::zoom_out);
    toggle_macro_recording(editor(), editor().macro);
    ASSERT_EQ(editor().font.zoom, 3);
    ASSERT_EQ(editor().macro.steps.size(), 4u);
    EXPECT_EQ(editor().macro.steps[1].code, static_cast<std::int32_t>(ActionCode::zoom_in));

    reset_zoom(editor());
    play_macro(editor());
    EXPECT_EQ(editor().font.zoom, 3);
    EXPECT_EQ(window().status[status_zoom], "300%");
}

TEST(WheelZoom, FineTurnsAddUpToWholeStepsAndAReversalStartsAfresh) {
    WheelCarry carry;
    EXPECT_EQ(wheel_zoom_steps(carry, 120), 1);
    EXPECT_EQ(wheel_zoom_steps(carry, -240), -2);
    EXPECT_EQ(wheel_zoom_steps(carry, 30), 0);
    EXPECT_EQ(wheel_zoom_steps(carry, 30), 0);
    EXPECT_EQ(wheel_zoom_steps(carry, 30), 0);
    EXPECT_EQ(wheel_zoom_steps(carry, 30), 1);
    EXPECT_EQ(wheel_zoom_steps(carry, 90), 0);
    EXPECT_EQ(wheel_zoom_steps(carry, -60), 0);  // the 90 does not count against it
    EXPECT_EQ(wheel_zoom_steps(carry, -60), -1);
    // Scrolling keeps its own carry.
    EXPECT_EQ(carry.vertical, 0);
}

}  // namespace
}  // namespace lumaret

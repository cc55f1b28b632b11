// A typed character on its way to the screen: the edit window's WM_CHAR types
// it, and the WM_PAINT that follows paints only what typing invalidated. That
// must give the pixels a whole repaint of the new text gives, or a cell keeps
// its old glyph until something else repaints it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/typing.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "support/pixel_canvas.h"
#include "view/paint.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::GlyphBitmap;
using testing::PixelCanvas;

Rect whole_view(EditorFixture& fixture) {
    const Size size = fixture.fake.window.edit_client_size();
    return {0, 0, size.width, size.height};
}

void paint(EditorFixture& fixture, PixelCanvas& canvas, const Rect& area) {
    canvas.clip_to(area);
    paint_edit_view(fixture.editor, canvas, area);
}

// What the window does with one WM_CHAR and the WM_PAINT after it.
void type_and_repaint(EditorFixture& fixture, PixelCanvas& canvas, char16_t unit) {
    testing::RecordingWindow& window = fixture.fake.window;
    window.invalidated.clear();
    window.full_invalidations = 0;
    ASSERT_TRUE(type_character(fixture.editor, unit));
    std::vector<Rect> areas = window.invalidated;
    if (window.full_invalidations > 0) areas.assign(1, whole_view(fixture));
    for (const Rect& area : areas) paint(fixture, canvas, area);
}

// The first pixel where the two canvases differ, as "x,y", or "" when none does.
std::string first_difference(const PixelCanvas& got, const PixelCanvas& want) {
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (!(got.at(x, y) == want.at(x, y))) return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "";
}

struct TypedCase {
    const char* what;
    const char* before;  // a picture: "|" is the caret
    char16_t unit;
};

const TypedCase typed_cases[] = {
    {"a letter in the middle of a line", "ab|c\ndef", u'x'},
    {"a TAB, which moves the rest of the line by a tab stop", "a|bc\ndef", u'\t'},
    {"a letter at the end of the last line", "abc\nde|", u'y'},
    {"a letter into an empty document", "|", u'z'},
};

TEST(TypedByte, RepaintingWhatTypingInvalidatedShowsTheNewText) {
    const GlyphBitmap font = GlyphBitmap::built_in();
    for (const TypedCase& c : typed_cases) {
        SCOPED_TRACE(c.what);
        EditorFixture fixture;
        testing::make_picture(fixture, c.before);
        const Rect view = whole_view(fixture);
        PixelCanvas screen(view.right, view.bottom, font);
        paint(fixture, screen, view);
        type_and_repaint(fixture, screen, c.unit);
        PixelCanvas repainted(view.right, view.bottom, font);
        paint(fixture, repainted, view);
        EXPECT_EQ(first_difference(screen, repainted), "");
    }
}

}  // namespace
}  // namespace lumaret

// The find window's decisions: layout, placement, the pre-filled find text,
// the history lists and the actions its controls send.
#include "find/find_window_model.h"

#include <gtest/gtest.h>

#include "app/executor.h"
#include "app/find_texts.h"
#include "editing/macro.h"
#include "support/picture.h"
#include "view/editor_positions.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::narrow;

// gtest builds a new fixture for every test, so texts, histories and window counters start afresh
// each time. Within one test they carry over from one loaded picture to the next.
class FindWindowModel : public ::testing::Test {
protected:
    // In a picture, | is the caret and [ the other end of the selection: "say [hello wo|rld"
    // selects "hello wo". With the two marks side by side the selection is empty.
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    // The text travels as bytes with a length, the same action the find field sends, so it needs
    // no terminator.
    void set_find(const std::string& text) {
        execute_action(editor(), ActionCode::set_find_text, reinterpret_cast<const std::uint8_t*>(text.data()),
                       static_cast<std::int32_t>(text.size()));
    }
    Editor& editor() { return fixture.editor; }
    // "(none)" keeps a find text that was never set apart from one set to empty, which comes back
    // as "".
    std::string find_string() {
        const auto& find = editor().search_texts.find_string;
        return find ? std::string(find->begin(), find->end()) : "(none)";
    }

    EditorFixture fixture;
};

// The result refers into the layout passed in, so that layout must outlive it. The callers keep
// theirs in a local variable.
const ControlPlacement& placement(const std::array<ControlPlacement, 10>& layout, int id) {
    for (const ControlPlacement& place : layout) {
        if (place.id == id) return place;
    }
    // An id missing from the layout fails the test here, instead of comparing some default
    // rectangle.
    throw std::logic_error("no such control");
}

TEST(FindWindowLayout, ShownControlsFitTheClientAreaWithoutOverlappingAtEveryDpi) {
    for (const int dpi : {96, 120, 144, 192, 240}) {
        for (const bool replace_mode : {false, true}) {
            SCOPED_TRACE(std::to_string(dpi) + (replace_mode ? " DPI, replace mode" : " DPI, find mode"));
            const Size client = find_window_client_size(replace_mode, dpi);
            std::vector<Rect> shown;
            for (const ControlPlacement& place : find_window_layout(replace_mode, dpi)) {
                // A control that is not shown covers nothing, so its area may lie anywhere.
                if (!place.shown) continue;
                Rect area = place.area;
                // A closed combo box is one edit field high; the rest is its dropped list.
                if (place.id == find_control::find_combo || place.id == find_control::replace_combo) {
                    // Without this cut the dropped list would count: at 96 DPI the find combo's
                    // area ends at 147, while the client area in find mode is only 132 high.
                    area.bottom = area.top + scale_to_dpi(23, dpi);
                }
                EXPECT_GE(area.left, 0);
                EXPECT_LE(area.right, client.width) << place.id;
                EXPECT_LE(area.bottom, client.height) << place.id;
                for (const Rect& other : shown) {
                    // Touching edges count as apart, because a rectangle's right and bottom edges
                    // lie just outside it.
                    const bool apart = area.right <= other.left || other.right <= area.left ||
                                       area.bottom <= other.top || other.bottom <= area.top;
                    EXPECT_TRUE(apart) << place.id << " overlaps an earlier control";
                }
                // Added only after its own checks, so a control is never compared with itself and
                // each pair is compared once.
                shown.push_back(area);
            }
        }
    }
}

// At 144 DPI the factor is 1.5, so the client area of 384 x 194 becomes 576 x 291. The right edge
// 372 becomes 558 for the label and the last button alike. A button's width of 75 gives 112.5,
// rounded up to 113, and its left edge is the right edge less that width: 558 - 113 = 445.
TEST(FindWindowLayout, At144DpiEveryFigureIsHalfAsLargeAgainAndTheRightEdgesStayInLine) {
    using namespace find_control;
    const auto replace_mode = find_window_layout(true, 144);
    EXPECT_EQ(find_window_client_size(true, 144).width, 576);
    EXPECT_EQ(find_window_client_size(true, 144).height, 291);
    EXPECT_EQ(placement(replace_mode, replace_label).area, (Rect{18, 86, 558, 108}));
    EXPECT_EQ(placement(replace_mode, find_next).area, (Rect{202, 216, 315, 251}));
    EXPECT_EQ(placement(replace_mode, replace_all).area, (Rect{445, 216, 558, 251}));
}

TEST(FindWindowLayout, ReplaceModeAddsTheReplaceRowAndMovesTheRestDown) {
    using namespace find_control;
    // Without a DPI argument the figures are those for 96 DPI.
    const auto find_mode = find_window_layout(false);
    const auto replace_mode = find_window_layout(true);
    for (const int id : {replace_label, replace_combo, replace, replace_all}) {
        EXPECT_FALSE(placement(find_mode, id).shown) << id;
        EXPECT_TRUE(placement(replace_mode, id).shown) << id;
    }
    // The combo's area is 117 high because it includes the dropped list.
    EXPECT_EQ(placement(find_mode, find_combo).area, (Rect{12, 30, 372, 147}));
    EXPECT_EQ(placement(replace_mode, replace_combo).area, (Rect{12, 75, 372, 192}));
    // The replace row takes 45 pixels: the whole-word box moves from 78 to 123, and the buttons
    // from 99 to 144.
    EXPECT_EQ(placement(find_mode, whole_word).area, (Rect{12, 78, 372, 93}));
    EXPECT_EQ(placement(replace_mode, whole_word).area, (Rect{12, 123, 372, 138}));
    // With no replace buttons, Find Next takes the rightmost place, which Replace All holds in
    // replace mode.
    EXPECT_EQ(placement(find_mode, find_next).area, (Rect{297, 99, 372, 122}));
    // The three buttons stand in a row at the bottom right, Find Next first.
    EXPECT_EQ(placement(replace_mode, find_next).area, (Rect{135, 144, 210, 167}));
    // Each button is 75 wide with a gap of 6 to the next.
    EXPECT_EQ(placement(replace_mode, replace).area, (Rect{216, 144, 291, 167}));
    EXPECT_EQ(placement(replace_mode, replace_all).area, (Rect{297, 144, 372, 167}));
    // The regular-expression box stands left of Find Next, or under the buttons.
    EXPECT_EQ(placement(find_mode, regex).area, (Rect{12, 103, 291, 118}));
    EXPECT_EQ(placement(replace_mode, regex).area, (Rect{12, 173, 372, 188}));
    // The client area grows by 62: 45 for the replace row and 17 more for the regular-expression
    // box, which moves below the buttons.
    EXPECT_EQ(find_window_client_height(false), 132);
    EXPECT_EQ(find_window_client_height(true), 194);
}

TEST(FindWindowPlacement, CentresOverTheEditWindowAndFitsIntoTheWorkArea) {
    // The edit window is 801 wide, so its half is 400, and half of 391 is 195: the left edge comes
    // to 305.
    EXPECT_EQ(centred_position({100, 50, 901, 651}, {391, 161}).left, 100 + 400 - 195);
    EXPECT_EQ(centred_position({100, 50, 901, 651}, {391, 161}).top, 50 + 300 - 80);
    // Integer division rounds towards zero on the negative side as well.
    EXPECT_EQ(centred_position({-1001, 0, 0, 10}, {3, 3}).left, -1001 + 500 - 1);

    struct Case {
        const char* name;
        FindWindowPosition from;
        Size size;
        int left;
        int top;
    };
    const Rect work{0, 0, 1280, 770};
    // A window that sticks out is moved just far enough: 1280 - 400 = 880 on the right, 770 - 200
    // = 570 at the bottom. One that is too large would land at 1280 - 1500 = -220, so the left and
    // top edges have the last say and it goes to 0, 0.
    const Case cases[] = {
        {"inside", {100, 100}, {400, 200}, 100, 100},
        {"out on the right", {1000, 100}, {400, 200}, 880, 100},
        {"out at the bottom", {100, 700}, {400, 200}, 100, 570},
        {"out on the left", {-50, 100}, {400, 200}, 0, 100},
        {"out at the top", {100, -300}, {400, 200}, 100, 0},
        {"larger than the work area", {300, 300}, {1500, 900}, 0, 0},
        {"on a monitor to the left", {-1500, 100}, {400, 200}, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FindWindowPosition fitted = fit_into_work_area(c.from, c.size, work);
        EXPECT_EQ(fitted.left, c.left);
        EXPECT_EQ(fitted.top, c.top);
    }
    EXPECT_FALSE(FindWindowPosition{}.is_set());
}

TEST_F(FindWindowModel, WordAtTakesTheWordUnderOrJustBeforeTheOffset) {
    struct Case {
        const char* picture;
        std::string word;  // empty: no word
    };
    // Letters, digits and the underscore make a word; a byte such as 0xE9 does not and ends it.
    // The byte after the caret is looked at first, then the one before it, so a caret just behind
    // a word still finds it, also at the end of a line.
    const Case cases[] = {
        {"one tw|o three", "two"},
        {"one |two three", "two"},
        {"one two| three", "two"},
        {"|snake_case9 x", "snake_case9"},
        {"a | b", ""},
        {"a+|+b", ""},
        {"x.|y", "y"},
        {"end of tex|t\r\nnext", "text"},
        {"end of text|\r\nnext", "text"},
        {"\xE9t\xE9|", ""},
        {"\xE9t|\xE9", "t"},
        {"|", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        load(c.picture);
        const auto range = word_at(editor(), caret_offset(editor()), editor().selection.caret.line);
        std::string word;
        if (range) {
            // The range counts bytes from the start of the caret's line, not from the start of the
            // document.
            const Line& line = *editor().document.lines()[editor().selection.caret.line];
            word.assign(reinterpret_cast<const char*>(line.data) + range->start, range->end - range->start);
        }
        EXPECT_EQ(word, c.word);
    }
}

TEST_F(FindWindowModel, PrefillPrefersTheOneLineSelectionThenTheWordThenTheFindText) {
    struct Case {
        const char* picture;
        const char* find_text;  // nullptr: none set yet
        std::string prefill;
    };
    // A selection is taken as it stands, even if it ends inside a word. One that spans lines goes
    // straight to the old find text: the word under its caret, "world", is not used.
    const Case cases[] = {
        {"say [hello wo|rld", "old", "hello wo"},
        {"say |[hello world", "old", "hello"},
        {"say [hello\r\nwo|rld", "old", "old"},
        {"say hel|lo", "old", "hello"},
        {"say |  hello", "old", "old"},
        {"say |  hello", nullptr, ""},
        // Bytes are shown in the font code page: 0x82 is e acute in 437.
        {"[caf\x82|", nullptr, "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // A fresh editor for each case, since a find text left by an earlier one would spoil the
        // case where none was set.
        EditorFixture fresh;
        testing::make_picture(fresh, c.picture);
        if (c.find_text != nullptr) {
            const std::string text = c.find_text;
            execute_action(fresh.editor, ActionCode::set_find_text, reinterpret_cast<const std::uint8_t*>(text.data()),
                           static_cast<std::int32_t>(text.size()));
        }
        // narrow gives UTF-8, where e acute is the two bytes C3 A9.
        EXPECT_EQ(narrow(find_prefill_text(fresh.editor, fresh.editor.search_texts)), c.prefill);
    }
}

TEST_F(FindWindowModel, HistoryListsShowTheNewestFirstInTheFontCodePage) {
    add_find_history(editor().histories, "first");
    add_find_history(editor().histories, "caf\x82");
    // Adding "first" again moves it to the front of the list instead of listing it twice.
    add_find_history(editor().histories, "first");
    const std::vector<WideString> items = history_items(editor(), editor().histories.find_history);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(narrow(items[0]), "first");
    EXPECT_EQ(narrow(items[1]), "caf\xC3\xA9");
    EXPECT_TRUE(history_items(editor(), editor().histories.replace_history).empty());
}

TEST_F(FindWindowModel, FieldsAndButtonsSendActionsThatAMacroRecords) {
    // Loaded before recording starts, so the steps hold only what the find window sent.
    load("|caf\x82 CAFE caf\x82");
    toggle_macro_recording(editor(), editor().macro);
    // The typed e acute is converted to the font code page, so the recorded step holds the single
    // byte 0x82, the one the document uses.
    EXPECT_TRUE(update_find_text(editor(), testing::wide("caf\xC3\xA9")));
    update_replace_text(editor(), testing::wide("tea"));
    execute_action(editor(), *option_action(find_control::match_case, true));
    execute_action(editor(), find_button_action(false));
    // Empty text returns false, yet its action is still sent: it becomes the fifth step, and the
    // find text is then empty, not unset.
    EXPECT_FALSE(update_find_text(editor(), u""));
    toggle_macro_recording(editor(), editor().macro);

    const std::vector<MacroStep>& steps = editor().macro.steps;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].code, static_cast<std::int32_t>(ActionCode::set_find_text));
    EXPECT_EQ(steps[0].data, (std::vector<std::uint8_t>{'c', 'a', 'f', 0x82}));
    EXPECT_EQ(steps[1].code, static_cast<std::int32_t>(ActionCode::set_replace_text));
    EXPECT_EQ(steps[2].code, static_cast<std::int32_t>(ActionCode::match_case_on));
    EXPECT_EQ(steps[3].code, static_cast<std::int32_t>(ActionCode::find_next));
    EXPECT_EQ(steps[4].code, static_cast<std::int32_t>(ActionCode::set_find_text));
    EXPECT_TRUE(steps[4].data.empty());
    EXPECT_EQ(find_string(), "");
    // The search starts at the caret itself, so the match at the very start of the text is the one
    // selected.
    EXPECT_EQ(testing::picture_of(editor()), "[caf\x82| CAFE caf\x82");
}

TEST(FindWindowActions, EachControlHasItsAction) {
    EXPECT_EQ(find_button_action(false), ActionCode::find_next);
    EXPECT_EQ(find_button_action(true), ActionCode::find_previous);
    EXPECT_EQ(option_action(find_control::match_case, false), ActionCode::match_case_off);
    EXPECT_EQ(option_action(find_control::whole_word, true), ActionCode::whole_word_on);
    EXPECT_EQ(option_action(find_control::whole_word, false), ActionCode::whole_word_off);
    // A combo box is no option to switch on or off, so it has no action. Callers must check for
    // that before they use the result.
    EXPECT_EQ(option_action(find_control::find_combo, true), std::nullopt);
}

TEST_F(FindWindowModel, SearchCommandsAskForTheirListToBeRefilled) {
    load("|a b a");
    set_find("a");
    execute_action(editor(), ActionCode::find_next);
    // Setting the find text and searching for it bring one refill between them.
    EXPECT_EQ(fixture.fake.window.find_list_refills, 1);
    EXPECT_EQ(fixture.fake.window.replace_list_refills, 0);
    execute_action(editor(), ActionCode::set_replace_text, reinterpret_cast<const std::uint8_t*>("c"), 1);
    execute_action(editor(), ActionCode::replace);
    // Replace asks for the replace list alone; the find list's count stays where the search left
    // it.
    EXPECT_EQ(fixture.fake.window.find_list_refills, 1);
    EXPECT_EQ(fixture.fake.window.replace_list_refills, 1);
    EXPECT_EQ(editor().histories.replace_history.back().text, "c");
}

}  // namespace
}  // namespace lumaret

/*
 * Checks how option values reach the settings and a live editor. A shell box is compared with its
 * recorded state, a tab size is clamped and applied to the document, and a font page is copied
 * into Settings while apply_font_page reports what to reload or repaint. The tab size tests that
 * need an editor use an EditorFixture and read the fake window's invalidations and status parts;
 * the others just compare a result with an expected value.
 */
#include "settings/options_apply.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/caret_motion.h"
#include "view/layout.h"
#include "view/selection.h"

namespace lumaret {
namespace {

TEST(OptionsApply, AShellBoxChangesOnlyWhatDiffersFromItsRecordedState) {
    EXPECT_EQ(shell_box_change(true, 0), ShellBoxChange::add);
    EXPECT_EQ(shell_box_change(false, 1), ShellBoxChange::remove);
    EXPECT_EQ(shell_box_change(true, 1), ShellBoxChange::none);
    EXPECT_EQ(shell_box_change(false, 0), ShellBoxChange::none);
}

TEST(OptionsApply, TheTabSizeFieldIsClampedToOneTo256) {
    // The sign is read before the clamp: 2147483647 ends at 256, but 2147483648 becomes negative
    // and ends at 1.
    const std::pair<std::uint32_t, std::int32_t> cases[] = {
        {0, 1},           {1, 1}, {8, 8}, {256, 256}, {300, 256}, {2147483647, 256},
        {2147483648u, 1},  // read unsigned, taken as signed: negative
        {4294967295u, 1},
    };
    for (const auto& [field, tab_size] : cases) EXPECT_EQ(tab_size_from_field(field), tab_size) << field;
}

TEST(OptionsApply, ANewTabSizeMeasuresTheLinesAgainAndEmptiesTheSelection) {
    testing::EditorFixture fixture;
    Editor& editor = fixture.editor;
    testing::make_document(fixture, "\tab\r\nx");
    select_all(editor);
    const int column_extent = editor.document.column_extent();

    // Reset so that what loading and selecting invalidated does not count below.
    fixture.fake.window.full_invalidations = 0;
    apply_tab_size(editor, 4);  // unchanged: nothing happens
    EXPECT_EQ(fixture.fake.window.full_invalidations, 0);
    EXPECT_TRUE(has_selection(editor));

    apply_tab_size(editor, 300);
    EXPECT_EQ(editor.settings.tab_size, 256);
    EXPECT_EQ(editor.document.column_extent(), column_extent + 252);
    EXPECT_FALSE(has_selection(editor));
    EXPECT_GE(fixture.fake.window.full_invalidations, 1);
}

TEST(OptionsApply, ANewTabSizeShowsTheCharacterTheCaretNowFallsOn) {
    testing::EditorFixture fixture;
    testing::make_document(fixture, "\tab");
    // With a tab size of 4 the TAB covers columns 0 to 3, a is at 4 and b at 5. The status counts
    // from 1, hence Col 6.
    move_caret(fixture.editor, 5, 0, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    ASSERT_EQ(fixture.fake.window.status[2], "Col 6");

    apply_tab_size(fixture.editor, 8);  // column 5 is now inside the TAB
    EXPECT_EQ(fixture.fake.window.status[2], "Col 1");
    EXPECT_EQ(fixture.fake.window.status[3], "Ch 1");
}

struct FontCase {
    const char* name;
    void (*change)(FontPageValues&);
    bool font_bitmap;
    bool visible;
};

const FontCase font_cases[] = {
    {"nothing", [](FontPageValues&) {}, false, false},
    {"only the code page", [](FontPageValues& v) { v.font_cp = 1252; }, false, false},
    {"the foreground", [](FontPageValues& v) { v.foreground.g = 1; }, false, true},
    {"the last colour",
     [](FontPageValues& v) {
         v.selected_background = {1, 2, 3};
     },
     false, true},
    {"the font bitmap", [](FontPageValues& v) { v.font_bitmap_filename = u"C:\\fonts\\big.bmp"; }, true, true},
};

TEST(OptionsApply, TheFontPageTellsWhatToReloadAndWhetherToRepaint) {
    for (const FontCase& c : font_cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        // The page starts with the settings' own colours and bitmap name, so a flag can come only
        // from the one change the case makes. A new code page is stored but sets neither flag.
        FontPageValues page{settings.foreground,          settings.background,           settings.selected_foreground,
                            settings.selected_background, settings.font_bitmap_filename, 437};
        c.change(page);
        const FontPageChanges changes = apply_font_page(settings, page);
        EXPECT_EQ(changes.font_bitmap, c.font_bitmap);
        EXPECT_EQ(changes.visible, c.visible);
        EXPECT_EQ(Rgb(settings.foreground), page.foreground);
        EXPECT_EQ(Rgb(settings.selected_background), page.selected_background);
        EXPECT_EQ(settings.font_bitmap_filename, page.font_bitmap_filename);
        EXPECT_EQ(settings.font_cp, static_cast<std::int32_t>(page.font_cp));
    }
}

TEST(OptionsApply, AStoredComponentOutsideAByteIsReplacedByTheChosenColour) {
    Settings settings;
    settings.background = {0, 0, 384};  // drawn as 128, the colour the button shows
    const FontPageValues page{
        settings.foreground, Rgb{0, 0, 128}, settings.selected_foreground, settings.selected_background, u"",
        4294967295u};
    // 384 and 128 are drawn alike, as 384 mod 256 is 128, yet the stored value differs from the
    // chosen one and so counts as a visible change.
    EXPECT_TRUE(apply_font_page(settings, page).visible);
    EXPECT_EQ(settings.background, (SettingsColour{0, 0, 128}));
    EXPECT_EQ(settings.font_cp, -1);
}

}  // namespace
}  // namespace lumaret

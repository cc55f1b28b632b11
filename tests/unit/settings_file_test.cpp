/*
 * Saves and loads settings through a fake platform whose program folder is a real temporary
 * directory, then compares fields, history texts, bytes on disk or the log of file calls. The
 * first tests cover the format: a round trip, the exact bytes written, and how odd lines and
 * values are read. The later ones inject failures through `fake.files` and `fake.heap`, which have
 * to be set before the call under test. Two rules run through them: a load that fails changes
 * nothing in the editor, and a save that fails leaves the old file as it was.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::narrow;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::vector<std::string> texts(const HistoryList& list) {
    std::vector<std::string> out;
    for (const HistoryEntry& entry : list) out.push_back(entry.text);
    return out;
}

// An editor whose program lives in a folder of its own.
struct SettingsFixture : EditorFixture {
    // `folder` is declared last but is already built here, since members are initialised before
    // the constructor body runs. This assignment is what points loads and saves at the temporary
    // folder.
    SettingsFixture() { fake.files.program_folder = folder.wide_path(""); }
    std::string ini() const { return folder.path("lumaret.ini"); }
    std::string tmp() const { return folder.path("lumaret.ini.tmp"); }
    // Loads into the same editor without resetting it, so a second call shows what a file changes
    // on top of the first one's values.
    void load(const std::string& bytes) {
        write_file(ini(), bytes);
        load_settings(editor.platform, editor.settings, editor.histories);
    }
    TempDir folder;
};

TEST(SettingsFile, EveryFieldAndBothHistoriesSurviveASaveAndALoad) {
    SettingsFixture f;
    Settings& s = f.editor.settings;
    s.x = -7;
    s.y = unset_coordinate;
    s.wide = 800;
    s.high = 2147483647;
    s.background = {1, 2, 3};
    s.foreground = {300, -4, 0};  // kept as full integers
    s.selected_background = {7, 8, 9};
    s.selected_foreground = {10, 11, 12};
    s.tab_size = 256;
    s.insert_mode = 0;
    s.clipboard_ring_size = -1;
    s.view_white_space = 1;
    s.select_all_bring_into_view = 5;
    s.find_regex = 1;
    s.font_bitmap_filename = u"C:\\fonts\\a=b\\caf\u00E9.bmp";
    s.font_cp = 1252;
    s.portable = 1;
    s.zoom = 8;
    add_find_history(f.editor.histories, "plain");
    // The quote, backslash, tab, CR and LF have to be escaped, as a raw line break would end the
    // line in the file. Byte E9 is é in code page 1252, so it goes through UTF-8 and back by way
    // of the `font_cp` set above.
    add_find_history(f.editor.histories, "\"quoted\", \\back\\ \t\r\n\xE9");
    add_replace_history(f.editor.histories, "");
    add_replace_history(f.editor.histories, "with;semicolon");
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);

    // The second fixture has its own folder and default settings, so equality can only come from
    // the copied file.
    SettingsFixture g;
    std::filesystem::copy_file(f.ini(), g.ini());
    load_settings(g.editor.platform, g.editor.settings, g.editor.histories);
    EXPECT_EQ(g.editor.settings, s);
    EXPECT_EQ(texts(g.editor.histories.find_history), texts(f.editor.histories.find_history));
    EXPECT_EQ(texts(g.editor.histories.replace_history), texts(f.editor.histories.replace_history));
}

TEST(SettingsFile, WritesEveryKeyInOrderAsUtf8WithCrLf) {
    SettingsFixture f;
    f.editor.settings.x = -2;
    f.editor.settings.font_bitmap_filename = u"C:\\f\u00E9.bmp";
    add_find_history(f.editor.histories, "a\"b");
    add_find_history(f.editor.histories, "\x82\t");  // é in code page 437
    add_replace_history(f.editor.histories, "");
    f.editor.settings.follow = 1;
    f.editor.settings.recent_files = {u"C:\\f\u00E9\\a.txt", u"D:\\b.log"};
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    // Compared as one string, so a key added, dropped or moved fails here. `font_cp` has to stand
    // before the histories, because a load converts each item with the code page known at that
    // line. Unset coordinates are written out as plain numbers, and recent files are numbered from
    // 1.
    EXPECT_EQ(read_file(f.ini()),
              "[lumaret]\r\n"
              "x=-2\r\ny=-2147483648\r\nwide=-2147483648\r\nhigh=-2147483648\r\n"
              "background_r=0\r\nbackground_g=0\r\nbackground_b=128\r\n"
              "foreground_r=192\r\nforeground_g=192\r\nforeground_b=192\r\n"
              "selected_background_r=255\r\nselected_background_g=255\r\nselected_background_b=255\r\n"
              "selected_foreground_r=0\r\nselected_foreground_g=0\r\nselected_foreground_b=0\r\n"
              "tab_size=4\r\ninsert_mode=1\r\nclipboard_ring_size=20\r\nview_white_space=0\r\n"
              "select_all_bring_into_view=0\r\nfollow=1\r\n"
              "find_regex=0\r\n"
              "font_bitmap_filename=C:\\f\xC3\xA9.bmp\r\n"
              "font_cp=437\r\n"
              "find_history=\"a\\\"b\",\"\xC3\xA9\\t\"\r\n"
              "replace_history=\"\"\r\n"
              "recent_1=C:\\f\xC3\xA9\\a.txt\r\nrecent_2=D:\\b.log\r\n"
              "portable=0\r\n"
              "zoom=1\r\n");
}

// The numbers give the order; a number skipped or a name left empty closes
// up, and keys past the ninth are not recent files.
TEST(SettingsFile, ReadsTheRecentFilesInTheirNumbersOrder) {
    SettingsFixture f;
    // Read in the order 3, 1, 2, 0, 10, 9, x, the lines yield 1, 3 and 9: `recent_2` is empty,
    // while 0, 10 and x are not numbers from 1 to 9.
    f.load(
        "[lumaret]\r\nrecent_3=C:\\three\r\nrecent_1=C:\\f\xC3\xA9\r\nrecent_2=\r\n"
        "recent_0=C:\\zero\r\nrecent_10=C:\\ten\r\nrecent_9=C:\\nine\r\nrecent_x=C:\\x\r\n");
    EXPECT_EQ(f.editor.settings.recent_files, (std::vector<WideString>{u"C:\\f\u00E9", u"C:\\three", u"C:\\nine"}));
}

TEST(SettingsFile, ReadsTheLinesOfItsOwnSectionOnly) {
    const std::int32_t unset = unset_coordinate;
    struct Case {
        std::string text;
        std::int32_t x, y, tab_size;
    };
    // Where a line is ignored the defaults show: unset, unset and 4. A number is read up to the
    // first character that does not fit, so `12abc` gives 12, and 4294967295, which is 2^32 - 1,
    // wraps to -1 in 32 bits. `tab_size` is held to 1 to 256. The case with a NUL passes its
    // length, 19, since a plain literal would be cut at the NUL before the loader saw it.
    const Case cases[] = {
        {"[lumaret]\r\nx=5\r\ny=6\r\n", 5, 6, 4},
        {"\xEF\xBB\xBF[lumaret]\r\nx=5\r\n", 5, unset, 4},  // a byte-order mark is skipped
        {"[lumaret]\nx=5\ny=6", 5, 6, 4},                   // LF lines, no final break
        {"[lumaret]\rx=5\n", unset, unset, 4},              // a lone CR does not end a line
        {"[lumaret]\nx=1\r\r\ny=2\n", 1, 2, 4},             // ... and stays in the value
        {"x=5\n[lumaret]\ny=6\n", unset, 6, 4},             // nothing before the first header
        {"[other]\nx=5\n", unset, unset, 4},
        {"[Lumaret]\nx=5\n", unset, unset, 4},  // headers are case-sensitive
        {"[lumaret]\n[other]\nx=5\n[lumaret]\ny=6\n", unset, 6, 4},
        {"[lumaret]\nx\n", 0, unset, 4},         // no "=": an empty value
        {"[lumaret]\nx =5\n", unset, unset, 4},  // the key is "x "
        {"[lumaret]\nx= 5\n", 0, unset, 4},      // the value " 5" reads as 0
        {"[lumaret]\nX=5\nunknown=1\n\n=\n", unset, unset, 4},
        {"[lumaret]\nx=0x1F\ny=4294967295\n", 31, -1, 4},
        {"[lumaret]\nx=12abc\ny=-0x10\n", 12, -16, 4},
        {"[lumaret]\nx=1\nx=2\n", 2, unset, 4},                     // the later line wins
        {std::string("[lumaret]\nx=5\0\ny=6\n", 19), 5, unset, 4},  // the text ends at a NUL
        {"[lumaret]\ntab_size=0\n", unset, unset, 1},
        {"[lumaret]\ntab_size=-9\n", unset, unset, 1},
        {"[lumaret]\ntab_size=300\n", unset, unset, 256},
        {"[lumaret]\ntab_size=256\n", unset, unset, 256},
        {"[lumaret]\nlumaret_tab_size=8\n", unset, unset, 4},
    };
    for (const Case& c : cases) {
        SettingsFixture f;
        f.load(c.text);
        EXPECT_EQ(f.editor.settings.x, c.x) << c.text;
        EXPECT_EQ(f.editor.settings.y, c.y) << c.text;
        EXPECT_EQ(f.editor.settings.tab_size, c.tab_size) << c.text;
    }
}

TEST(SettingsFile, ReadsTheZoomHeldToOneToEight) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"zoom=3", 3}, {"zoom=8", 8}, {"zoom=9", 8}, {"zoom=0", 1}, {"zoom=-2", 1}, {"zoom=x", 1}, {"other=2", 1},
    };
    for (const auto& [line, zoom] : cases) {
        SettingsFixture f;
        f.load(std::string("[lumaret]\n") + line + "\n");
        EXPECT_EQ(f.editor.settings.zoom, zoom) << line;
    }
}

TEST(SettingsFile, ReadsTheFontPathAsUtf8WithEveryEqualsSign) {
    SettingsFixture f;
    // Only the first "=" parts the key from the value. The byte FF cannot occur in UTF-8 and turns
    // into U+FFFD, without costing the rest of the path or the line after it.
    f.load("[lumaret]\nfont_bitmap_filename=C:\\a=b\\caf\xC3\xA9 \xFF.bmp\nclipboard_ring_size=3\n");
    EXPECT_EQ(f.editor.settings.font_bitmap_filename, u"C:\\a=b\\caf\u00E9 \uFFFD.bmp");
    EXPECT_EQ(f.editor.settings.clipboard_ring_size, 3);

    // Relies on the path left by the load above: an empty value has to clear it, not be skipped.
    f.load("[lumaret]\nfont_bitmap_filename=\n");
    EXPECT_EQ(f.editor.settings.font_bitmap_filename, u"");
}

TEST(SettingsFile, HistoryItemsAreConvertedToTheCodePageInForceAtTheirLine) {
    SettingsFixture f;
    // é is byte 82 in code page 437 and E9 in 1252. The first item is converted before
    // `font_cp=1252` is read and keeps its 82, as the later change does not convert it again. The
    // two `find_history` lines add to one list.
    f.load(
        "[lumaret]\n"
        "find_history=\"caf\xC3\xA9\"\n"  // code page 437 still
        "font_cp=1252\n"
        "find_history=\"\xC3\xA9t\xC3\xA9\"\n"
        "replace_history=\"\"\n");
    EXPECT_EQ(texts(f.editor.histories.find_history), (std::vector<std::string>{"caf\x82", "\xE9t\xE9"}));
    EXPECT_EQ(texts(f.editor.histories.replace_history), (std::vector<std::string>{""}));
}

TEST(SettingsFile, LoadingKeepsTheNewestTwentyAndTheLaterOfTwoEqualTexts) {
    std::string value;
    for (int i = 1; i <= 25; ++i) value += (i > 1 ? "," : "") + std::string("\"f") + std::to_string(i) + "\"";
    SettingsFixture f;
    // Of f1 to f25 the oldest five fall out, leaving f6 to f25. In the replace list the second "a"
    // displaces the first, giving b, a. The empty find text on the last line is not taken, or it
    // would stand at the back instead of f25; an empty replace text, as the test above shows, is
    // kept.
    f.load("[lumaret]\nfind_history=" + value + "\nreplace_history=\"a\",\"b\",\"a\"\nfind_history=\"\"\n");
    const std::vector<std::string> kept = texts(f.editor.histories.find_history);
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "f6");
    EXPECT_EQ(kept.back(), "f25");
    EXPECT_EQ(texts(f.editor.histories.replace_history), (std::vector<std::string>{"b", "a"}));
}

// What the editor holds before a load that must change nothing.
void set_non_defaults(Editor& editor) {
    // The position, tab size and find text differ from the defaults and from what the loaded files
    // hold, so both a reset and a partial load would show.
    editor.settings.x = 10;
    editor.settings.tab_size = 8;
    editor.settings.font_bitmap_filename = u"C:\\font.bmp";
    add_find_history(editor.histories, "kept");
}

void expect_non_defaults(const Editor& editor) {
    EXPECT_EQ(editor.settings.x, 10);
    EXPECT_EQ(editor.settings.tab_size, 8);
    EXPECT_EQ(editor.settings.font_bitmap_filename, u"C:\\font.bmp");
    EXPECT_EQ(texts(editor.histories.find_history), (std::vector<std::string>{"kept"}));
}

TEST(SettingsFile, AFileThatCannotBeReadWholeChangesNothing) {
    const std::string good = "[lumaret]\nx=1\ntab_size=2\nfind_history=\"new\"\n";
    struct Case {
        const char* what;
        void (*prepare)(SettingsFixture&);
    };
    // Each `prepare` runs after the good file is written, as `remove` and `resize_file` need it to
    // exist. The size limit is exclusive: a file of exactly `max_settings_file_size` bytes is
    // already refused.
    const Case cases[] = {
        {"no file", [](SettingsFixture& f) { std::filesystem::remove(f.ini()); }},
        {"short read", [](SettingsFixture& f) { f.fake.files.short_read = true; }},
        {"failed read",
         [](SettingsFixture& f) {
             f.fake.files.read_budget = 0;
             f.fake.files.fail_read = 23;
         }},
        {"too large", [](SettingsFixture& f) { std::filesystem::resize_file(f.ini(), max_settings_file_size); }},
        {"no program folder", [](SettingsFixture& f) { f.fake.files.program_folder.clear(); }},
    };
    for (const Case& c : cases) {
        SettingsFixture f;
        set_non_defaults(f.editor);
        write_file(f.ini(), good);
        c.prepare(f);
        load_settings(f.editor.platform, f.editor.settings, f.editor.histories);
        SCOPED_TRACE(c.what);
        expect_non_defaults(f.editor);
        // These causes pass silently, unlike running out of memory, which the next test expects to
        // be reported.
        EXPECT_TRUE(f.fake.messages.shown.empty());
    }
}

TEST(SettingsFile, NoMemoryForTheFileIsReportedAndChangesNothing) {
    SettingsFixture f;
    set_non_defaults(f.editor);
    write_file(f.ini(), "[lumaret]\nx=1\n");
    f.fake.heap.fail_allocation(1);
    load_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    expect_non_defaults(f.editor);
    ASSERT_EQ(f.fake.messages.shown.size(), 1u);
    EXPECT_EQ(f.fake.messages.shown[0].caption, "Out Of Memory");
}

TEST(SettingsFile, SavingWritesTheTemporaryFileAndMovesItOver) {
    SettingsFixture f;
    write_file(f.ini(), "old");
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    const std::vector<std::string>& log = f.fake.files.log;
    // The first call creates the temporary file and the last one moves it, so the old file stays
    // intact until the new one is written.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "create " + f.tmp());
    EXPECT_EQ(log.back(), "replace " + f.tmp() + " " + f.ini());
    EXPECT_EQ(read_file(f.ini()).substr(0, 11), "[lumaret]\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.tmp()));
}

TEST(SettingsFile, WhenTheMoveFailsTheTemporaryFileIsCopiedOverAndRemoved) {
    SettingsFixture f;
    write_file(f.ini(), "old");
    // The `remove` has to come last: until the copy has succeeded, the temporary file is the only
    // whole copy of the new settings.
    f.fake.files.fail_replace = 5;
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    EXPECT_EQ(read_file(f.ini()).substr(0, 11), "[lumaret]\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.tmp()));
    EXPECT_EQ(f.fake.files.log.back(), "remove " + f.tmp());
}

TEST(SettingsFile, WhenMoveAndCopyFailTheOldFileStaysAndTheTemporaryOneRemains) {
    SettingsFixture f;
    write_file(f.ini(), "old");
    f.fake.files.fail_replace = 5;
    // With neither a move nor a copy, the temporary file is the one place that holds the new
    // settings, so it is not removed.
    f.fake.files.fail_copy = 32;
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    EXPECT_EQ(read_file(f.ini()), "old");
    EXPECT_EQ(read_file(f.tmp()).substr(0, 11), "[lumaret]\r\n");
    EXPECT_TRUE(f.fake.messages.shown.empty());
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
    SettingsFixture f;
    write_file(f.ini(), "old");
    // Even default settings take several hundred bytes, so a budget of 100 runs out partway. The
    // fragment must not replace the old file.
    f.fake.files.write_budget = 100;
    f.fake.files.fail_write = 112;
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    EXPECT_EQ(read_file(f.ini()), "old");
    EXPECT_FALSE(std::filesystem::exists(f.tmp()));
    EXPECT_TRUE(f.fake.messages.shown.empty());
}

TEST(SettingsFile, AShortWriteKeepsTheOldFile) {
    SettingsFixture f;
    write_file(f.ini(), "old");
    f.fake.files.short_writes = 1;
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    EXPECT_EQ(read_file(f.ini()), "old");
    EXPECT_FALSE(std::filesystem::exists(f.tmp()));
}

TEST(SettingsFile, NothingIsWrittenWhereTheTemporaryFileCannotBeCreated) {
    SettingsFixture f;
    // This folder does not exist, so the create fails. The log is compared whole: no write, move
    // or remove may follow.
    f.fake.files.program_folder = f.folder.wide_path("missing\\");
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    EXPECT_EQ(f.fake.files.log, (std::vector<std::string>{"create " + f.folder.path("missing/lumaret.ini.tmp")}));

    // With no program folder there is not even an attempt to create a file. The log is cleared
    // first because it still holds the create from above.
    f.fake.files.program_folder.clear();
    f.fake.files.log.clear();
    save_settings(f.editor.platform, f.editor.settings, f.editor.histories);
    EXPECT_TRUE(f.fake.files.log.empty());
}

}  // namespace
}  // namespace lumaret

/*
 * Exercises the list of recently used files, first as a plain vector of paths and as File menu
 * entries, then through the editor's open and save actions with real files in a temporary folder.
 * The editor's settings keep the list newest first, and open_recent_file takes an index into it. A
 * successful open or save puts the path in front and reports it to the system's port, which is a
 * recorder here; a failed open does neither.
 */
#include "app/recent_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/commands.h"
#include "app/executor.h"
#include "settings/settings.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::narrow;

// Keeps the reports in call order, so its list runs oldest first, the reverse of the editor's.
class RecordingRecentDocuments : public RecentDocumentsPort {
public:
    void add_recent_document(const WideString& path) override { added.push_back(narrow(path)); }
    std::vector<std::string> added;
};

std::vector<std::string> narrowed(const std::vector<WideString>& list) {
    std::vector<std::string> out;
    for (const WideString& path : list) out.push_back(narrow(path));
    return out;
}

// The action's result is dropped, so a failure such as opening a missing file shows only in the
// editor's state and messages.
void run_with_path(Editor& editor, ActionCode code, const WideString& path) {
    const std::string payload = testing::path_payload(path);
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

TEST(RecentFiles, TheNewestComesFirstOnceAndTheTenthGoes) {
    std::vector<WideString> recent;
    // a to j are ten paths for nine places, so a, the oldest, drops out.
    for (char16_t c = u'a'; c <= u'j'; ++c) add_recent_file(recent, WideString(u"C:\\") + c);
    EXPECT_EQ(narrowed(recent), (std::vector<std::string>{"C:\\j", "C:\\i", "C:\\h", "C:\\g", "C:\\f", "C:\\e", "C:\\d",
                                                          "C:\\c", "C:\\b"}));
    // Windows names ignore ASCII case: the file moves up under its new name.
    add_recent_file(recent, u"c:\\D");
    EXPECT_EQ(narrowed(recent), (std::vector<std::string>{"c:\\D", "C:\\j", "C:\\i", "C:\\h", "C:\\g", "C:\\f", "C:\\e",
                                                          "C:\\c", "C:\\b"}));
    // Removal ignores case too: J takes out C:\j, and i moves up to index 1.
    remove_recent_file(recent, u"C:\\J");
    EXPECT_EQ(recent.size(), 8u);
    EXPECT_EQ(narrow(recent[1]), "C:\\i");
    // An empty path is not added.
    add_recent_file(recent, u"");
    EXPECT_EQ(recent.size(), 8u);
}

TEST(RecentFiles, ALongPathLosesItsMiddle) {
    struct Case {
        const char16_t* path;
        std::size_t length;
        const char* shown;
    };
    // The limit counts the three dots. In the second case `\app.log` takes 8 and the dots 3, which
    // leaves 9 of the 20 for the start, `C:\very\d`. When the name itself is cut, the rest is
    // halved with the odd character in front: 16 - 3 = 13 gives 7 and 6.
    const Case cases[] = {
        {u"C:\\logs\\app.log", 15, "C:\\logs\\app.log"},
        {u"C:\\very\\deep\\folder\\app.log", 20, "C:\\very\\d...\\app.log"},
        {u"\\\\server\\share\\logs\\2027\\january\\app.log", 24, "\\\\server\\shar...\\app.log"},
        // A name too long to keep whole loses its own middle.
        {u"C:\\a-very-long-file-name-indeed.txt", 16, "C:\\a-ve...ed.txt"},
        {u"no-folder-at-all-here.txt", 12, "no-fo....txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        const WideString shown = shorten_path(c.path, c.length);
        EXPECT_EQ(narrow(shown), c.shown);
        EXPECT_LE(shown.size(), c.length);
    }
}

TEST(RecentFiles, TheFileMenuListsThemBetweenSaveAsAndExit) {
    MenuState state;
    // Reads `state` by reference, so each call shows the menu for the list as it is then.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const MenuEntry& entry : menu_entries(state, 0)) {
            out.push_back(entry.kind == MenuEntry::Kind::separator
                              ? "-"
                              : std::to_string(entry.command) + " " + narrow(entry.text));
        }
        return out;
    };
    const std::vector<std::string> without = texts();
    ASSERT_GE(without.size(), 3u);
    EXPECT_NE(std::find(without.begin(), without.end(), "1004 Save &As..."), without.end());
    EXPECT_EQ(without.end()[-2], "-");
    EXPECT_EQ(without.end()[-1], "1005 E&xit");

    state.recent_files = {u"C:\\R&D\\plan.txt", u"D:\\b.log"};
    std::vector<std::string> with = without;
    // The entries and a separator of their own go in before the one that precedes Exit. An
    // ampersand in a path is doubled, since a single one marks the access key.
    with.insert(with.end() - 2, {"-", "1121 &1 C:\\R&&D\\plan.txt", "1122 &2 D:\\b.log"});
    EXPECT_EQ(texts(), with);

    state.recent_files.assign(max_recent_files, u"C:\\" + WideString(100, u'x') + u"\\name.txt");
    const std::vector<MenuEntry> full = menu_entries(state, 0);
    // Third from the end, just before the separator and Exit.
    const MenuEntry& ninth = full.end()[-3];
    EXPECT_EQ(ninth.command, 1129);
    // The 15 characters are `C:\`, the dots and `\name.txt`: 3 + 3 + 9.
    EXPECT_EQ(narrow(ninth.text), "&9 C:\\" + std::string(recent_menu_path_length - 15, 'x') + "...\\name.txt");
}

struct RecentFixture : testing::EditorFixture {
    RecentFixture() { editor.recent_documents = &system_list; }
    RecordingRecentDocuments system_list;
    testing::TempDir dir;
};

TEST(RecentFiles, OpeningAndSavingPutTheFileFirstAndTellTheSystem) {
    RecentFixture f;
    testing::write_file(f.dir.path("a.txt"), "a");
    testing::write_file(f.dir.path("b.txt"), "b");
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("a.txt"));
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("b.txt"));
    run_with_path(f.editor, ActionCode::save_as_path, f.dir.wide_path("c.txt"));
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("missing.txt"));
    const std::vector<std::string> expected{narrow(f.dir.wide_path("c.txt")), narrow(f.dir.wide_path("b.txt")),
                                            narrow(f.dir.wide_path("a.txt"))};
    EXPECT_EQ(narrowed(f.editor.settings.recent_files), expected);
    EXPECT_EQ(f.system_list.added, (std::vector<std::string>(expected.rbegin(), expected.rend())));
}

TEST(RecentFiles, ChoosingOneAsksAboutChangesThenOpensIt) {
    RecentFixture f;
    testing::write_file(f.dir.path("a.txt"), "first");
    testing::write_file(f.dir.path("b.txt"), "second");
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("a.txt"));
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("b.txt"));
    execute_action(f.editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("x"), 1);

    f.fake.messages.answers = {MessageChoice::cancel};
    // Index 1 is a.txt, as b.txt was opened last. Cancelling changes neither the document nor the
    // order of the list, so the same index is used again below.
    open_recent_file(f.editor, 1);
    ASSERT_EQ(f.fake.messages.shown.size(), 1u);
    EXPECT_EQ(f.fake.messages.shown[0].caption, "lumaret");
    EXPECT_EQ(testing::document_bytes(f.editor), "xsecond");

    f.fake.messages.answers = {MessageChoice::no};
    open_recent_file(f.editor, 1);
    EXPECT_EQ(f.editor.document.file_path(), f.dir.wide_path("a.txt"));
    EXPECT_EQ(testing::document_bytes(f.editor), "first");
    EXPECT_EQ(f.editor.settings.recent_files.front(), f.dir.wide_path("a.txt"));
    // Answering No drops the typed x without writing it to b.txt.
    EXPECT_EQ(testing::read_file(f.dir.path("b.txt")), "second");
}

TEST(RecentFiles, AFileThatIsGoneFailsToOpenAndLeavesTheList) {
    RecentFixture f;
    testing::write_file(f.dir.path("gone.txt"), "g");
    testing::write_file(f.dir.path("kept.txt"), "k");
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("gone.txt"));
    run_with_path(f.editor, ActionCode::open_path, f.dir.wide_path("kept.txt"));
    std::remove(f.dir.path("gone.txt").c_str());

    open_recent_file(f.editor, 1);
    ASSERT_EQ(f.fake.messages.shown.size(), 1u);
    EXPECT_EQ(f.fake.messages.shown[0].caption, "Failed to open");
    // Error 2, file not found, takes the entry off the list; the error 32 set below does not.
    EXPECT_EQ(f.fake.messages.shown[0].text, "Failed to open file: gone.txt (2)");
    EXPECT_EQ(f.editor.settings.recent_files, (std::vector<WideString>{f.dir.wide_path("kept.txt")}));

    // A file that is there but cannot be read stays listed.
    f.fake.files.fail_open = 32;
    open_recent_file(f.editor, 0);
    EXPECT_EQ(f.fake.messages.shown.size(), 2u);
    EXPECT_EQ(f.editor.settings.recent_files.size(), 1u);
}

}  // namespace
}  // namespace lumaret

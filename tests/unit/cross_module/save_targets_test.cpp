// A save touches no file but the one it saves: a temporary name that is
// taken is left alone, a replace the share refuses goes on with renames that
// never leave the target missing, and a file of several names or a link
// stays one file that every name shows with the new bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/executor.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// The target is written but not yet opened, so that a test can first lay out links, other names
// and faults around it and then call open_and_type.
class SaveTargets : public ::testing::Test {
protected:
    SaveTargets() { testing::write_file(dir.path("a.txt"), old_bytes); }

    std::int32_t run(ActionCode code, const std::string& payload = "") {
        return execute_action(fixture.editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                              static_cast<std::int32_t>(payload.size()));
    }
    // Typing goes in at the start of the file, which turns old_bytes into new_bytes. The emptied
    // log then begins with the first step of the save.
    void open_and_type(const std::string& name) {
        run(ActionCode::open_path, testing::path_payload(dir.wide_path(name)));
        run(ActionCode::type_text, "new ");
        files().log.clear();
    }
    testing::PosixFiles& files() { return fixture.fake.files; }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }
    std::string bytes(const std::string& name) const { return testing::read_file(dir.path(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path(name)); }

    const std::string old_bytes = "old\r\nbytes\n";
    const std::string new_bytes = "new old\r\nbytes\n";
    TempDir dir;
    EditorFixture fixture;
};

TEST_F(SaveTargets, TakenTemporaryNamesAreLeftAsTheyWere) {
    testing::write_file(dir.path("other.txt"), "another file's bytes");
    // A hard link makes the temporary name a second name of other.txt. Writing through it would
    // change that file as well, which is why both are read back below.
    ASSERT_EQ(link(dir.path("other.txt").c_str(), dir.path("a.txt.tmp").c_str()), 0);
    testing::write_file(dir.path("a.txt.1.tmp"), "the user's own");
    // A folder can hold a name too. With the plain name, 1 and 2 all taken, the save has to go on
    // to a.txt.3.tmp.
    std::filesystem::create_directory(dir.path("a.txt.2.tmp"));
    open_and_type("a.txt");

    ASSERT_EQ(run(ActionCode::save), 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(bytes("a.txt"), new_bytes);
    EXPECT_EQ(bytes("a.txt.tmp"), "another file's bytes");
    EXPECT_EQ(bytes("other.txt"), "another file's bytes");
    EXPECT_EQ(bytes("a.txt.1.tmp"), "the user's own");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("a.txt.2.tmp")));
    // The name the save did use is free again, its file having become a.txt.
    EXPECT_FALSE(exists("a.txt.3.tmp"));
    // The plain name is tried first, and with a call that makes a new file, so finding it taken
    // does no harm to what is there.
    EXPECT_EQ(files().log.front(), "create_new " + dir.path("a.txt.tmp"));
    EXPECT_NE(std::find(files().log.begin(), files().log.end(), "create_new " + dir.path("a.txt.3.tmp")),
              files().log.end());
}

// Each step of the renames that stand in for a replace the share refuses
// (5 for good, while the target can be written) fails in turn, for good.
TEST_F(SaveTargets, RenamesAfterARefusedReplaceNeverLeaveTheTargetMissing) {
    struct Case {
        const char* name;
        std::function<void(testing::PosixFiles&)> inject;
        bool saved;
        std::string target;
    };
    // More refusals than the eleven tries a step gets, so each step given these fails for good.
    // The cases hold it by reference, so it has to outlive them.
    const std::deque<ErrorCode> lasting(20, 5);
    // The way round goes in three steps: the target aside to a.txt.1.tmp, the new file into its
    // place, the old file removed. A failure in the first two must end with the old bytes under
    // a.txt. A failure in the last still counts as saved. A target that cannot be written is not
    // replaced by renames either.
    const Case cases[] = {
        {"nothing else fails", [](testing::PosixFiles&) {}, true, new_bytes},
        {"the target cannot go aside", [&](testing::PosixFiles& f) { f.rename_faults = lasting; }, false, old_bytes},
        {"the new file cannot take its place", [&](testing::PosixFiles& f) { f.move_faults = lasting; }, false,
         old_bytes},
        {"the old file cannot be removed", [&](testing::PosixFiles& f) { f.remove_faults = lasting; }, true, new_bytes},
        {"the target cannot be written", [&](testing::PosixFiles& f) { f.open_faults = {5}; }, false, old_bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names left over from the round before, such as an old file that could not be removed,
        // would change which names this save picks.
        for (const std::string& name : {"a.txt.1.tmp", "a.txt.tmp"}) std::filesystem::remove(dir.path(name));
        testing::write_file(dir.path("a.txt"), old_bytes);
        files() = testing::PosixFiles{};
        constexpr std::uint32_t hidden = 2;
        // Has to follow the fresh files above, which would wipe it.
        files().attributes[dir.path("a.txt")] = hidden;
        open_and_type("a.txt");
        shown().clear();
        // Put in after opening and typing, so that the save alone meets the faults.
        files().replace_faults = lasting;
        c.inject(files());

        EXPECT_EQ(run(ActionCode::save), c.saved ? 1 : 0);
        EXPECT_EQ(bytes("a.txt"), c.target);
        // Holds either way: the new file takes over the attribute, or the old file comes back with
        // it.
        EXPECT_EQ(files().attributes[dir.path("a.txt")], hidden);
        EXPECT_FALSE(exists("a.txt.tmp"));
        EXPECT_EQ(fixture.editor.document.modified(), !c.saved);
        if (!c.saved) {
            // Not asked of a save that worked, since the old file stays behind when it cannot be
            // removed.
            EXPECT_FALSE(exists("a.txt.1.tmp"));
            ASSERT_EQ(shown().size(), 1u);
            // The 31 characters run up to and including the line break after "(5)"; the advice
            // that follows is not compared.
            EXPECT_EQ(shown()[0].text.substr(0, 31), "Failed to save file: a.txt (5)\n");
        }
    }
}

// A move back that fails as well leaves both copies, and the box names the new.
TEST_F(SaveTargets, WhenNothingCanPutTheTargetBackTheBoxNamesTheNewBytes) {
    open_and_type("a.txt");
    // The replace loses the target to a.txt.1.tmp. The move of the new file and the way back are
    // then both refused, so nothing can fill the name a.txt.
    files().replace_faults = {1177};
    files().move_faults = std::deque<ErrorCode>(20, 19);
    files().rename_faults = std::deque<ErrorCode>(20, 19);
    EXPECT_EQ(run(ActionCode::save), 0);
    // The one case here where the target may be missing: both contents are still on the disk, and
    // so the temporary file must not be cleaned away.
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_EQ(bytes("a.txt.1.tmp"), old_bytes);
    EXPECT_EQ(bytes("a.txt.tmp"), new_bytes);
    ASSERT_EQ(shown().size(), 1u);
    // The box gives 19 from the last steps, not the 1177 that began it, and the full path by which
    // the user can find the new text.
    EXPECT_EQ(shown()[0].text, "Failed to save file: a.txt (19)\nThe new contents are in " +
                                   testing::narrow(dir.wide_path("a.txt.tmp")) + ".");
}

TEST_F(SaveTargets, ASymbolicLinkStaysALinkToTheSavedFile) {
    std::filesystem::create_directory(dir.path("real"));
    std::filesystem::rename(dir.path("a.txt"), dir.path("real/a.txt"));
    std::filesystem::create_symlink(dir.path("real/a.txt"), dir.path("a.txt"));
    // Opened through the link. A replace of that name would put a plain file where the link was
    // and leave real/a.txt with the old bytes.
    open_and_type("a.txt");
    ASSERT_EQ(run(ActionCode::save), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("a.txt")));
    EXPECT_EQ(bytes("real/a.txt"), new_bytes);
    // Neither the link's folder nor the real file's may keep a temporary file.
    EXPECT_FALSE(exists("a.txt.tmp"));
    EXPECT_FALSE(exists("real/a.txt.tmp"));
    EXPECT_FALSE(fixture.editor.document.modified());
}

TEST_F(SaveTargets, EveryNameOfAFileSeesTheSavedBytes) {
    // Two names for one file. Moving a new file onto a.txt would part them and leave b.txt with
    // the old bytes, so the save has to write into the file itself.
    ASSERT_EQ(link(dir.path("a.txt").c_str(), dir.path("b.txt").c_str()), 0);
    // Longer and shorter than the old bytes.
    for (const bool shorter : {false, true}) {
        SCOPED_TRACE(shorter);
        run(ActionCode::open_path, testing::path_payload(dir.wide_path("a.txt")));
        // The first round grows the file from 11 bytes to 15. Here typing replaces the whole
        // selection, which leaves the 4 bytes "new "; if the file were not cut to size, 11 old
        // bytes would follow them.
        if (shorter) run(ActionCode::select_all);
        run(ActionCode::type_text, "new ");
        const std::string document = testing::document_bytes(fixture.editor);
        ASSERT_EQ(run(ActionCode::save), 1);
        EXPECT_EQ(bytes("a.txt"), document);
        EXPECT_EQ(bytes("b.txt"), document);
        // Equal bytes could also come from two separate files; the count of 2 shows that the names
        // still share one.
        EXPECT_EQ(std::filesystem::hard_link_count(dir.path("a.txt")), 2u);
        EXPECT_FALSE(exists("a.txt.tmp"));
    }
}

// The bytes go into the file itself only once a complete copy is on the disk.
TEST_F(SaveTargets, AFileOfSeveralNamesKeepsAFullCopyWhenWritingIntoItFails) {
    ASSERT_EQ(link(dir.path("a.txt").c_str(), dir.path("b.txt").c_str()), 0);
    struct Case {
        const char* name;
        std::function<void(testing::PosixFiles&)> inject;
        std::string target;
        bool copy_kept;
    };
    // Room for the new size is made before any byte is overwritten. When that is refused the
    // target is still whole, so the copy is not needed and goes.
    const Case cases[] = {
        {"no room for the new size", [](testing::PosixFiles& f) { f.extend_faults = {112}; }, "old\r\nbytes\n", false},
        {"a write fails part way",
         [](testing::PosixFiles& f) {
             // The copy and the file share one budget: 15 bytes fill the copy, and 3 more put
             // "new" over "old". The file had already grown from 11 bytes to 15, so the rest of
             // the old bytes and four zeros follow.
             f.write_budget = 15 + 3;  // the copy, then three bytes
             f.fail_write = 23;
         },
         "new\r\nbytes\n" + std::string(4, '\0'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::write_file(dir.path("a.txt"), old_bytes);
        // The copy a failed save keeps would otherwise take the temporary name in the next round.
        std::filesystem::remove(dir.path("a.txt.tmp"));
        files() = testing::PosixFiles{};
        shown().clear();
        open_and_type("a.txt");
        c.inject(files());
        EXPECT_EQ(run(ActionCode::save), 0);
        // Read by the other name, to show what became of the shared file itself.
        EXPECT_EQ(bytes("b.txt"), c.target);
        ASSERT_EQ(shown().size(), 1u);
        if (c.copy_kept) {
            // The target is damaged at this point, so the copy is the one complete version on the
            // disk, and the box has to say where it is.
            EXPECT_EQ(bytes("a.txt.tmp"), new_bytes);
            EXPECT_NE(
                shown()[0].text.find("\nThe new contents are in " + testing::narrow(dir.wide_path("a.txt.tmp")) + "."),
                std::string::npos);
        } else {
            EXPECT_FALSE(exists("a.txt.tmp"));
        }
    }
}

}  // namespace
}  // namespace lumaret

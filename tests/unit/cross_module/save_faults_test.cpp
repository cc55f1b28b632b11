// Saving when the system refuses: the disk fills up, the temporary file
// cannot be made, the target is held by another program, the folder went
// away. Each time the "Failed to save" box gives the system's code, the
// document and its star stay, a plain save leaves the target as it was, and
// saving under another name still writes the exact bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/executor.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// The payload goes over as raw bytes with its own length, so a zero byte inside it does not cut it
// short. The result is 1 for a save that went through and 0 for one that failed.
std::int32_t run(Editor& editor, ActionCode code, const std::string& payload = "") {
    return execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                          static_cast<std::int32_t>(payload.size()));
}

TEST(SaveFaults, AFailedSaveLosesNothing) {
    struct Case {
        const char* name;
        ActionCode save;
        std::function<void(testing::PosixFiles&, const TempDir&)> inject;
        std::string message;
        // False where the target may be half overwritten, and also where its folder is gone and
        // there is no file left to read back.
        bool target_kept;
    };
    const Case cases[] = {
        {"disk full", ActionCode::save,
         [](testing::PosixFiles& files, const TempDir&) {
             // Three bytes go through before the write is refused, so the failure comes with a
             // partial file on the disk. A plain save has those bytes in the temporary file, and
             // the target keeps its old ones.
             files.write_budget = 3;
             files.fail_write = 112;
         },
         "Failed to save file: a.txt (112)", true},
        {"disk full, in place", ActionCode::save_direct,
         [](testing::PosixFiles& files, const TempDir&) {
             // The same fault in place hits the target itself, so its old bytes are not promised
             // here; the document in the editor is what must survive.
             files.write_budget = 3;
             files.fail_write = 112;
         },
         "Failed to save file: a.txt (112)", false},
        {"disk full before writing in place", ActionCode::save_direct,
         [](testing::PosixFiles& files, const TempDir&) { files.extend_faults = {112}; },
         "Failed to save file: a.txt (112)", true},
        // A write that says it went through with fewer bytes than it was given.
        {"short write", ActionCode::save, [](testing::PosixFiles& files, const TempDir&) { files.short_writes = 1; },
         "Failed to save file: a.txt (112)", true},
        {"short write, in place", ActionCode::save_direct,
         [](testing::PosixFiles& files, const TempDir&) { files.short_writes = 1; }, "Failed to save file: a.txt (112)",
         false},
        {"temporary file not creatable", ActionCode::save,
         [](testing::PosixFiles& files, const TempDir&) { files.create_faults = std::deque<ErrorCode>(20, 5); },
         "Failed to save file: a.txt (5)\n"
         "Windows may be protecting this folder; allow Lumaret in Windows Security or save elsewhere.",
         true},
        {"target held by another program", ActionCode::save,
         [](testing::PosixFiles& files, const TempDir&) { files.fail_replace = 32; }, "Failed to save file: a.txt (32)",
         true},
        {"folder gone", ActionCode::save,
         [](testing::PosixFiles&, const TempDir& dir) { std::filesystem::remove_all(dir.path("sub")); },
         "Failed to save file: a.txt (3)", false},
        {"folder gone, in place", ActionCode::save_direct,
         [](testing::PosixFiles&, const TempDir& dir) { std::filesystem::remove_all(dir.path("sub")); },
         "Failed to save file: a.txt (3)", false},
    };
    // Each case gets its own folder and editor, so neither leftover faults nor a removed folder
    // reach the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        EditorFixture fixture;
        Editor& editor = fixture.editor;
        std::filesystem::create_directory(dir.path("sub"));
        testing::write_file(dir.path("sub/a.txt"), "old\r\nbytes\n");
        run(editor, ActionCode::open_path, testing::path_payload(dir.wide_path("sub\\a.txt")));
        run(editor, ActionCode::type_text, "new ");
        // Taken before the fault goes in, as the measure for two later checks: the document after
        // the failed save, and the bytes written under the other name. Its mixed line ends must
        // come through both unchanged.
        const std::string document = testing::document_bytes(editor);

        // Injected after opening and typing, so that the file is read undisturbed and the save is
        // the first to meet the fault.
        c.inject(fixture.fake.files, dir);
        EXPECT_EQ(run(editor, c.save), 0);
        // An ASSERT, because the next lines read shown[0].
        ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
        EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Failed to save");
        EXPECT_EQ(fixture.fake.messages.shown[0].text, c.message);
        EXPECT_TRUE(editor.document.modified());
        EXPECT_EQ(testing::document_bytes(editor), document);
        if (c.target_kept) {
            EXPECT_EQ(testing::read_file(dir.path("sub/a.txt")), "old\r\nbytes\n");
        }

        // A fresh set of files drops faults the failed save did not use up; some of the twenty
        // create faults, for example, could otherwise refuse this save too.
        fixture.fake.files = testing::PosixFiles{};
        // The new name lies beside "sub" and not in it, so this save has a folder to go to even in
        // the cases that removed "sub".
        EXPECT_EQ(run(editor, ActionCode::save_as_path, testing::path_payload(dir.wide_path("elsewhere.txt"))), 1);
        EXPECT_EQ(testing::read_file(dir.path("elsewhere.txt")), document);
        EXPECT_FALSE(editor.document.modified());
    }
}

}  // namespace
}  // namespace lumaret

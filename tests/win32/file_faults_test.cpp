// Files the system refuses for real: one another process holds without
// sharing, and a folder that went away. Opening shows "Failed to open" over
// an untitled document; saving shows "Failed to save", keeps the document and
// its star, leaves the target as it was, and a save under another name works.
// A save that works keeps what the system holds about the file beside its
// bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/executor.h"
#include "platform/win32/wide.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

std::string file_bytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

std::int32_t run(Editor& editor, ActionCode code, const std::string& payload = "") {
    return execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                          static_cast<std::int32_t>(payload.size()));
}

// Opened as another program would to keep a file to itself.
HANDLE hold_without_sharing(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(FileFaults, AFileHeldWithoutSharingFailsToOpen) {
    TempFolder folder;
    const std::wstring path = folder.path(L"held.txt");
    write_bytes(path, "held\r\n");
    RunningApp running(L"lumaret.exe");
    Editor& editor = running.app().editor();
    const std::int64_t empty_document_blocks = running.app().heap().live_blocks();
    HANDLE held = hold_without_sharing(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::vector<SeenBox> boxes =
        answering_message_boxes(IDOK, [&] { run(editor, ActionCode::open_path, path_payload(path)); });
    CloseHandle(held);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Failed to open");
    EXPECT_EQ(boxes[0].text, L"Failed to open file: held.txt (32)");
    EXPECT_FALSE(editor.document.file_path().has_value());
    EXPECT_EQ(document_bytes(editor), "");
    EXPECT_EQ(running.app().heap().live_blocks(), empty_document_blocks);
}

TEST(FileFaults, SavingOverAHeldFileOrIntoAFolderThatWentAwayKeepsEverything) {
    TempFolder folder;
    const std::wstring gone_folder = folder.path(L"gone");
    CreateDirectoryW(gone_folder.c_str(), nullptr);
    const std::wstring held_path = folder.path(L"held.txt");
    const std::wstring gone_path = gone_folder + L"\\gone.txt";
    struct Case {
        std::wstring path;
        std::wstring message;
    };
    // Replacing a file another program holds is a sharing violation.
    const Case cases[] = {
        {held_path, L"Failed to save file: held.txt (32)"},
        {gone_path, L"Failed to save file: gone.txt (3)"},
    };
    RunningApp running(L"lumaret.exe");
    Editor& editor = running.app().editor();
    for (const Case& c : cases) {
        write_bytes(c.path, "old\r\n");
        run(editor, ActionCode::open_path, path_payload(c.path));
        run(editor, ActionCode::type_text, "new ");
        const std::string document = document_bytes(editor);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.path == held_path) {
            held = hold_without_sharing(c.path);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        } else {
            DeleteFileW(c.path.c_str());
            ASSERT_TRUE(RemoveDirectoryW(gone_folder.c_str()));
        }
        std::int32_t saved = 1;
        const std::vector<SeenBox> boxes =
            answering_message_boxes(IDOK, [&] { saved = run(editor, ActionCode::save); });
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(saved, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"Failed to save");
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_TRUE(editor.document.modified());
        EXPECT_EQ(document_bytes(editor), document);
        if (c.path == held_path) {
            EXPECT_EQ(file_bytes(c.path), "old\r\n");
        }

        const std::wstring elsewhere = folder.path(L"elsewhere.txt");
        EXPECT_EQ(run(editor, ActionCode::save_as_path, path_payload(elsewhere)), 1);
        EXPECT_EQ(file_bytes(elsewhere), document);
        EXPECT_FALSE(editor.document.modified());
    }
}

FILETIME creation_time(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftCreationTime;
}

bool same_time(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Opens `path`, types into it and saves it with the program.
void edit_and_save(const std::wstring& path, ActionCode save = ActionCode::save) {
    RunningApp running(L"lumaret.exe");
    Editor& editor = running.app().editor();
    run(editor, ActionCode::open_path, path_payload(path));
    run(editor, ActionCode::type_text, "; edited\r\n");
    ASSERT_EQ(run(editor, save), 1);
    EXPECT_EQ(file_bytes(path), "; edited\r\n[.ShellClassInfo]\r\n");
    EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A hidden desktop.ini must not come back visible after a save, and saving
// it in place must work at all.
TEST(FileFaults, BothSavesKeepAHiddenSystemFileAsItWas) {
    for (const ActionCode save : {ActionCode::save, ActionCode::save_direct}) {
        SCOPED_TRACE(static_cast<int>(save));
        TempFolder folder;
        const std::wstring path = folder.path(L"desktop.ini");
        write_bytes(path, "[.ShellClassInfo]\r\n");
        constexpr DWORD hidden_system = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), hidden_system));
        edit_and_save(path, save);
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & (hidden_system | FILE_ATTRIBUTE_READONLY), hidden_system);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(FileFaults, SaveKeepsTheCreationTime) {
    TempFolder folder;
    const std::wstring path = folder.path(L"desktop.ini");
    write_bytes(path, "[.ShellClassInfo]\r\n");
    // 2001-02-03, a time no file made now can have.
    const FILETIME created{0x403F8000, 0x01C08D74};
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    // Wine reports the Linux birth time, which no call can set, and keeps
    // none across a replace.
    if (!same_time(creation_time(path), created)) GTEST_SKIP() << "the file system keeps no creation time that is set";
    edit_and_save(path);
    EXPECT_TRUE(same_time(creation_time(path), created));
}

// The user's own "notes.txt.tmp" is no temporary file of Lumaret's, and the
// old file a replace keeps aside goes once the save is through.
TEST(FileFaults, SaveLeavesAFileOfItsTemporaryNameAloneAndNothingBehind) {
    TempFolder folder;
    const std::wstring path = folder.path(L"notes.txt");
    write_bytes(path, "old\r\n");
    write_bytes(path + L".tmp", "the user's own");
    RunningApp running(L"lumaret.exe");
    Editor& editor = running.app().editor();
    run(editor, ActionCode::open_path, path_payload(path));
    run(editor, ActionCode::type_text, "new ");
    ASSERT_EQ(run(editor, ActionCode::save), 1);
    EXPECT_EQ(file_bytes(path), "new old\r\n");
    EXPECT_EQ(file_bytes(path + L".tmp"), "the user's own");
    for (const wchar_t* left : {L".1.tmp", L".2.tmp"}) {
        EXPECT_EQ(GetFileAttributesW((path + left).c_str()), INVALID_FILE_ATTRIBUTES) << left;
    }
}

TEST(FileFaults, SaveShowsTheNewBytesUnderEveryNameOfTheFile) {
    TempFolder folder;
    const std::wstring path = folder.path(L"a.txt");
    const std::wstring other = folder.path(L"b.txt");
    write_bytes(path, "old and longer\r\n");
    ASSERT_TRUE(CreateHardLinkW(other.c_str(), path.c_str(), nullptr));
    RunningApp running(L"lumaret.exe");
    Editor& editor = running.app().editor();
    run(editor, ActionCode::open_path, path_payload(path));
    run(editor, ActionCode::select_all);
    run(editor, ActionCode::type_text, "new");
    ASSERT_EQ(run(editor, ActionCode::save), 1);
    EXPECT_EQ(file_bytes(path), "new");
    EXPECT_EQ(file_bytes(other), "new");
    EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace lumaret::win32

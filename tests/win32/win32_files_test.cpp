// The Files port's folder of the program and its file operations on real
// Windows files.
#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>

#include "platform/win32/win32_files.h"
#include "platform/win32/wide.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Reads from the pointer up to the first null unit, so the result ends there.
std::wstring as_wstring(const WideString& text) { return std::wstring(wide_ptr(text)); }
WideString as_wide(const std::wstring& text) { return from_wide(text.c_str()); }

// Binary mode keeps "\r\n" as two bytes. A file that cannot be opened reads as an empty string, so
// a match with expected bytes also shows that the file exists.
std::string read_bytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream closes on return, which leaves the file free for the
// exclusive opens that follow in the tests.
void write_bytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(Win32Files, TheProgramFolderHoldsTheRunningProgram) {
    Win32Files files;
    const std::wstring folder = as_wstring(files.executable_directory());
    ASSERT_FALSE(folder.empty());
    // The folder ends in a backslash, so a file name can be appended directly, as the next check
    // does.
    EXPECT_EQ(folder.back(), L'\\');
    // Ties the test to the name of its own program: building it under another name makes this
    // check fail.
    EXPECT_NE(GetFileAttributesW((folder + L"lumaret_win32_tests.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

// What the recovery journal needs: a held file, a listing, folders and full
// paths.
TEST(Win32Files, JournalCallsHoldListCreateAndResolve) {
    TempFolder folder;
    Win32Files files;
    // The closing backslash stays in the path so that names and patterns can be added to it with a
    // plain +.
    const WideString inner = from_wide(folder.path(L"recovery\\").c_str());
    EXPECT_EQ(files.create_folder(inner), 0u);
    EXPECT_EQ(files.create_folder(inner), 0u) << "an existing folder is success";
    const OpenResult held = files.create_for_writing(inner + u"a.journal");
    ASSERT_EQ(held.error, 0u);
    std::uint32_t written = 0;
    ASSERT_EQ(files.write(held.handle, "0123456789", 10, written), 0u);
    // The handle from create_for_writing is still open here. That is what makes both the second
    // open and the removal fail, so these two checks have to come before the close.
    EXPECT_EQ(files.open_exclusive(inner + u"a.journal").error, static_cast<ErrorCode>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(files.remove(inner + u"a.journal"), static_cast<ErrorCode>(ERROR_SHARING_VIOLATION));
    files.close(held.handle);

    const OpenResult mine = files.open_exclusive(inner + u"a.journal");
    ASSERT_EQ(mine.error, 0u);
    // The cut leaves "0123" and the write goes on at offset 4, giving six bytes. A position left
    // at 0 would give "xy23" instead.
    ASSERT_EQ(files.truncate(mine.handle, 4), 0u);
    ASSERT_EQ(files.write(mine.handle, "xy", 2, written), 0u);
    files.close(mine.handle);
    std::ifstream in(folder.path(L"recovery\\a.journal").c_str(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0123xy") << "writes go on where the cut is";
    // The reading stream has to let go of the file before the removal at the end of this test.
    in.close();

    // The listing gives bare names without the folder, and a pattern that matches nothing gives an
    // empty list.
    EXPECT_EQ(files.list(inner + u"*.journal"), std::vector<WideString>{u"a.journal"});
    EXPECT_TRUE(files.list(inner + u"*.kept").empty());
    // Success for an existing folder must not extend to an existing file of the same name,
    // although Windows finds the name taken in both cases.
    EXPECT_NE(files.create_folder(inner + u"a.journal"), 0u) << "a file of that name is no folder";

    // A relative name is resolved against the current directory of the process, so the expected
    // path is built from that and not from the temporary folder.
    wchar_t current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    std::wstring expected = current;
    // The current directory carries a closing backslash only when it is the root of a drive, such
    // as "C:\".
    if (expected.back() != L'\\') expected += L'\\';
    EXPECT_EQ(files.full_path(u"notes.txt"), from_wide((expected + L"notes.txt").c_str()));
    // A path that is already full comes back unchanged.
    EXPECT_EQ(files.full_path(inner + u"a.journal"), inner + u"a.journal");
    EXPECT_EQ(files.remove(inner + u"a.journal"), 0u);
}

TEST(Win32Files, CopyOverwritesAndRemoveDeletes) {
    TempFolder temp;
    Win32Files files;
    const std::wstring from = temp.path(L"from.ini");
    const std::wstring to = temp.path(L"to.ini");
    write_bytes(from, "new\r\n");
    // The target starts with 17 bytes and the source has 5, so a copy that failed to shorten the
    // target would leave a tail that the comparison catches.
    write_bytes(to, "old, and longer\r\n");

    EXPECT_EQ(files.copy(as_wide(from), as_wide(to)), 0u);
    EXPECT_EQ(read_bytes(to), "new\r\n");
    EXPECT_EQ(read_bytes(from), "new\r\n");

    EXPECT_EQ(files.remove(as_wide(from)), 0u);
    EXPECT_EQ(GetFileAttributesW(from.c_str()), INVALID_FILE_ATTRIBUTES);
    // The source is gone by now, and both removing and copying it pass on the Windows error code
    // for a missing file.
    EXPECT_EQ(files.remove(as_wide(from)), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(files.copy(as_wide(from), as_wide(to)), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
}

// Windows refuses to overwrite a hidden or system file (desktop.ini) unless
// the call asks for the same attributes; Wine lets it pass. This stands in
// for CreateFileW as Windows acts.
class StrictFiles : public Win32Files {
protected:
    void* create_file(const wchar_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                      std::uint32_t flags_and_attributes) override {
        constexpr DWORD guarded = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        const DWORD existing = GetFileAttributesW(path);
        const bool overwrites = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
        // Refuses when the file has a guarded attribute that the call does not ask for. With
        // hidden and system set (2 | 4) and only hidden requested, 6 & 6 & ~2 leaves 4, so the
        // open is refused. The test for INVALID_FILE_ATTRIBUTES comes first because that value has
        // all bits set, and a missing file would otherwise look hidden and system.
        if (overwrites && existing != INVALID_FILE_ATTRIBUTES && (existing & guarded & ~flags_and_attributes) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        return Win32Files::create_file(path, access, share, disposition, flags_and_attributes);
    }
};

TEST(Win32Files, WritingIntoAHiddenOrSystemFileKeepsItsAttributes) {
    const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    for (const DWORD attributes : cases) {
        SCOPED_TRACE(attributes);
        TempFolder temp;
        StrictFiles files;
        const std::wstring path = temp.path(L"desktop.ini");
        write_bytes(path, "[.ShellClassInfo]\r\nold and longer\r\n");
        // The attributes are set after the first content is written, since Windows would also
        // refuse the overwriting stream in write_bytes on a hidden or system file.
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));

        const OpenResult created = files.create_for_writing(as_wide(path));
        ASSERT_EQ(created.error, 0u);
        std::uint32_t written = 0;
        EXPECT_EQ(files.write(created.handle, "new\r\n", 5, written), 0u);
        files.close(created.handle);
        EXPECT_EQ(read_bytes(path), "new\r\n");
        // Masked with the case's own bits, because the file may carry others such as the archive
        // attribute.
        EXPECT_EQ(GetFileAttributesW(path.c_str()) & attributes, attributes);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(Win32Files, MoveOverGivesTheTargetTheAttributesItKept) {
    TempFolder temp;
    Win32Files files;
    const std::wstring from = temp.path(L"desktop.ini.tmp");
    const std::wstring to = temp.path(L"desktop.ini");
    write_bytes(from, "new\r\n");
    write_bytes(to, "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    std::uint32_t kept = 0;
    // The attributes have to be read while the target still exists. They are then handed to
    // move_over, which finds no target left to take them from.
    ASSERT_EQ(files.kept_attributes(as_wide(to), kept), 0u);
    // The target goes away first, as when a replace failed half way.
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(DeleteFileW(to.c_str()));

    EXPECT_EQ(files.move_over(as_wide(from), as_wide(to), kept), 0u);
    EXPECT_EQ(read_bytes(to), "new\r\n");
    EXPECT_EQ(GetFileAttributesW(from.c_str()), INVALID_FILE_ATTRIBUTES);
    constexpr DWORD both = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // The source was an ordinary file and the old target is deleted, so these two bits can only
    // have come from the value in kept.
    EXPECT_EQ(GetFileAttributesW(to.c_str()) & both, both);
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The source name is free after the move, so asking for its attributes and moving it again
    // both report a missing file.
    EXPECT_EQ(files.kept_attributes(as_wide(from), kept), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(files.move_over(as_wide(from), as_wide(to), 0), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
}

// What a save needs to leave other files alone: names that are taken stay
// untouched, an existing file grows before it is written into, and the old
// file of a replace goes where it is told.
TEST(Win32Files, CreateNewAndRenameToNewLeaveATakenNameAlone) {
    TempFolder temp;
    Win32Files files;
    const std::wstring taken = temp.path(L"a.txt.tmp");
    const std::wstring other = temp.path(L"other.txt");
    write_bytes(taken, "the user's own");
    write_bytes(other, "other");

    // A taken name is refused without opening the file for writing, so its bytes stay as they
    // were.
    const OpenResult refused = files.create_new(as_wide(taken));
    EXPECT_EQ(refused.error, static_cast<ErrorCode>(ERROR_FILE_EXISTS));
    EXPECT_EQ(read_bytes(taken), "the user's own");
    const ErrorCode renamed = files.rename_to_new(as_wide(other), as_wide(taken));
    // Either code says that the name is taken, and the test does not insist on one of them.
    EXPECT_TRUE(renamed == ERROR_ALREADY_EXISTS || renamed == ERROR_FILE_EXISTS) << renamed;
    EXPECT_EQ(read_bytes(taken), "the user's own");
    EXPECT_EQ(read_bytes(other), "other");

    // The same two calls succeed on free names, which shows that the refusals above came from the
    // names being taken.
    const OpenResult created = files.create_new(as_wide(temp.path(L"a.txt.1.tmp")));
    ASSERT_EQ(created.error, 0u);
    files.close(created.handle);
    EXPECT_EQ(files.rename_to_new(as_wide(other), as_wide(temp.path(L"moved.txt"))), 0u);
    EXPECT_EQ(read_bytes(temp.path(L"moved.txt")), "other");
    EXPECT_EQ(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Where the system's long-path setting is off, Windows refuses a path of
// MAX_PATH or more unless it comes in the extended form; Wine takes any.
// This refuses as Windows would.
class ClassicPathFiles : public Win32Files {
public:
    static bool refused(const wchar_t* path) {
        return path != nullptr && std::wcslen(path) >= MAX_PATH && std::wcsncmp(path, L"\\\\?\\", 4) != 0;
    }

protected:
    void* create_file(const wchar_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                      std::uint32_t flags_and_attributes) override {
        if (refused(path)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        return Win32Files::create_file(path, access, share, disposition, flags_and_attributes);
    }
    // Either end being too long refuses the move, so the caller has to convert both paths.
    bool move_file_ex(const wchar_t* from, const wchar_t* to, std::uint32_t flags) override {
        if (refused(from) || refused(to)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        return Win32Files::move_file_ex(from, to, flags);
    }
};

TEST(Win32Files, ASaveInAFolderDeeperThanMaxPathTakesTheExtendedForm) {
    TempFolder temp;
    std::wstring folder = temp.path(L"");
    // Drops the closing backslash, because each level below adds its own separator in front.
    folder.pop_back();
    // Each level adds 51 characters, a separator and 50 letters. Six levels make 306, which is
    // past MAX_PATH however short the temporary folder's own path is.
    for (int level = 0; level < 6; ++level) {
        folder += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + level));
        // The test creates these folders itself and not through the port, so it has to write the
        // extended form by hand.
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    }
    const std::wstring target = folder + L"\\notes.txt";
    const std::wstring temporary = target + L".tmp";
    ASSERT_GE(target.size(), static_cast<std::size_t>(MAX_PATH));
    // Only paths that pass through create_file and move_file_ex are checked by this class.
    ClassicPathFiles files;

    // The paths go in without the prefix, so Win32Files has to add it on its own for the open to
    // succeed.
    const OpenResult created = files.create_new(as_wide(temporary));
    ASSERT_EQ(created.error, 0u);
    std::uint32_t written = 0;
    EXPECT_EQ(files.write(created.handle, "deep", 4, written), 0u);
    files.close(created.handle);
    EXPECT_EQ(files.move_over(as_wide(temporary), as_wide(target), 0), 0u);
    const OpenResult opened = files.open_exclusive(as_wide(target));
    ASSERT_EQ(opened.error, 0u);
    files.close(opened.handle);
    FileStamp stamp;
    EXPECT_EQ(files.stamp_of(as_wide(target), stamp), 0u);
    // Four bytes are those of "deep", so the stamp was taken from the file that was moved into
    // place.
    EXPECT_EQ(stamp.size, 4u);
    EXPECT_EQ(files.remove(as_wide(target)), 0u);
}

// Windows allocates the space when the end of a file moves out; a full disk
// answers 112 there. This fails as it would.
class FullDiskFiles : public Win32Files {
protected:
    // Fails without touching the file. The last error set here is the code the test expects back
    // from extend.
    bool set_end_of_file(void*) override {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
};

TEST(Win32Files, ExtendGrowsAFileBeforeAnyByteIsWrittenAndStartsAtItsStart) {
    TempFolder temp;
    const std::wstring path = temp.path(L"a.txt");
    write_bytes(path, "0123456789");
    Win32Files files;
    const OpenResult opened = files.open_exclusive(as_wide(path));
    ASSERT_EQ(opened.error, 0u);
    // Grows the file from 10 to 16 bytes and leaves the position at the start, so "ab" lands on
    // "01".
    ASSERT_EQ(files.extend(opened.handle, 16), 0u);
    std::uint64_t size = 0;
    ASSERT_EQ(files.size(opened.handle, size), 0u);
    EXPECT_EQ(size, 16u);
    std::uint32_t written = 0;
    ASSERT_EQ(files.write(opened.handle, "ab", 2, written), 0u);
    // Asking for 4 bytes does not shorten the 16, but it moves the position back to the start. The
    // "c" therefore replaces the "a", giving "cb23456789".
    ASSERT_EQ(files.extend(opened.handle, 4), 0u) << "a longer file stays as long";
    ASSERT_EQ(files.write(opened.handle, "c", 1, written), 0u);
    files.close(opened.handle);
    // Only the first ten bytes are compared. What the six added ones hold is left open, and just
    // their number is checked.
    EXPECT_EQ(read_bytes(path).substr(0, 10), "cb23456789");
    EXPECT_EQ(read_bytes(path).size(), 16u);

    write_bytes(path, "0123456789");
    FullDiskFiles full;
    const OpenResult again = full.open_exclusive(as_wide(path));
    ASSERT_EQ(again.error, 0u);
    // The failure comes before any write, so the old ten bytes must still be there afterwards.
    EXPECT_EQ(full.extend(again.handle, 16), static_cast<ErrorCode>(ERROR_DISK_FULL));
    full.close(again.handle);
    EXPECT_EQ(read_bytes(path), "0123456789");
}

TEST(Win32Files, ReplaceKeepingLeavesTheOldFileUnderTheNameGiven) {
    TempFolder temp;
    Win32Files files;
    const std::wstring from = temp.path(L"a.txt.tmp");
    const std::wstring to = temp.path(L"a.txt");
    const std::wstring old_file = temp.path(L"a.txt.1.tmp");
    write_bytes(from, "new\r\n");
    write_bytes(to, "old\r\n");
    // Three names take part: the new content moves from the first to the second, and the old
    // content of the second moves to the third, which is free beforehand.
    ASSERT_EQ(files.replace_keeping(as_wide(from), as_wide(to), as_wide(old_file)), 0u);
    EXPECT_EQ(read_bytes(to), "new\r\n");
    EXPECT_EQ(read_bytes(old_file), "old\r\n");
    EXPECT_EQ(GetFileAttributesW(from.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Files, LinksTellTheNamesOfAFileAndWhereItLies) {
    TempFolder temp;
    Win32Files files;
    const std::wstring path = temp.path(L"a.txt");
    write_bytes(path, "bytes");
    FileLinks links;
    ASSERT_EQ(files.links(as_wide(path), links), 0u);
    EXPECT_FALSE(links.symbolic);
    EXPECT_EQ(links.names, 1u);
    const WideString full = files.full_path(as_wide(path));
    // Compared without regard to case, as Windows may spell the same path with other capitals.
    EXPECT_EQ(_wcsicmp(wide_ptr(links.final_path), wide_ptr(full)), 0)
        << as_wstring(links.final_path).c_str() << ": no \\\\?\\ where the path fits the classic limit";

    // A hard link is a second name for the same file, so the count for the first path rises to 2
    // although that path was not touched.
    ASSERT_TRUE(CreateHardLinkW(temp.path(L"b.txt").c_str(), path.c_str(), nullptr));
    ASSERT_EQ(files.links(as_wide(path), links), 0u);
    EXPECT_EQ(links.names, 2u);
    EXPECT_EQ(files.links(as_wide(temp.path(L"missing.txt")), links), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace lumaret::win32

// The Files port's folder of the program and its copy and remove on real
// Windows files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/win32/win32_files.h"
#include "platform/win32/wide.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

std::wstring as_wstring(const WideString& text) { return std::wstring(wide_ptr(text)); }
WideString as_wide(const std::wstring& text) { return from_wide(text.c_str()); }

std::string read_bytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(Win32Files, TheProgramFolderHoldsTheRunningProgram) {
    Win32Files files;
    const std::wstring folder = as_wstring(files.executable_directory());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_NE(GetFileAttributesW((folder + L"lumaret_win32_tests.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Files, CopyOverwritesAndRemoveDeletes) {
    TempFolder temp;
    Win32Files files;
    const std::wstring from = temp.path(L"from.ini");
    const std::wstring to = temp.path(L"to.ini");
    write_bytes(from, "new\r\n");
    write_bytes(to, "old, and longer\r\n");

    EXPECT_EQ(files.copy(as_wide(from), as_wide(to)), 0u);
    EXPECT_EQ(read_bytes(to), "new\r\n");
    EXPECT_EQ(read_bytes(from), "new\r\n");

    EXPECT_EQ(files.remove(as_wide(from)), 0u);
    EXPECT_EQ(GetFileAttributesW(from.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(files.remove(as_wide(from)), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(files.copy(as_wide(from), as_wide(to)), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace lumaret::win32

#include "platform/win32/win32_files.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

#include "platform/win32/long_paths.h"
#include "platform/win32/wide.h"

namespace lumaret::win32 {
namespace {

HANDLE as_handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

OpenResult opened(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return {0, GetLastError()};
    return {reinterpret_cast<FileHandle>(handle), ERROR_SUCCESS};
}

// The codes of a volume whose file system cannot replace one file by another.
bool replacing_unsupported(DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_CALL_NOT_IMPLEMENTED;
}

// Attributes a user sets by hand on a file and expects a save to keep.
constexpr DWORD kept_attribute_bits =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Wine's ReplaceFileW renames without merging the attributes; putting them
// back keeps a hidden file hidden there too.
void restore_attributes(const WideString& path, DWORD before) {
    const DWORD now = GetFileAttributesW(wide_ptr(system_path(path)));
    if (now == INVALID_FILE_ATTRIBUTES || (now & kept_attribute_bits) == (before & kept_attribute_bits)) return;
    SetFileAttributesW(wide_ptr(system_path(path)), (now & ~kept_attribute_bits) | (before & kept_attribute_bits));
}

// What GetFinalPathNameByHandleW answers, in the form a user reads where it
// fits the classic limit: "\\?\C:\a.txt" is "C:\a.txt", "\\?\UNC\s\x" is
// "\\s\x".
WideString plain_path(WideString path) {
    constexpr std::size_t classic_limit = MAX_PATH - 1;
    if (path.rfind(u"\\\\?\\UNC\\", 0) == 0 && path.size() - 6 <= classic_limit) return u"\\\\" + path.substr(8);
    if (path.rfind(u"\\\\?\\", 0) == 0 && path.size() >= 7 && path[5] == u':' && path.size() - 4 <= classic_limit) {
        return path.substr(4);
    }
    return path;
}

WideString final_path_of(HANDLE file) {
    // The call answers the size it needs, its NUL counted, when the buffer is
    // too small, and 0 on failure (a volume with no drive letter, say).
    std::vector<wchar_t> path(MAX_PATH);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < path.size()) return plain_path(WideString(reinterpret_cast<const char16_t*>(path.data()), length));
        path.resize(length);
    }
    return {};
}

// Truncating an existing file asks for its own attributes back: Windows
// refuses to overwrite a hidden or system file (desktop.ini) with 5 when the
// new attributes lack them.
DWORD own_attributes(DWORD existing) {
    const DWORD own = existing & (kept_attribute_bits | FILE_ATTRIBUTE_ARCHIVE);
    return own != 0 ? own : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

OpenResult Win32Files::open_for_reading(const WideString& given) {
    // A dropped or chosen file may lie deeper than MAX_PATH.
    const WideString path = system_path(given);
    HANDLE handle = CreateFileW(wide_ptr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // Systems that do not know FILE_SHARE_DELETE refuse it as a bad parameter.
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER) {
        handle = CreateFileW(wide_ptr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }
    return opened(handle);
}

// No FILE_SHARE_WRITE: a program that has the file open for writing makes
// this fail with ERROR_SHARING_VIOLATION, and none can open it for writing
// while the handle lives. Deleting or renaming it stays allowed, as the
// handle goes on reading the same bytes.
OpenResult Win32Files::open_guarded(const WideString& given) {
    const WideString path = system_path(given);
    HANDLE handle = CreateFileW(wide_ptr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER) {
        handle = CreateFileW(wide_ptr(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_RANDOM_ACCESS, nullptr);
    }
    return opened(handle);
}

void* Win32Files::create_file(const wchar_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                              std::uint32_t flags_and_attributes) {
    return CreateFileW(path, access, share, nullptr, disposition, flags_and_attributes, nullptr);
}

OpenResult Win32Files::create_for_writing(const WideString& path) {
    constexpr DWORD access = GENERIC_READ | GENERIC_WRITE;
    const DWORD existing = GetFileAttributesW(wide_ptr(system_path(path)));
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        HANDLE handle = create_file(wide_ptr(system_path(path)), access, FILE_SHARE_READ, TRUNCATE_EXISTING,
                                    own_attributes(existing));
        // A file removed since its attributes were read is made anew below.
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) return opened(handle);
    }
    return opened(
        create_file(wide_ptr(system_path(path)), access, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
}

ErrorCode Win32Files::size(FileHandle file, std::uint64_t& bytes) {
    DWORD high = 0;
    const DWORD low = GetFileSize(as_handle(file), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return GetLastError();
    bytes = (static_cast<std::uint64_t>(high) << 32) | low;
    return ERROR_SUCCESS;
}

ErrorCode Win32Files::stamp(FileHandle file, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(as_handle(file), &info)) return GetLastError();
    stamp.last_write_time =
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.volume_serial = info.dwVolumeSerialNumber;
    stamp.file_index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return ERROR_SUCCESS;
}

// No access rights asked, and every sharing mode given: reading the stamp
// neither fails on nor disturbs a file another program holds.
ErrorCode Win32Files::stamp_of(const WideString& path, FileStamp& stamp) {
    HANDLE handle = CreateFileW(wide_ptr(system_path(path)), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    const ErrorCode error = this->stamp(reinterpret_cast<FileHandle>(handle), stamp);
    CloseHandle(handle);
    return error;
}

ErrorCode Win32Files::read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    DWORD got = 0;
    const BOOL ok = ReadFile(as_handle(file), buffer, bytes, &got, nullptr);
    bytes_read = got;
    return ok ? ERROR_SUCCESS : GetLastError();
}

// A synchronous handle reads at the offset given in the OVERLAPPED block; at
// the end of the file ReadFile fails with 38, which is a short read here.
ErrorCode Win32Files::read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                              std::uint32_t& bytes_read) {
    bytes_read = 0;
    while (bytes_read < bytes) {
        OVERLAPPED at{};
        const std::uint64_t where = offset + bytes_read;
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD got = 0;
        if (!ReadFile(as_handle(file), static_cast<std::uint8_t*>(buffer) + bytes_read, bytes - bytes_read, &got,
                      &at)) {
            const DWORD error = GetLastError();
            return error == ERROR_HANDLE_EOF ? ERROR_SUCCESS : error;
        }
        if (got == 0) break;
        bytes_read += got;
    }
    return ERROR_SUCCESS;
}

ErrorCode Win32Files::write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    DWORD put = 0;
    const BOOL ok = WriteFile(as_handle(file), data, bytes, &put, nullptr);
    bytes_written = put;
    return ok ? ERROR_SUCCESS : GetLastError();
}

ErrorCode Win32Files::flush(FileHandle file) {
    return FlushFileBuffers(as_handle(file)) ? ERROR_SUCCESS : GetLastError();
}

void Win32Files::close(FileHandle file) { CloseHandle(as_handle(file)); }

bool Win32Files::replace_file(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
    return ReplaceFileW(replaced, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE;
}

bool Win32Files::move_file_ex(const wchar_t* from, const wchar_t* to, std::uint32_t flags) {
    return MoveFileExW(from, to, flags) != FALSE;
}

bool Win32Files::set_end_of_file(void* file) { return SetEndOfFile(file) != FALSE; }

ErrorCode Win32Files::move_file(const WideString& from, const WideString& to, std::uint32_t flags) {
    if (move_file_ex(wide_ptr(system_path(from)), wide_ptr(system_path(to)), flags)) return ERROR_SUCCESS;
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return GetLastError();
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) DeleteFileW(wide_ptr(system_path(to)));
    return MoveFileW(wide_ptr(system_path(from)), wide_ptr(system_path(to))) ? ERROR_SUCCESS : GetLastError();
}

// A move would leave the target with the new file's attributes, security and
// creation time (a hidden desktop.ini would come back visible); replacing
// keeps the target's, and its other streams. A save whose bytes are safe
// should not fail because security could not be merged, hence the flag.
ErrorCode Win32Files::replace_file_as(const WideString& from, const WideString& to, const WideString* old_file) {
    const DWORD attributes = GetFileAttributesW(wide_ptr(to));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (replace_file(wide_ptr(to), wide_ptr(from), old_file != nullptr ? wide_ptr(*old_file) : nullptr)) {
            restore_attributes(to, attributes);
            return ERROR_SUCCESS;
        }
        if (!replacing_unsupported(GetLastError())) return GetLastError();
    }
    return move_file(from, to, MOVEFILE_REPLACE_EXISTING);
}

ErrorCode Win32Files::replace(const WideString& from, const WideString& to) {
    return replace_file_as(from, to, nullptr);
}

ErrorCode Win32Files::replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) {
    return replace_file_as(from, to, &old_file);
}

ErrorCode Win32Files::kept_attributes(const WideString& path, std::uint32_t& attributes) {
    const DWORD found = GetFileAttributesW(wide_ptr(system_path(path)));
    if (found == INVALID_FILE_ATTRIBUTES) return GetLastError();
    attributes = found & kept_attribute_bits;
    return ERROR_SUCCESS;
}

// A move leaves the target with the moved file's attributes; the kept ones go
// back as a replace would have left them. Failing to set them does not fail a
// move whose bytes are in place.
ErrorCode Win32Files::move_over(const WideString& from, const WideString& to, std::uint32_t attributes) {
    if (const ErrorCode error = move_file(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return error;
    restore_attributes(to, attributes);
    return ERROR_SUCCESS;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails with 183 on a taken name.
ErrorCode Win32Files::rename_to_new(const WideString& from, const WideString& to) {
    return move_file(from, to, MOVEFILE_WRITE_THROUGH);
}

OpenResult Win32Files::create_new(const WideString& path) {
    return opened(create_file(wide_ptr(system_path(path)), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL));
}

// Setting the end of a file past its data allocates the space for it, so a
// full disk answers 112 here, while the old bytes are all still there.
ErrorCode Win32Files::extend(FileHandle file, std::uint64_t bytes) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(as_handle(file), &size)) return GetLastError();
    LARGE_INTEGER position;
    if (static_cast<std::uint64_t>(size.QuadPart) < bytes) {
        position.QuadPart = static_cast<LONGLONG>(bytes);
        if (!SetFilePointerEx(as_handle(file), position, nullptr, FILE_BEGIN)) return GetLastError();
        if (!set_end_of_file(as_handle(file))) return GetLastError();
    }
    position.QuadPart = 0;
    return SetFilePointerEx(as_handle(file), position, nullptr, FILE_BEGIN) ? ERROR_SUCCESS : GetLastError();
}

// Only a symbolic link counts as a link here: other reparse points (cloud
// files, deduplicated ones) are the file itself.
ErrorCode Win32Files::links(const WideString& path, FileLinks& links) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(wide_ptr(system_path(path)), &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError();
    FindClose(search);
    links.symbolic =
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && found.dwReserved0 == IO_REPARSE_TAG_SYMLINK;
    HANDLE file = CreateFileW(wide_ptr(system_path(path)), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    links.names = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 1;
    links.final_path = final_path_of(file);
    CloseHandle(file);
    return ERROR_SUCCESS;
}

ErrorCode Win32Files::copy(const WideString& from, const WideString& to) {
    return CopyFileW(wide_ptr(system_path(from)), wide_ptr(system_path(to)), FALSE) ? ERROR_SUCCESS : GetLastError();
}

ErrorCode Win32Files::remove(const WideString& path) {
    return DeleteFileW(wide_ptr(system_path(path))) ? ERROR_SUCCESS : GetLastError();
}

std::optional<WideString> Win32Files::find_first(const WideString& pattern) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(wide_ptr(system_path(pattern)), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    return from_wide(found.cFileName);
}

WideString Win32Files::executable_directory() {
    if (directory_override_) return *directory_override_;
    WideString folder = module_path(nullptr);
    const std::size_t separator = folder.find_last_of(u"\\/");
    if (separator == WideString::npos) return {};
    folder.resize(separator + 1);
    return folder;
}

OpenResult Win32Files::open_exclusive(const WideString& path) {
    return opened(create_file(wide_ptr(system_path(path)), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL));
}

ErrorCode Win32Files::truncate(FileHandle file, std::uint64_t bytes) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(bytes);
    if (!SetFilePointerEx(as_handle(file), position, nullptr, FILE_BEGIN)) return GetLastError();
    return SetEndOfFile(as_handle(file)) ? ERROR_SUCCESS : GetLastError();
}

std::vector<WideString> Win32Files::list(const WideString& pattern) {
    std::vector<WideString> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(wide_ptr(system_path(pattern)), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(from_wide(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

ErrorCode Win32Files::create_folder(const WideString& path) {
    if (CreateDirectoryW(wide_ptr(system_path(path)), nullptr)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) return error;
    const DWORD attributes = GetFileAttributesW(wide_ptr(system_path(path)));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_SUCCESS;
    return error;
}

WideString Win32Files::full_path(const WideString& path) {
    // The call answers the size it needs when the buffer is too small, and 0
    // on failure, where the path is kept as it is.
    std::vector<wchar_t> full(MAX_PATH);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFullPathNameW(wide_ptr(path), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return WideString(reinterpret_cast<const char16_t*>(full.data()), length);
        full.resize(length);
    }
    return path;
}

WideString Win32Files::local_app_data_directory() {
    if (local_override_) return *local_override_;
    // The string comes from the task allocator and goes back to it even when
    // the call fails.
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
    WideString folder = SUCCEEDED(result) && path != nullptr ? from_wide(path) : WideString{};
    CoTaskMemFree(path);
    if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
    return folder;
}

}  // namespace lumaret::win32

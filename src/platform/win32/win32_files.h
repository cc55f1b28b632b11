// Files through kernel32.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace lumaret::win32 {

// Carries file work to Windows and turns each outcome into an error code or an empty result. An
// open yields a FileHandle, 0 when it failed, which the caller passes to the reading, writing and
// sizing methods and finally to close(). replace() and replace_keeping() share replace_file_as(),
// which falls back to move_file() when the target is absent or its volume cannot replace files.
// The two folder overrides are the only state kept between calls.
class Win32Files : public Files {
public:
    OpenResult open_for_reading(const WideString& path) override;
    OpenResult open_guarded(const WideString& path) override;
    OpenResult create_for_writing(const WideString& path) override;
    // A low half of 0xFFFFFFFF can belong to a real size, so the last error decides; on failure
    // bytes stays untouched.
    ErrorCode size(FileHandle file, std::uint64_t& bytes) override;
    ErrorCode stamp(FileHandle file, FileStamp& stamp) override;
    ErrorCode stamp_of(const WideString& path, FileStamp& stamp) override;
    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override;
    // Loops over partial reads, so a short count with ERROR_SUCCESS means the file ended: 100
    // bytes asked at offset 950 of a 1000-byte file give 50.
    ErrorCode read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                      std::uint32_t& bytes_read) override;
    ErrorCode write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) override;
    ErrorCode flush(FileHandle file) override;
    void close(FileHandle file) override;
    ErrorCode replace(const WideString& from, const WideString& to) override;
    ErrorCode kept_attributes(const WideString& path, std::uint32_t& attributes) override;
    // Read attributes with kept_attributes() before the move, since afterwards the target's old
    // ones are gone.
    ErrorCode move_over(const WideString& from, const WideString& to, std::uint32_t attributes) override;
    ErrorCode copy(const WideString& from, const WideString& to) override;
    ErrorCode remove(const WideString& path) override;
    OpenResult create_new(const WideString& path) override;
    // Never shrinks the file, and leaves the file pointer at 0, so the next write() starts at the
    // beginning.
    ErrorCode extend(FileHandle file, std::uint64_t bytes) override;
    ErrorCode rename_to_new(const WideString& from, const WideString& to) override;
    ErrorCode replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) override;
    ErrorCode links(const WideString& path, FileLinks& links) override;
    std::optional<WideString> find_first(const WideString& pattern) override;
    WideString executable_directory() override;
    OpenResult open_exclusive(const WideString& path) override;
    // Leaves the file pointer at the new end, unlike extend().
    ErrorCode truncate(FileHandle file, std::uint64_t bytes) override;
    // Bare file names without their folder, subfolders skipped; a failed search also gives an
    // empty list.
    std::vector<WideString> list(const WideString& pattern) override;
    // An existing folder counts as success, a file of that name does not.
    ErrorCode create_folder(const WideString& path) override;
    WideString local_app_data_directory() override;
    WideString full_path(const WideString& path) override;

    // Tests run the program inside their own executable: they keep its
    // settings in a folder of their own.
    void set_executable_directory(WideString folder) { directory_override_ = std::move(folder); }
    void set_local_app_data_directory(WideString folder) { local_override_ = std::move(folder); }
    void use_system_local_app_data_directory() { local_override_.reset(); }

protected:
    // CreateFileW for files opened to be written, with no security and no
    // template; tests stand in for it to act as Windows where Wine is lenient.
    virtual void* create_file(const wchar_t* path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                              std::uint32_t flags_and_attributes);

    // ReplaceFileW, MoveFileExW and SetEndOfFile, for tests to fail as
    // Windows does where Wine goes through.
    virtual bool replace_file(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup);
    virtual bool move_file_ex(const wchar_t* from, const wchar_t* to, std::uint32_t flags);
    virtual bool set_end_of_file(void* file);

private:
    ErrorCode replace_file_as(const WideString& from, const WideString& to, const WideString* old_file);
    ErrorCode move_file(const WideString& from, const WideString& to, std::uint32_t flags);

    // Returned exactly as set, whereas the computed folder ends with its separator.
    std::optional<WideString> directory_override_;
    std::optional<WideString> local_override_;
};

}  // namespace lumaret::win32

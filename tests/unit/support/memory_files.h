// Files as strings in a map, for runs that must touch no disk.
#pragma once

#include <map>
#include <string>

#include "platform/files.h"

namespace lumaret::testing {

// One folder of files; handles index the open files.
class MemoryFiles : public Files {
public:
    OpenResult open_for_reading(const WideString& path) override;
    OpenResult create_for_writing(const WideString& path) override;
    ErrorCode size(FileHandle file, std::uint64_t& bytes) override;
    // A file's stamp is its size: nothing else changes a file behind the editor's back here.
    ErrorCode stamp(FileHandle file, FileStamp& stamp) override { return size(file, stamp.size); }
    ErrorCode stamp_of(const WideString& path, FileStamp& stamp) override;
    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override;
    ErrorCode read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                      std::uint32_t& bytes_read) override;
    ErrorCode write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) override;
    ErrorCode flush(FileHandle) override { return error_code::success; }
    void close(FileHandle file) override;
    ErrorCode replace(const WideString& from, const WideString& to) override;
    ErrorCode kept_attributes(const WideString& path, std::uint32_t& attributes) override;
    ErrorCode move_over(const WideString& from, const WideString& to, std::uint32_t) override {
        return replace(from, to);
    }
    ErrorCode copy(const WideString& from, const WideString& to) override;
    ErrorCode remove(const WideString& path) override;
    OpenResult create_new(const WideString& path) override;
    OpenResult open_exclusive(const WideString& path) override;
    ErrorCode extend(FileHandle file, std::uint64_t bytes) override;
    ErrorCode truncate(FileHandle file, std::uint64_t bytes) override;
    ErrorCode rename_to_new(const WideString& from, const WideString& to) override;
    ErrorCode replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) override;
    // One name for each file, and no links.
    ErrorCode links(const WideString& path, FileLinks& links) override;
    std::optional<WideString> find_first(const WideString& pattern) override;
    WideString executable_directory() override { return program_folder; }

    std::map<WideString, std::string> contents;
    WideString program_folder = u"C:\\Program\\";

private:
    struct Open {
        WideString path;
        std::size_t position = 0;
    };
    std::map<FileHandle, Open> open_;
    FileHandle next_handle_ = 1;
};

}  // namespace lumaret::testing

// Files as the core sees them: handles and Win32-style error codes, so the
// messages the user reads carry the same numbers on every system.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace lumaret {

using FileHandle = std::intptr_t;

// Which file a path named and how it was last left: another program that
// writes, resizes or replaces the file changes its stamp.
struct FileStamp {
    std::uint64_t last_write_time = 0;  // in the system's own units
    std::uint64_t size = 0;
    std::uint32_t volume_serial = 0;
    std::uint64_t file_index = 0;  // the file's identity on its volume

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct OpenResult {
    FileHandle handle = 0;
    ErrorCode error = error_code::success;  // handle is valid only on success
};

// How a path reaches its file: a save must not turn a link into a file of its
// own, nor leave the file's other names with the old bytes.
struct FileLinks {
    bool symbolic = false;    // the path's last part is a symbolic link
    std::uint32_t names = 1;  // the file's hard links, itself included
    WideString final_path;    // the file itself, links followed; empty when the system cannot tell
};

class Files {
public:
    virtual ~Files() = default;

    // Opens an existing file for sequential reading; others may read, write
    // and delete it meanwhile.
    virtual OpenResult open_for_reading(const WideString& path) = 0;
    // Creates or truncates a file for writing; others may only read it. An
    // existing file keeps its attributes, hidden and system ones included.
    virtual OpenResult create_for_writing(const WideString& path) = 0;

    virtual ErrorCode size(FileHandle file, std::uint64_t& bytes) = 0;
    virtual ErrorCode stamp(FileHandle file, FileStamp& stamp) = 0;
    // The stamp of the file a path names now, without opening it for reading
    // or keeping it open; 2 or 3 when there is none.
    virtual ErrorCode stamp_of(const WideString& path, FileStamp& stamp) = 0;
    // A successful read may deliver fewer bytes only at the end of the file.
    virtual ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) = 0;
    virtual ErrorCode write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) = 0;
    // Forces written data to the disk before the call returns.
    virtual ErrorCode flush(FileHandle file) = 0;
    virtual void close(FileHandle file) = 0;

    // Moves a file over an existing one in one step where the system can,
    // keeping the target's attributes. Windows may fail with 1176 after it
    // removed the target: then `from` is the only file left.
    virtual ErrorCode replace(const WideString& from, const WideString& to) = 0;
    // The attributes a user sets on a file by hand and a save keeps (hidden,
    // system, ...), as a value only move_over needs to understand; 2 or 3 when
    // there is no file.
    virtual ErrorCode kept_attributes(const WideString& path, std::uint32_t& attributes) = 0;
    // Moves a file over another, which may exist, forced to the disk before
    // the call returns, and gives it `attributes` from kept_attributes.
    virtual ErrorCode move_over(const WideString& from, const WideString& to, std::uint32_t attributes) = 0;
    // Copies a file over another, which may exist; the source stays.
    virtual ErrorCode copy(const WideString& from, const WideString& to) = 0;
    virtual ErrorCode remove(const WideString& path) = 0;

    // Creates a file of a name that is free; a file or folder of that name
    // stays untouched and the call answers 80 or 183 (5 for some folders).
    virtual OpenResult create_new(const WideString& path) = 0;
    // Makes a file open for writing at least `bytes` long, taking the disk
    // space first (112 when it is not there, before any byte changes), and
    // puts the next write at its start.
    virtual ErrorCode extend(FileHandle file, std::uint64_t bytes) = 0;
    // Renames a file to a free name, forced to the disk before the call
    // returns; 80 or 183 when the name is taken.
    virtual ErrorCode rename_to_new(const WideString& from, const WideString& to) = 0;
    // As replace, but the target's old file goes to `old_file`, a free name,
    // rather than away: after 1177 the program knows where it went.
    virtual ErrorCode replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) = 0;
    // How `path` reaches its file; 2 or 3 when there is none.
    virtual ErrorCode links(const WideString& path, FileLinks& links) = 0;

    // The on-disk name (no folder) of the first entry matching a name or a
    // wildcard pattern; nothing when there is none.
    virtual std::optional<WideString> find_first(const WideString& pattern) = 0;

    // The folder of the running program, ending in a path separator so that a
    // file name can follow it; empty when the system cannot tell.
    virtual WideString executable_directory() = 0;

    // What the recovery journal needs besides; a system without it answers
    // 120 and the program goes without a journal.

    // Opens an existing file to read and write it; others may only read it
    // meanwhile, so a file another process holds so answers 32.
    virtual OpenResult open_exclusive(const WideString&) { return {0, error_code::call_not_implemented}; }
    // Opens an existing file for reading at any offset while others may read
    // or delete it but not write it, for a document that reads its bytes
    // from it later; 32 when another program has it open for writing. A
    // system without share modes answers 120.
    virtual OpenResult open_guarded(const WideString&) { return {0, error_code::call_not_implemented}; }
    // Reads `bytes` bytes at `offset` of a file open for reading, leaving
    // where the next sequential read goes to the system; fewer only at the
    // end of the file. A system without it answers 120, and documents then
    // hold their files in memory.
    virtual ErrorCode read_at(FileHandle, std::uint64_t, void*, std::uint32_t, std::uint32_t& bytes_read) {
        bytes_read = 0;
        return error_code::call_not_implemented;
    }
    // Cuts a file open for writing at `bytes`, where the next write goes.
    virtual ErrorCode truncate(FileHandle, std::uint64_t) { return error_code::call_not_implemented; }
    // The names (no folder) of the files matching a name or a pattern.
    virtual std::vector<WideString> list(const WideString&) { return {}; }
    // Creates a folder whose parent exists; success when it exists already.
    virtual ErrorCode create_folder(const WideString&) { return error_code::call_not_implemented; }
    // The user's folder for local program data, ending in a path separator;
    // empty when the system cannot tell.
    virtual WideString local_app_data_directory() { return {}; }
    // The path with the current folder and drive it leaves out filled in, so
    // that it names the same file from any other folder.
    virtual WideString full_path(const WideString& path) { return path; }
};

// Writes all the bytes or fails: a write that reports success with fewer
// bytes written than asked answers 112, as the disk being full does.
ErrorCode write_all(Files& files, FileHandle file, const void* data, std::uint64_t bytes);

}  // namespace lumaret

/*
 * Keeps each file as a string in `contents`, keyed by its path, and each open handle as a path and
 * a position in `open_`. A handle finds its bytes through the path on every call, so after a
 * replace it sees whatever now stands under that name. Reads, writes, extend and truncate share
 * the handle's position, while read_at leaves it alone. A missing path is answered with an error
 * code, but size and the calls that move bytes throw std::out_of_range for a handle that is not
 * open.
 */
#include "support/memory_files.h"

#include <algorithm>
#include <cstring>

namespace lumaret::testing {

OpenResult MemoryFiles::open_for_reading(const WideString& path) {
    if (!contents.contains(path)) return {0, error_code::file_not_found};
    // Handles count up from 1 and are not used again, so the 0 of a failed open matches no open
    // file.
    const FileHandle handle = next_handle_++;
    open_[handle] = Open{path, 0};
    return {handle, error_code::success};
}

OpenResult MemoryFiles::create_for_writing(const WideString& path) {
    // Indexing makes the entry when the path is new, and clear() empties a file that was there.
    contents[path].clear();
    const FileHandle handle = next_handle_++;
    open_[handle] = Open{path, 0};
    return {handle, error_code::success};
}

ErrorCode MemoryFiles::size(FileHandle file, std::uint64_t& bytes) {
    bytes = contents[open_.at(file).path].size();
    return error_code::success;
}

ErrorCode MemoryFiles::stamp_of(const WideString& path, FileStamp& stamp) {
    const auto found = contents.find(path);
    if (found == contents.end()) return error_code::file_not_found;
    stamp = FileStamp{};
    stamp.size = found->second.size();
    return error_code::success;
}

ErrorCode MemoryFiles::read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    Open& open = open_.at(file);
    const std::string& data = contents[open.path];
    // A file may have shrunk under an open handle: then there is nothing left to read.
    const std::size_t left = data.size() - std::min(open.position, data.size());
    // With 10 bytes in the file and the position at 8, a read of 4 gives 2; the next gives 0,
    // still with success, which is how the end of the file shows.
    bytes_read = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, left));
    std::memcpy(buffer, data.data() + open.position, bytes_read);
    open.position += bytes_read;
    return error_code::success;
}

ErrorCode MemoryFiles::read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                               std::uint32_t& bytes_read) {
    const std::string& data = contents[open_.at(file).path];
    // Clamped while still 64 bits wide, before the cast. Offset 12 in a file of 10 bytes becomes
    // 10, which leaves 0 bytes to read.
    const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(offset, data.size()));
    bytes_read = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, data.size() - at));
    if (bytes_read > 0) std::memcpy(buffer, data.data() + at, bytes_read);
    return error_code::success;
}

ErrorCode MemoryFiles::write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    Open& open = open_.at(file);
    std::string& bytes_of_file = contents[open.path];
    // Only grows the string, so writing in the middle keeps the tail: 4 bytes at position 8 of a
    // 10-byte file make it 12 long.
    if (bytes_of_file.size() < open.position + bytes) bytes_of_file.resize(open.position + bytes);
    std::memcpy(bytes_of_file.data() + open.position, data, bytes);
    open.position += bytes;
    bytes_written = bytes;
    return error_code::success;
}

void MemoryFiles::close(FileHandle file) { open_.erase(file); }

ErrorCode MemoryFiles::replace(const WideString& from, const WideString& to) {
    const auto found = contents.find(from);
    if (found == contents.end()) return error_code::file_not_found;
    // Taken out before the erase, which ends `found`. Storing it only afterwards also lets a file
    // replace itself without losing its bytes.
    std::string moved = std::move(found->second);
    contents.erase(found);
    contents[to] = std::move(moved);
    return error_code::success;
}

ErrorCode MemoryFiles::kept_attributes(const WideString& path, std::uint32_t& attributes) {
    if (!contents.contains(path)) return error_code::file_not_found;
    attributes = 0;
    return error_code::success;
}

ErrorCode MemoryFiles::copy(const WideString& from, const WideString& to) {
    const auto found = contents.find(from);
    if (found == contents.end()) return error_code::file_not_found;
    contents[to] = found->second;
    return error_code::success;
}

ErrorCode MemoryFiles::remove(const WideString& path) {
    // Paths are unique keys, so erase answers 1 or 0.
    return contents.erase(path) == 1 ? error_code::success : error_code::file_not_found;
}

OpenResult MemoryFiles::create_new(const WideString& path) {
    if (contents.contains(path)) return {0, 80};
    return create_for_writing(path);
}

OpenResult MemoryFiles::open_exclusive(const WideString& path) {
    if (!contents.contains(path)) return {0, error_code::file_not_found};
    const FileHandle handle = next_handle_++;
    open_[handle] = Open{path, 0};
    return {handle, error_code::success};
}

ErrorCode MemoryFiles::extend(FileHandle file, std::uint64_t bytes) {
    Open& open = open_.at(file);
    std::string& data = contents[open.path];
    // A file already longer keeps its length; new space is filled with zero bytes. The position
    // then returns to the start, so the next write lands there and not behind the space.
    if (data.size() < bytes) data.resize(static_cast<std::size_t>(bytes));
    open.position = 0;
    return error_code::success;
}

ErrorCode MemoryFiles::truncate(FileHandle file, std::uint64_t bytes) {
    Open& open = open_.at(file);
    contents[open.path].resize(static_cast<std::size_t>(bytes));
    // The next write goes on at the new end: cut to 4 bytes, then given 3 more, the file holds 7.
    open.position = static_cast<std::size_t>(bytes);
    return error_code::success;
}

ErrorCode MemoryFiles::rename_to_new(const WideString& from, const WideString& to) {
    if (contents.contains(to)) return 183;
    return replace(from, to);
}

ErrorCode MemoryFiles::replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) {
    // Checked before the old file is stored, so a missing source changes nothing.
    if (!contents.contains(from)) return error_code::file_not_found;
    // A copy is enough, since replace overwrites the target next. Without a target, `old_file` is
    // left untouched.
    if (contents.contains(to)) contents[old_file] = contents[to];
    return replace(from, to);
}

ErrorCode MemoryFiles::links(const WideString& path, FileLinks& links) {
    if (!contents.contains(path)) return error_code::file_not_found;
    links = FileLinks{};
    links.final_path = path;
    return error_code::success;
}

std::optional<WideString> MemoryFiles::find_first(const WideString& pattern) {
    if (!contents.contains(pattern)) return std::nullopt;
    // The pattern is matched as a plain path, without wildcards. With no backslash, find_last_of
    // gives npos, and adding 1 wraps to 0, so the whole name is returned.
    return pattern.substr(pattern.find_last_of(u'\\') + 1);
}

}  // namespace lumaret::testing

/*
 * Stands in for the system's heap, files and code pages with malloc, a map from path to bytes and
 * a simple text conversion. An open handle keeps only a path and a read position, so a change to
 * the bytes in `contents` shows in the next read or size call through it. Handles come from a
 * rising counter, and a call with a closed or unknown one throws from open_.at, except close,
 * which ignores it.
 */
#include "support/memory_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/utf8.h"

namespace lumaret::fuzzing {

// malloc(0) may return null, so an empty request takes one byte and null is left to mean failure.
void* MallocHeap::allocate(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
void MallocHeap::release(void* block) { std::free(block); }

// calloc makes the block start zeroed.
std::uint8_t* MallocHeap::commit_block(std::uint64_t bytes, ErrorCode& error) {
    void* block = std::calloc(bytes == 0 ? 1 : static_cast<std::size_t>(bytes), 1);
    error = block == nullptr ? error_code::not_enough_memory : error_code::success;
    return static_cast<std::uint8_t*>(block);
}

void MallocHeap::release_block(std::uint8_t* block, std::uint64_t) { std::free(block); }

OpenResult MemoryFiles::open_for_reading(const WideString& path) {
    if (!contents.contains(path)) return {0, error_code::file_not_found};
    const FileHandle handle = next_handle_++;
    open_[handle] = Open{path, 0};
    return {handle, error_code::success};
}

// An existing file is emptied here, which lets write simply append: writes of 3 and 4 bytes leave
// 7.
OpenResult MemoryFiles::create_for_writing(const WideString& path) {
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
    // Only the size tells stamps apart: new contents of the same length give an equal stamp.
    stamp.size = found->second.size();
    return error_code::success;
}

ErrorCode MemoryFiles::read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    Open& open = open_.at(file);
    const std::string& data = contents[open.path];
    // A file may have shrunk under an open handle: then there is nothing left to read.
    const std::size_t left = data.size() - std::min(open.position, data.size());
    bytes_read = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, left));
    std::memcpy(buffer, data.data() + open.position, bytes_read);
    open.position += bytes_read;
    return error_code::success;
}

ErrorCode MemoryFiles::write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    contents[open_.at(file).path].append(static_cast<const char*>(data), bytes);
    bytes_written = bytes;
    return error_code::success;
}

void MemoryFiles::close(FileHandle file) { open_.erase(file); }

ErrorCode MemoryFiles::replace(const WideString& from, const WideString& to) {
    const auto found = contents.find(from);
    if (found == contents.end()) return error_code::file_not_found;
    // The bytes move out before erase destroys their entry; any file already at `to` is
    // overwritten.
    std::string moved = std::move(found->second);
    contents.erase(found);
    contents[to] = std::move(moved);
    return error_code::success;
}

ErrorCode MemoryFiles::copy(const WideString& from, const WideString& to) {
    const auto found = contents.find(from);
    if (found == contents.end()) return error_code::file_not_found;
    contents[to] = found->second;
    return error_code::success;
}

ErrorCode MemoryFiles::remove(const WideString& path) {
    return contents.erase(path) == 1 ? error_code::success : error_code::file_not_found;
}

// The pattern is matched as an exact path, without wildcards.
std::optional<WideString> MemoryFiles::find_first(const WideString& pattern) {
    if (!contents.contains(pattern)) return std::nullopt;
    // Without a backslash npos + 1 wraps to 0 and the whole path is the name; "C:\Files\a.txt"
    // gives "a.txt".
    return pattern.substr(pattern.find_last_of(u'\\') + 1);
}

WideString SimpleCodePages::to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t code_page) {
    if (code_page == 65001) return utf8_to_wide(std::string_view(reinterpret_cast<const char*>(bytes), count));
    // Outside UTF-8 (65001) each byte becomes the unit of equal value, so 0xE9 becomes U+00E9 and
    // to_bytes turns it back.
    return WideString(bytes, bytes + count);
}

std::string SimpleCodePages::to_bytes(const WideString& text, std::int32_t code_page) {
    if (code_page == 65001) return wide_to_utf8(text);
    std::string out;
    // Units from 0x100 up have no single byte here, so different texts can give the same bytes:
    // U+0141 and U+0142 both become '?'.
    for (const char16_t c : text) out += static_cast<char>(c < 0x100 ? c : '?');
    return out;
}

}  // namespace lumaret::fuzzing

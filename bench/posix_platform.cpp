/*
 * Carries out the core's heap, file, clock and message calls with POSIX ones, so the benchmark
 * measures real allocation and real disk traffic. A wide path is turned into a byte path by
 * disk_path() before each call that takes one, and failures come back through from_errno() as the
 * Win32 codes the port speaks. An open yields a descriptor as the handle, which later calls cast
 * back to int and close() gives up. The helpers in posix/ return an errno value, 0 for success,
 * that goes through the same mapping.
 */
#include "posix_platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "posix/posix_io.h"

namespace lumaret::bench {
namespace {

// Keeps the low byte of each unit, which undoes path_from() exactly; a unit above 0xFF loses its
// high byte, so U+0141 comes out as 0x41, "A".
std::string narrow(const WideString& text) {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c);
    return out;
}

std::string disk_path(const WideString& path) {
    std::string out = narrow(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// Win32 numbers: 2 file not found, 3 path not found, 5 access denied, 112 disk full. Any other
// errno becomes 31, a general failure, so a caller that must tell one apart has to test errno
// before coming here, as create_new() does.
ErrorCode from_errno(int error) {
    switch (error) {
        case 0: return 0;
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EACCES: return 5;
        case ENOSPC: return 112;
        default: return 31;
    }
}

}  // namespace

WideString path_from(const char* text) {
    WideString out;
    // Without the cast, a byte such as 0xC3 would widen to 0xFFC3 where char is signed, instead of
    // 0x00C3.
    for (const char* c = text; *c != 0; ++c) out += static_cast<unsigned char>(*c);
    return out;
}

// malloc(0) may return null, which would look like a failed allocation, so an empty request takes
// one byte.
void* PosixHeap::allocate(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
void PosixHeap::release(void* block) { std::free(block); }

// The pages come zeroed and take up memory only once touched. A failed mapping gives null and 8,
// Win32's out of memory.
std::uint8_t* PosixHeap::commit_block(std::uint64_t bytes, ErrorCode& error) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    error = block == MAP_FAILED ? 8 : 0;
    // Huge pages take a file's worth of page faults down 512-fold.
    if (block != MAP_FAILED) madvise(block, bytes, MADV_HUGEPAGE);
    return block == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(block);
}

// munmap() needs the length, so pass the byte count given to commit_block().
void PosixHeap::release_block(std::uint8_t* block, std::uint64_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}

OpenResult PosixFiles::open_for_reading(const WideString& path) {
    const int fd = ::open(disk_path(path).c_str(), O_RDONLY);
    if (fd < 0) return {0, from_errno(errno)};
    // Only a read-ahead hint; its result is ignored because reading works without it.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return {fd, 0};
}

OpenResult PosixFiles::open_guarded(const WideString& path) {
    const int fd = ::open(disk_path(path).c_str(), O_RDONLY);
    if (fd < 0) return {0, from_errno(errno)};
    return {fd, 0};
}

OpenResult PosixFiles::create_for_writing(const WideString& path) {
    const int fd = ::open(disk_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return {0, from_errno(errno)};
    return {fd, 0};
}

ErrorCode PosixFiles::size(FileHandle file, std::uint64_t& bytes) {
    return from_errno(posix::file_size(static_cast<int>(file), bytes));
}

ErrorCode PosixFiles::stamp(FileHandle file, FileStamp& stamp) {
    return from_errno(posix::file_stamp(static_cast<int>(file), stamp));
}

ErrorCode PosixFiles::stamp_of(const WideString& path, FileStamp& stamp) {
    return from_errno(posix::path_stamp(disk_path(path), stamp));
}

ErrorCode PosixFiles::read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    return from_errno(posix::read_fully(static_cast<int>(file), buffer, bytes, bytes_read));
}

ErrorCode PosixFiles::read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                              std::uint32_t& bytes_read) {
    return from_errno(posix::read_fully_at(static_cast<int>(file), offset, buffer, bytes, bytes_read));
}

ErrorCode PosixFiles::write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    return from_errno(posix::write_fully(static_cast<int>(file), data, bytes, bytes_written));
}

ErrorCode PosixFiles::flush(FileHandle file) { return from_errno(posix::flush(static_cast<int>(file))); }
void PosixFiles::close(FileHandle file) { ::close(static_cast<int>(file)); }

// rename() puts the new file in place of an existing `to` in one step, but cannot cross file
// systems; that failure comes back as 31.
ErrorCode PosixFiles::replace(const WideString& from, const WideString& to) {
    return std::rename(disk_path(from).c_str(), disk_path(to).c_str()) == 0 ? 0 : from_errno(errno);
}

ErrorCode PosixFiles::copy(const WideString& from, const WideString& to) {
    return from_errno(posix::copy(disk_path(from), disk_path(to)));
}

ErrorCode PosixFiles::remove(const WideString& path) {
    return ::unlink(disk_path(path).c_str()) == 0 ? 0 : from_errno(errno);
}

OpenResult PosixFiles::create_new(const WideString& path) {
    const int fd = ::open(disk_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // O_EXCL makes the open fail if the name exists; that case gets 80, file exists, where
    // from_errno() would give 31.
    if (fd < 0) return {0, errno == EEXIST ? 80u : from_errno(errno)};
    return {fd, 0};
}

// Grows the file but never shrinks it: asked for 4096, a 100-byte file gains zeros up to 4096,
// while asked for 50 it stays at 100. Either way the position ends at the start, so the next
// write() begins at byte 0.
ErrorCode PosixFiles::extend(FileHandle file, std::uint64_t bytes) {
    std::uint64_t now = 0;
    if (const ErrorCode error = size(file, now)) return error;
    if (now < bytes && ::ftruncate(static_cast<int>(file), static_cast<off_t>(bytes)) != 0) return from_errno(errno);
    return ::lseek(static_cast<int>(file), 0, SEEK_SET) < 0 ? from_errno(errno) : 0;
}

ErrorCode PosixFiles::rename_to_new(const WideString& from, const WideString& to) {
    // rename() alone would replace `to` without a word, so a name already taken is answered with
    // 183, already exists.
    if (::access(disk_path(to).c_str(), F_OK) == 0) return 183;
    return replace(from, to);
}

ErrorCode PosixFiles::links(const WideString& path, FileLinks& links) {
    FileStamp stamp;
    // The stamp itself is dropped; taking it makes a missing path fail here.
    if (const ErrorCode error = stamp_of(path, stamp)) return error;
    links = FileLinks{};
    return 0;
}

std::optional<WideString> PosixFiles::find_first(const WideString&) { return std::nullopt; }

WideString PosixFiles::executable_directory() {
    if (!program_folder.empty()) return program_folder;
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::size_t slash = program.rfind('/');
    if (error || slash == std::string::npos) return {};
    // The slash stays on, as callers append names to it: "/opt/b/bench" gives "/opt/b/".
    return path_from(program.substr(0, slash + 1).c_str());
}

OpenResult PosixFiles::open_exclusive(const WideString& path) {
    // No O_CREAT, so a missing file is an error 2 and not a new empty file.
    const int fd = ::open(disk_path(path).c_str(), O_RDWR);
    if (fd < 0) return {0, from_errno(errno)};
    return {fd, 0};
}

ErrorCode PosixFiles::truncate(FileHandle file, std::uint64_t bytes) {
    return from_errno(posix::truncate_at(static_cast<int>(file), bytes));
}

std::vector<WideString> PosixFiles::list(const WideString& pattern) {
    std::vector<WideString> names;
    for (const std::string& name : posix::list_files(disk_path(pattern), 0)) names.push_back(path_from(name.c_str()));
    return names;
}

ErrorCode PosixFiles::create_folder(const WideString& path) {
    return from_errno(posix::create_folder(disk_path(path)));
}

std::uint64_t BenchClock::file_time() {
    // 100 ns units from 1601 to 1970.
    constexpr std::uint64_t unix_epoch = 116444736000000000u;
    const auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds over 100 give the units: one second past 1970 adds 10,000,000 to the epoch.
    return unix_epoch +
           static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count() / 100);
}

MessageChoice ConsoleMessages::show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                            MessageIcon, MessageOwner) {
    // Counted before anything else, since load() and follow_appends() take a nonzero count as
    // failure.
    ++shown;
    std::fprintf(stderr, "%s: %s\n", narrow(caption).c_str(), narrow(text).c_str());
    // A box with only an OK button ignores `answer`, so setting it to yes for a recovery changes
    // questions alone.
    return buttons == MessageButtons::ok ? MessageChoice::ok : answer;
}

}  // namespace lumaret::bench

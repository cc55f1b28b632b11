#include "posix_platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace lumaret::bench {
namespace {

std::string narrow(const WideString& text) {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c);
    return out;
}

ErrorCode from_errno(int error) {
    switch (error) {
        case ENOENT: return 2;
        case EACCES: return 5;
        case ENOSPC: return 112;
        default: return 31;
    }
}

}  // namespace

WideString path_from(const char* text) {
    WideString out;
    for (const char* c = text; *c != 0; ++c) out += static_cast<unsigned char>(*c);
    return out;
}

void* PosixHeap::allocate(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
void PosixHeap::release(void* block) { std::free(block); }

std::uint8_t* PosixHeap::commit_block(std::uint64_t bytes, ErrorCode& error) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    error = block == MAP_FAILED ? 8 : 0;
    // Huge pages take a file's worth of page faults down 512-fold.
    if (block != MAP_FAILED) madvise(block, bytes, MADV_HUGEPAGE);
    return block == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(block);
}

void PosixHeap::release_block(std::uint8_t* block, std::uint64_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}

OpenResult PosixFiles::open_for_reading(const WideString& path) {
    const int fd = ::open(narrow(path).c_str(), O_RDONLY);
    if (fd < 0) return {0, from_errno(errno)};
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return {fd, 0};
}

OpenResult PosixFiles::create_for_writing(const WideString& path) {
    const int fd = ::open(narrow(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return {0, from_errno(errno)};
    return {fd, 0};
}

ErrorCode PosixFiles::size(FileHandle file, std::uint64_t& bytes) {
    struct stat info {};
    if (fstat(static_cast<int>(file), &info) != 0) return from_errno(errno);
    bytes = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

ErrorCode PosixFiles::read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    bytes_read = 0;
    while (bytes_read < bytes) {
        const ssize_t got = ::read(static_cast<int>(file), static_cast<char*>(buffer) + bytes_read, bytes - bytes_read);
        if (got < 0) return from_errno(errno);
        if (got == 0) break;
        bytes_read += static_cast<std::uint32_t>(got);
    }
    return 0;
}

ErrorCode PosixFiles::write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    bytes_written = 0;
    while (bytes_written < bytes) {
        const ssize_t put =
            ::write(static_cast<int>(file), static_cast<const char*>(data) + bytes_written, bytes - bytes_written);
        if (put < 0) return from_errno(errno);
        bytes_written += static_cast<std::uint32_t>(put);
    }
    return 0;
}

ErrorCode PosixFiles::flush(FileHandle file) { return fsync(static_cast<int>(file)) == 0 ? 0 : from_errno(errno); }
void PosixFiles::close(FileHandle file) { ::close(static_cast<int>(file)); }

ErrorCode PosixFiles::replace(const WideString& from, const WideString& to) {
    return std::rename(narrow(from).c_str(), narrow(to).c_str()) == 0 ? 0 : from_errno(errno);
}

ErrorCode PosixFiles::copy(const WideString& from, const WideString& to) {
    std::error_code error;
    std::filesystem::copy_file(narrow(from), narrow(to), std::filesystem::copy_options::overwrite_existing, error);
    return error ? from_errno(error.value()) : 0;
}

ErrorCode PosixFiles::remove(const WideString& path) {
    return ::unlink(narrow(path).c_str()) == 0 ? 0 : from_errno(errno);
}

std::optional<WideString> PosixFiles::find_first(const WideString&) { return std::nullopt; }

WideString PosixFiles::executable_directory() {
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::size_t slash = program.rfind('/');
    if (error || slash == std::string::npos) return {};
    return path_from(program.substr(0, slash + 1).c_str());
}

MessageChoice ConsoleMessages::show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                            MessageIcon, MessageOwner) {
    ++shown;
    std::fprintf(stderr, "%s: %s\n", narrow(caption).c_str(), narrow(text).c_str());
    return buttons == MessageButtons::ok ? MessageChoice::ok : MessageChoice::cancel;
}

}  // namespace lumaret::bench

/*
 * Wraps POSIX file calls so that each failure comes back as a number, while sizes, stamps and byte
 * counts go out through reference parameters. Sizes and stamps are written only after the system
 * call succeeds. The three transfer functions instead keep their running total in the caller's
 * count, so it is right even when a later round fails. Calls that go through std::filesystem use
 * its error_code forms, which report a failed file operation without throwing.
 */
#include "posix_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace lumaret::posix {
namespace {

// Widening the seconds to 64 bits before multiplying keeps the product from overflowing: 2 s and 5
// ns give 2000000005. The device number is narrowed to 32 bits.
FileStamp stamp_from(const struct stat& info) {
    return {.last_write_time = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                               static_cast<std::uint64_t>(info.st_mtim.tv_nsec),
            .size = static_cast<std::uint64_t>(info.st_size),
            .volume_serial = static_cast<std::uint32_t>(info.st_dev),
            .file_index = static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

int file_size(int fd, std::uint64_t& bytes) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return errno;
    bytes = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

int file_stamp(int fd, FileStamp& stamp) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return errno;
    stamp = stamp_from(info);
    return 0;
}

// stat follows symbolic links, so the stamp is that of the file a link leads to.
int path_stamp(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno;
    stamp = stamp_from(info);
    return 0;
}

// The end of the file is no error: asking for 10 bytes with 6 left returns 0 with `bytes_read` at
// 6, so a caller must compare the counts.
int read_fully(int fd, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    bytes_read = 0;
    while (bytes_read < bytes) {
        const ssize_t got = ::read(fd, static_cast<char*>(buffer) + bytes_read, bytes - bytes_read);
        if (got < 0) return errno;
        if (got == 0) break;
        bytes_read += static_cast<std::uint32_t>(got);
    }
    return 0;
}

// pread leaves the descriptor's file position alone, so each round has to add what already came to
// the offset.
int read_fully_at(int fd, std::uint64_t offset, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    bytes_read = 0;
    while (bytes_read < bytes) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + bytes_read, bytes - bytes_read,
                                    static_cast<off_t>(offset + bytes_read));
        if (got < 0) return errno;
        if (got == 0) break;
        bytes_read += static_cast<std::uint32_t>(got);
    }
    return 0;
}

int write_fully(int fd, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    bytes_written = 0;
    while (bytes_written < bytes) {
        const ssize_t put = ::write(fd, static_cast<const char*>(data) + bytes_written, bytes - bytes_written);
        if (put < 0) return errno;
        bytes_written += static_cast<std::uint32_t>(put);
    }
    return 0;
}

int flush(int fd) { return fsync(fd) == 0 ? 0 : errno; }

int copy(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return error ? error.value() : 0;
}

int truncate_at(int fd, std::uint64_t bytes) {
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) return errno;
    // ftruncate does not move the file position; without the seek, a write after a cut could start
    // past the new end and leave a gap of zeros.
    return ::lseek(fd, static_cast<off_t>(bytes), SEEK_SET) < 0 ? errno : 0;
}

int create_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return 0;
    // Saved at once, because the folder check below may change errno.
    const int failure = errno;
    std::error_code error;
    // A plain file of that name also gives EEXIST, and that stays a failure.
    if (failure == EEXIST && std::filesystem::is_directory(path, error)) return 0;
    return failure;
}

std::vector<std::string> list_files(const std::string& pattern, int flags) {
    const std::size_t slash = pattern.rfind('/');
    // "logs/a*.txt" splits into "logs" and "a*.txt"; a pattern without a slash searches the
    // current folder.
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened looks the same to the caller as one without matches.
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_type != DT_DIR && fnmatch(name.c_str(), entry->d_name, flags) == 0) {
            names.push_back(entry->d_name);
        }
    }
    closedir(dir);
    return names;
}

}  // namespace lumaret::posix

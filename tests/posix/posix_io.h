// Real files on a POSIX system, shared by the unit tests' platform and the
// benchmark's. Each call answers 0 or the errno it met; the caller turns that
// into the Win32 code its platform answers with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lumaret::posix {

// The modification time in nanoseconds, the size, the device and the inode.
int file_size(int fd, std::uint64_t& bytes);
int file_stamp(int fd, FileStamp& stamp);
int path_stamp(const std::string& path, FileStamp& stamp);

// Read until `bytes` came or the file ended; write until all went.
int read_fully(int fd, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read);
int read_fully_at(int fd, std::uint64_t offset, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read);
int write_fully(int fd, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written);

int flush(int fd);
int copy(const std::string& from, const std::string& to);
// Cuts the file at `bytes` and puts the file position there.
int truncate_at(int fd, std::uint64_t bytes);
// A folder that is already there counts as made.
int create_folder(const std::string& path);

// The names of the files, not folders, in the pattern's folder that match
// its last part, as fnmatch with `flags` matches them.
std::vector<std::string> list_files(const std::string& pattern, int flags);

}  // namespace lumaret::posix

/*
 * Stands in for the heap, files, message boxes and window of the platform, and lets a test make
 * chosen calls fail. File calls turn a wide path into a disk path, log it in most cases, look at
 * the injected faults, and only then touch the real disk; errno values come back as Windows-style
 * codes. Paths opened exclusively are shared through `exclusive` and stay there until close(). The
 * window does no drawing: it records calls and keeps enough scroll bar state for its client size
 * to follow from it.
 */
#include "support/fake_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

#include "app/document_session.h"
#include "posix/posix_io.h"

namespace lumaret::testing {

// Encodes each UTF-16 unit by itself: 0xE9 becomes C3 A9. Half of a surrogate pair therefore gets
// three bytes of its own, which wide() turns back into the same unit.
std::string narrow(const WideString& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The reverse of narrow(). It expects whole sequences of one to three bytes, as narrow() makes
// them, and does not check the continuation bytes.
WideString wide(const std::string& text) {
    WideString out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += c;
            i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
            i += 2;
        } else {
            out += static_cast<char16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
            i += 3;
        }
    }
    return out;
}

FakeHeap::~FakeHeap() = default;

// Counts every call and runs fail_at_ down to the one that must fail. With 3, two calls pass and
// the third fails; the counter is then 0, which means no failure is due. With fail_after_ it goes
// back to 1 instead, so each later call fails too.
bool FakeHeap::should_fail() {
    ++count_;
    if (fail_at_ == 0) return false;
    if (--fail_at_ == 0) {
        if (fail_after_) fail_at_ = 1;
        return true;
    }
    return false;
}

void FakeHeap::fail_allocation(int n, bool and_after) {
    fail_at_ = n;
    fail_after_ = and_after;
}

void* FakeHeap::allocate(std::size_t bytes) {
    if (should_fail()) return nullptr;
    ++live_;
    // malloc(0) may return null, which a caller would take for a failed allocation, so an empty
    // request asks for one byte.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void FakeHeap::release(void* block) {
    if (block == nullptr) return;
    --live_;
    std::free(block);
}

namespace {

// Blocks from this size on come straight from mmap, so that multi-gigabyte
// files stay cheap until touched, as committed virtual memory does on
// Windows. Smaller ones come from calloc, where the address sanitizer sees a
// read past their end.
constexpr std::uint64_t mapped_block_size = 64 << 20;

}  // namespace

// The error is set to the failure code first and to success only once a block exists, so the early
// returns need not set it. Both sources give zeroed memory.
std::uint8_t* FakeHeap::commit_block(std::uint64_t bytes, ErrorCode& error) {
    error = error_code::not_enough_memory;
    if (fail_commit_) return nullptr;
    void* block = nullptr;
    if (bytes < mapped_block_size) {
        block = std::calloc(bytes == 0 ? 1 : static_cast<std::size_t>(bytes), 1);
        if (block == nullptr) return nullptr;
    } else {
        block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block == MAP_FAILED) return nullptr;
    }
    error = error_code::success;
    ++live_;
    return static_cast<std::uint8_t*>(block);
}

// `bytes` must be the size given to commit_block(), because it alone decides whether the block
// goes to free() or munmap().
void FakeHeap::release_block(std::uint8_t* block, std::uint64_t bytes) {
    if (block == nullptr) return;
    --live_;
    if (bytes < mapped_block_size) {
        std::free(block);
    } else {
        munmap(block, bytes);
    }
}

namespace {

// The result is also the key form of a path: the log, `attributes` and the sets of held files are
// all written and searched with forward slashes, so tests must fill them that way.
std::string disk_path(const WideString& path) {
    std::string out = narrow(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// Windows tells a missing folder (3) from a missing file (2).
ErrorCode missing_code(const std::string& path) {
    // A bare name has no parent path and counts as lying in an existing folder. For "a/b.txt" the
    // answer is 2 if "a" is a folder and 3 if it is not.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() || std::filesystem::is_directory(parent) ? 2 : 3;
}

// Zero maps to zero, so the result of a posix:: helper can be passed straight through. Errors not
// listed become 31.
ErrorCode from_errno(int error) {
    switch (error) {
        case 0: return 0;
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EACCES:
        case EPERM:
        case EISDIR: return 5;
        case ENOSPC: return 112;
        case ENAMETOOLONG: return 206;
        case EROFS: return 19;
        default: return 31;
    }
}

// Takes one entry for each call. A 0 in the queue uses up its turn and lets that call go ahead:
// with {0, 5} the first call works, the second fails with 5, and later ones work again.
ErrorCode next_fault(std::deque<ErrorCode>& faults) {
    if (faults.empty()) return 0;
    const ErrorCode fault = faults.front();
    faults.pop_front();
    return fault;
}

}  // namespace

OpenResult PosixFiles::open_for_reading(const WideString& path) {
    log.push_back("open_read " + disk_path(path));
    if (fail_open != 0) return {0, fail_open};
    const int fd = ::open(disk_path(path).c_str(), O_RDONLY);
    if (fd < 0) return {0, errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno)};
    struct stat info {};
    // POSIX lets a folder be opened for reading, so it has to be found out and refused after the
    // open.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return {0, 5};
    }
    return {fd, 0};
}

OpenResult PosixFiles::create_for_writing(const WideString& path) {
    log.push_back("create " + disk_path(path));
    if (const ErrorCode fault = next_fault(create_faults)) return {0, fault};
    const int fd = ::open(disk_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return {0, errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno)};
    return hold_exclusive(disk_path(path), {fd, 0});
}

// Does nothing without a shared set or after a failed open. Otherwise the path goes into the set,
// where other calls look for it, and into holding_ under its handle, because close() is given only
// the handle and must find the path to free.
OpenResult PosixFiles::hold_exclusive(const std::string& path, OpenResult opened) {
    if (!exclusive || opened.error != 0) return opened;
    exclusive->insert(path);
    holding_[opened.handle] = path;
    return opened;
}

ErrorCode PosixFiles::size(FileHandle file, std::uint64_t& bytes) {
    return from_errno(posix::file_size(static_cast<int>(file), bytes));
}

ErrorCode PosixFiles::stamp(FileHandle file, FileStamp& stamp) {
    return from_errno(posix::file_stamp(static_cast<int>(file), stamp));
}

ErrorCode PosixFiles::stamp_of(const WideString& path, FileStamp& stamp) {
    const int error = posix::path_stamp(disk_path(path), stamp);
    return error == ENOENT ? missing_code(disk_path(path)) : from_errno(error);
}

ErrorCode PosixFiles::read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) {
    bytes_read = 0;
    // Looked at before anything is read, so the read fails whole. With a budget of 10 and
    // fail_read set, a read of 4 leaves 6, and a following read of 8 returns fail_read with no
    // bytes.
    if (read_budget >= 0 && read_budget < bytes) {
        if (fail_read != 0) return fail_read;
    }
    std::uint32_t wanted = bytes;
    // A request for one byte is not halved, so a caller that loops over short reads still gets
    // forward.
    if (short_read && wanted > 1) wanted /= 2;
    if (const int error = posix::read_fully(static_cast<int>(file), buffer, wanted, bytes_read)) {
        return from_errno(error);
    }
    if (read_budget >= 0) read_budget -= bytes_read;
    return 0;
}

OpenResult PosixFiles::open_guarded(const WideString& path) {
    for (const std::string& held : held_for_writing) {
        if (held == disk_path(path)) return {0, 32};
    }
    const int fd = ::open(disk_path(path).c_str(), O_RDONLY);
    if (fd < 0) return {0, errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno)};
    return {fd, 0};
}

ErrorCode PosixFiles::read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                              std::uint32_t& bytes_read) {
    bytes_read = 0;
    // Refuses the standard streams, and with them the handle 0 that a failed open returns.
    if (file <= 2) return 6;
    log.push_back("read_at " + std::to_string(offset));
    if (read_budget >= 0 && read_budget < bytes && fail_read != 0) return fail_read;
    if (bytes > 0) ++read_at_calls;
    // A negative count sets no limit. With 2, two reads go through and the third returns
    // fail_read_at, as do those after it. Reads of zero bytes neither count nor fail here.
    if (read_at_calls_left == 0 && bytes > 0) return fail_read_at;
    if (read_at_calls_left > 0 && bytes > 0) --read_at_calls_left;
    if (const int error = posix::read_fully_at(static_cast<int>(file), offset, buffer, bytes, bytes_read)) {
        return from_errno(error);
    }
    return 0;
}

ErrorCode PosixFiles::write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) {
    log.push_back("write " + std::to_string(bytes));
    bytes_written = 0;
    if (const ErrorCode fault = next_fault(write_faults)) return fault;
    std::uint32_t allowed = bytes;
    // A write that goes past the budget still puts its first part on disk, as on a disk that fills
    // up. With a budget of 10, a write of 8 leaves 2; the next write of 8 stores 2 bytes, reports
    // them in bytes_written and returns fail_write if that is set.
    if (write_budget >= 0 && write_budget < bytes) {
        allowed = static_cast<std::uint32_t>(write_budget);
    }
    // Each short write uses up one of the count and stores half, yet returns success when no
    // budget is set. The caller has to notice from bytes_written.
    if (short_writes > 0 && allowed > 1) {
        --short_writes;
        allowed /= 2;
    }
    if (const int error = posix::write_fully(static_cast<int>(file), data, allowed, bytes_written)) {
        return from_errno(error);
    }
    if (write_budget >= 0) {
        write_budget -= bytes_written;
        if (allowed < bytes && fail_write != 0) return fail_write;
    }
    return 0;
}

ErrorCode PosixFiles::flush(FileHandle file) {
    log.push_back("flush");
    return from_errno(posix::flush(static_cast<int>(file)));
}

void PosixFiles::close(FileHandle file) {
    log.push_back("close");
    // Only handles that went through hold_exclusive() are found here. Freeing the path lets it be
    // opened, moved or removed again.
    if (const auto held = holding_.find(file); held != holding_.end()) {
        exclusive->erase(held->second);
        holding_.erase(held);
    }
    ::close(static_cast<int>(file));
}

namespace {

// The target's recorded attributes win over those of the replacing file. Only when the target has
// none does it take over the source's, or 0 if these are missing too. The source's entry goes in
// either case, as its name no longer exists.
ErrorCode rename_on_disk(std::map<std::string, std::uint32_t>& attributes, const std::string& from,
                         const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return from_errno(errno);
    if (!attributes.contains(to)) attributes[to] = attributes[from];
    attributes.erase(from);
    return 0;
}

}  // namespace

ErrorCode PosixFiles::replace(const WideString& from, const WideString& to) {
    log.push_back("replace " + disk_path(from) + " " + disk_path(to));
    if (fail_replace != 0) return fail_replace;
    if (const ErrorCode fault = next_fault(replace_faults)) {
        // These two faults change the disk before they are returned: 1176 deletes the target and
        // 1177 renames it with "~replaced" added. In both cases the target's name is gone while
        // the `from` file is still there, so a caller's recovery can be tested.
        if (fault == 1176) ::unlink(disk_path(to).c_str());
        if (fault == 1177) std::rename(disk_path(to).c_str(), (disk_path(to) + "~replaced").c_str());
        return fault;
    }
    return rename_on_disk(attributes, disk_path(from), disk_path(to));
}

ErrorCode PosixFiles::replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) {
    log.push_back("replace " + disk_path(from) + " " + disk_path(to) + " keeping " + disk_path(old_file));
    if (fail_replace != 0) return fail_replace;
    if (const ErrorCode fault = next_fault(replace_faults)) {
        if (fault == 1177) std::rename(disk_path(to).c_str(), disk_path(old_file).c_str());
        return fault;
    }
    // The source is checked first so that a missing one leaves no old file behind. The old
    // contents then get a second name by a hard link, which fails if old_file already exists, and
    // the rename takes over the target's name. That name is therefore present at every moment.
    struct stat info {};
    if (::stat(disk_path(from).c_str(), &info) != 0) return from_errno(errno);
    if (::link(disk_path(to).c_str(), disk_path(old_file).c_str()) != 0) return from_errno(errno);
    return rename_on_disk(attributes, disk_path(from), disk_path(to));
}

ErrorCode PosixFiles::kept_attributes(const WideString& path, std::uint32_t& kept) {
    struct stat info {};
    if (::stat(disk_path(path).c_str(), &info) != 0) {
        return errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno);
    }
    // A file that exists but has no recorded attributes reports 0.
    const auto found = attributes.find(disk_path(path));
    kept = found == attributes.end() ? 0 : found->second;
    return 0;
}

ErrorCode PosixFiles::move_over(const WideString& from, const WideString& to, std::uint32_t kept) {
    log.push_back("move " + disk_path(from) + " " + disk_path(to));
    if (const ErrorCode fault = next_fault(move_faults)) return fault;
    // The source must have been closed first if it was opened exclusively through the shared set.
    if (exclusive && exclusive->contains(disk_path(from))) return error_code::sharing_violation;
    if (std::rename(disk_path(from).c_str(), disk_path(to).c_str()) != 0) return from_errno(errno);
    // Erased before the new entry is written, so that a move onto the same path keeps its
    // attributes.
    attributes.erase(disk_path(from));
    attributes[disk_path(to)] = kept;
    return 0;
}

// Matches names without regard to case, as Windows file systems do.
ErrorCode PosixFiles::copy(const WideString& from, const WideString& to) {
    log.push_back("copy " + disk_path(from) + " " + disk_path(to));
    if (fail_copy != 0) return fail_copy;
    return from_errno(posix::copy(disk_path(from), disk_path(to)));
}

ErrorCode PosixFiles::remove(const WideString& path) {
    log.push_back("remove " + disk_path(path));
    // A queued fault hits one call, while fail_remove stays in force for every call that gets past
    // the queue. The two checks for held files come last and need the exact disk path.
    if (const ErrorCode fault = next_fault(remove_faults)) return fault;
    if (fail_remove != 0) return fail_remove;
    if (held_elsewhere.contains(disk_path(path))) return error_code::sharing_violation;
    if (exclusive && exclusive->contains(disk_path(path))) return error_code::sharing_violation;
    return ::unlink(disk_path(path).c_str()) == 0 ? 0 : from_errno(errno);
}

OpenResult PosixFiles::create_new(const WideString& path) {
    log.push_back("create_new " + disk_path(path));
    if (const ErrorCode fault = next_fault(create_faults)) return {0, fault};
    // O_EXCL makes an existing file an error, reported as 80, instead of emptying it as
    // create_for_writing() does. Both draw on the same create_faults queue.
    const int fd = ::open(disk_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno == EEXIST) return {0, 80};
    if (fd < 0) return {0, errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno)};
    return {fd, 0};
}

ErrorCode PosixFiles::extend(FileHandle file, std::uint64_t bytes) {
    log.push_back("extend " + std::to_string(bytes));
    if (const ErrorCode fault = next_fault(extend_faults)) return fault;
    struct stat info {};
    if (fstat(static_cast<int>(file), &info) != 0) return from_errno(errno);
    // Only ever grows the file; a longer one keeps its size. posix_fallocate returns its error
    // number and does not set errno, so the returned value is the one to map.
    if (static_cast<std::uint64_t>(info.st_size) < bytes) {
        if (const int error = posix_fallocate(static_cast<int>(file), 0, static_cast<off_t>(bytes))) {
            return from_errno(error);
        }
    }
    // Goes back to the start so that the writes that follow fill the reserved space from its first
    // byte.
    return ::lseek(static_cast<int>(file), 0, SEEK_SET) < 0 ? from_errno(errno) : 0;
}

ErrorCode PosixFiles::rename_to_new(const WideString& from, const WideString& to) {
    log.push_back("rename " + disk_path(from) + " " + disk_path(to));
    if (const ErrorCode fault = next_fault(rename_faults)) return fault;
    // A hard link, then the old name's removal: a rename that never replaces.
    if (::link(disk_path(from).c_str(), disk_path(to).c_str()) != 0) return errno == EEXIST ? 183 : from_errno(errno);
    ::unlink(disk_path(from).c_str());
    // Recorded attributes follow the file to its new name. The test for an entry keeps operator[]
    // from making one for a file that had none.
    if (attributes.contains(disk_path(from))) attributes[disk_path(to)] = attributes[disk_path(from)];
    attributes.erase(disk_path(from));
    return 0;
}

ErrorCode PosixFiles::links(const WideString& path, FileLinks& links) {
    struct stat info {};
    // lstat looks at the name itself, so it can tell a symbolic link; the stat below follows the
    // link and counts the names of the file it leads to. A link that leads nowhere thus ends in an
    // error with `symbolic` already set.
    if (::lstat(disk_path(path).c_str(), &info) != 0) {
        return errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno);
    }
    links.symbolic = S_ISLNK(info.st_mode);
    if (::stat(disk_path(path).c_str(), &info) != 0) return from_errno(errno);
    links.names = static_cast<std::uint32_t>(info.st_nlink);
    char* resolved = ::realpath(disk_path(path).c_str(), nullptr);
    links.final_path = resolved != nullptr ? wide(resolved) : WideString{};
    std::free(resolved);
    return 0;
}

WideString PosixFiles::executable_directory() { return program_folder; }

OpenResult PosixFiles::open_exclusive(const WideString& path) {
    log.push_back("open_exclusive " + disk_path(path));
    if (const ErrorCode fault = next_fault(open_faults)) return {0, fault};
    // Refuses files the test marks as held elsewhere and those already open through the shared
    // set, so a second exclusive open of a path fails until the first is closed. The file is
    // opened without being emptied.
    if (held_elsewhere.contains(disk_path(path))) return {0, error_code::sharing_violation};
    if (exclusive && exclusive->contains(disk_path(path))) return {0, error_code::sharing_violation};
    const int fd = ::open(disk_path(path).c_str(), O_RDWR);
    if (fd < 0) return {0, errno == ENOENT ? missing_code(disk_path(path)) : from_errno(errno)};
    return hold_exclusive(disk_path(path), {fd, 0});
}

ErrorCode PosixFiles::truncate(FileHandle file, std::uint64_t bytes) {
    log.push_back("truncate " + std::to_string(bytes));
    return from_errno(posix::truncate_at(static_cast<int>(file), bytes));
}

std::vector<WideString> PosixFiles::list(const WideString& pattern) {
    std::vector<WideString> names;
    for (const std::string& name : posix::list_files(disk_path(pattern), FNM_CASEFOLD)) names.push_back(wide(name));
    return names;
}

ErrorCode PosixFiles::create_folder(const WideString& path) {
    log.push_back("create_folder " + disk_path(path));
    if (const ErrorCode fault = next_fault(folder_faults)) return fault;
    return from_errno(posix::create_folder(disk_path(path)));
}

std::optional<WideString> PosixFiles::find_first(const WideString& pattern) {
    const std::string path = disk_path(pattern);
    const std::size_t slash = path.rfind('/');
    // "logs/a*.txt" is split into the folder "logs" and the name pattern "a*.txt". A pattern
    // without a slash searches the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<std::string> matches;
    while (dirent* entry = readdir(dir)) {
        if (fnmatch(name.c_str(), entry->d_name, FNM_CASEFOLD) == 0) matches.push_back(entry->d_name);
    }
    closedir(dir);
    if (matches.empty()) return std::nullopt;
    // readdir gives names in no fixed order; sorting makes the first match the same on every
    // machine.
    std::sort(matches.begin(), matches.end());
    return wide(matches.front());
}

MessageChoice RecordingMessages::show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                              MessageIcon icon, MessageOwner owner) {
    shown.push_back({narrow(text), narrow(caption), buttons, icon, owner});
    // Runs after the message is recorded and before the answers are looked at, so the hook can
    // inspect the message and still queue its answer. Without one, a box with only OK is answered
    // with ok and others with cancel.
    if (on_show) on_show();
    if (!answers.empty()) {
        const MessageChoice answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::ok ? MessageChoice::ok : MessageChoice::cancel;
}

RecordingWindow::RecordingWindow() = default;

void RecordingWindow::set_title(const WideString& text) { title = narrow(text); }
void RecordingWindow::set_status_text(int part, const WideString& text) {
    ++calls.status_texts;
    status[part] = narrow(text);
}
void RecordingWindow::invalidate(const Rect& area) { invalidated.push_back(area); }
void RecordingWindow::invalidate_all() { ++full_invalidations; }

void RecordingWindow::set_status_parts(const int (&right_edges)[6]) {
    status_parts.assign(std::begin(right_edges), std::end(right_edges));
    ++status_part_sets;
}

// With characters 7 wide and a margin of 2, "abc" measures 3 * 7 + 2 * 2 = 25. A part that is
// empty or was never set measures 0, without margins.
int RecordingWindow::status_text_width(int part) {
    ++calls.status_measures;
    if (status_widths_run_out) throw std::bad_alloc();
    const auto text = status.find(part);
    if (text == status.end() || text->second.empty()) return 0;
    return status_char_width * static_cast<int>(text->second.size()) + 2 * status_text_margin;
}

// Moves the caret's rectangle and keeps its size: one from 10 to 12 moved to x = 50 ends at 52.
// Without a caret the call does nothing.
void RecordingWindow::move_system_caret(int x, int y) {
    if (!system_caret) return;
    *system_caret = {x, y, x + system_caret->right - system_caret->left, y + system_caret->bottom - system_caret->top};
}

void RecordingWindow::show_busy_status(int part, const WideString& text) {
    set_status_text(part, text);
    busy_statuses.push_back(narrow(text));
}

bool RecordingWindow::has_scroll_bar(ScrollAxis axis) {
    ++calls.bar_reads;
    return bar(axis).shown;
}

bool RecordingWindow::read_scroll_bar(ScrollAxis axis, ScrollBarState& state) {
    ++calls.bar_reads;
    state = bar(axis).state;
    return true;
}

// A Win32 bar keeps its position within min .. max - max(page, 1) + 1.
void RecordingWindow::write_scroll_pos(ScrollAxis axis, int pos) {
    ++calls.bar_pos_writes;
    clamp_pos(axis, pos);
}

void RecordingWindow::clamp_pos(ScrollAxis axis, int pos) {
    ScrollBarState& s = bar(axis).state;
    // With a range of 0 to 99 and a page of 10 the highest position is 90; with a page of 0 it is
    // 99. The outer max keeps the upper bound from falling below min, which std::clamp requires.
    const int highest = std::max(s.min, s.max - std::max(s.page, 1) + 1);
    s.pos = std::clamp(pos, s.min, highest);
}

// As SetScrollInfo with SIF_RANGE | SIF_PAGE: an empty range becomes 0 .. 0,
// the page is cut to the range, and the bar hides when it cannot scroll.
void RecordingWindow::set_scroll_range(ScrollAxis axis, int max, int page) {
    ++calls.bar_range_sets;
    Bar& b = bar(axis);
    b.state.min = 0;
    b.state.max = std::max(max, 0);
    b.state.page = std::clamp(page, 0, b.state.max + 1);
    // A maximum of 99 with a page of 10 shows the bar, as 10 is less than 100. A maximum of 9 with
    // the same page hides it, and the clamp below then moves the position to 0, because a smaller
    // range can leave the old one outside.
    b.shown = std::max(b.state.page, 1) < b.state.max + 1;
    clamp_pos(axis, b.state.pos);
}

// A shown vertical bar takes width and a horizontal one takes height, so set_scroll_range() can
// change what the next call returns. A window smaller than its bars gives 0, not a negative size.
Size RecordingWindow::edit_client_size() {
    ++calls.client_reads;
    Size size{edit_window.right - edit_window.left, edit_window.bottom - edit_window.top};
    if (vertical_.shown) size.width -= scroll_bar_sizes.width;
    if (horizontal_.shown) size.height -= scroll_bar_sizes.height;
    return {std::max(size.width, 0), std::max(size.height, 0)};
}

// One window object serves both pointers, so a test finds the calls made through either in the
// same place.
EditorFixture::EditorFixture() {
    editor.find_lists = &fake.window;
    editor.follow_timer = &fake.window;
    build_empty_document(editor);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumaret-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own buffer.
    root_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() { std::filesystem::remove_all(root_); }

// Gives the path with backslashes, as the program would see it; disk_path() turns them back.
WideString TempDir::wide_path(const std::string& name) const {
    std::string p = path(name);
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    return wide(p);
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lays out the path as UTF-16 with the low byte first and the closing zero unit included: "C:"
// becomes 43 00 3A 00 00 00.
std::string path_payload(const WideString& path) {
    std::string bytes;
    for (char16_t unit : path + u'\0') {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace lumaret::testing

/*
 * Runs a stamp read on a detached thread and hands the result back through a shared Read. The
 * thread fills in the error and stamp, sets done with release order and then posts its message;
 * take_answer loads done with acquire order before it copies them. current_ has no lock, so start
 * and take_answer belong on one thread.
 */
#include "app/win32/stamp_reader.h"

#include <atomic>
#include <string_view>
#include <thread>

#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"

namespace lumaret::win32 {
namespace {

bool starts_with(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool on_remote_drive(const WideString& path) {
    std::u16string_view rest = path;
    if (starts_with(rest, u"\\\\?\\UNC\\")) return true;
    // A path such as \\?\C:\x drops these four characters and is judged by the drive type of C:\.
    if (starts_with(rest, u"\\\\?\\")) {
        rest.remove_prefix(4);
    } else if (starts_with(rest, u"\\\\")) {
        return !starts_with(rest, u"\\\\.\\");
    }
    if (rest.size() < 2 || rest[1] != u':') return false;
    const char16_t root[] = {rest[0], u':', u'\\', 0};
    return GetDriveTypeW(wide_ptr(root)) == DRIVE_REMOTE;
}

// Its own files object, so that a read still waiting when the program ends
// uses nothing of the program's.
ErrorCode read_stamp(const WideString& path, FileStamp& stamp) {
    Win32Files files;
    return files.stamp_of(path, stamp);
}

}  // namespace

struct StampReader::Read {
    WideString path;
    ErrorCode error = error_code::success;
    FileStamp stamp;
    std::atomic<bool> done{false};
};

StampReader::StampReader() : read_(read_stamp), is_remote_(on_remote_drive) {}

void StampReader::start(HWND window, const WideString& path) {
    // Only an unfinished read blocks a new one; a finished answer that was not taken is replaced.
    if (current_ && !current_->done.load(std::memory_order_acquire)) return;
    auto read = std::make_shared<Read>();
    read->path = path;
    current_ = read;
    // The thread holds its own copies of the pointer and the reader, so it never uses this
    // StampReader.
    std::thread([read, reader = read_, window] {
        read->error = reader(read->path, read->stamp);
        read->done.store(true, std::memory_order_release);
        PostMessageW(window, stamp_read_message, 0, 0);
    }).detach();
}

std::optional<StampReader::Answer> StampReader::take_answer() {
    if (!current_ || !current_->done.load(std::memory_order_acquire)) return std::nullopt;
    Answer answer{current_->path, current_->error, current_->stamp};
    current_.reset();
    return answer;
}

}  // namespace lumaret::win32

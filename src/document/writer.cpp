#include "document/writer.h"

namespace lumaret {
namespace {

// Lines that lie back to back in memory (as loaded, untouched) go out in one
// write; the file's bytes are the same as with one write per line. A line
// holding the line gap is written as the two stretches around it.
ErrorCode write_lines(Files& files, const LineTable& lines, FileHandle file) {
    const std::uint8_t* run = nullptr;
    std::uint64_t run_length = 0;
    ErrorCode error = error_code::success;
    for (std::int32_t i = 0; i < lines.count() && error == error_code::success; ++i) {
        const LineBytes line = lines.bytes(i);
        line.for_each_stretch(0, line.length, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t) {
            if (error != error_code::success) return;
            if (run != nullptr && run + run_length == bytes) {
                run_length += static_cast<std::uint64_t>(count);
                return;
            }
            error = write_all(files, file, run, run_length);
            run = bytes;
            run_length = static_cast<std::uint64_t>(count);
        });
    }
    if (error != error_code::success) return error;
    return write_all(files, file, run, run_length);
}

}  // namespace

ErrorCode write_document(Files& files, const LineTable& lines, FileHandle file, bool flush) {
    const ErrorCode error = write_lines(files, lines, file);
    if (error != error_code::success || !flush) return error;
    return files.flush(file);
}

std::uint64_t document_size(const LineTable& lines) {
    std::uint64_t size = 0;
    for (std::int32_t i = 0; i < lines.count(); ++i) size += static_cast<std::uint64_t>(lines.length(i));
    return size;
}

}  // namespace lumaret

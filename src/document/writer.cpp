#include "document/writer.h"

namespace lumaret {
namespace {

// Lines that lie back to back in memory (as loaded, untouched) go out in one
// write; the file's bytes are the same as with one write per line.
ErrorCode write_lines(Files& files, const LineTable& lines, FileHandle file) {
    const std::uint8_t* run = nullptr;
    std::uint64_t run_length = 0;
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const Line& line = *lines[i];
        if (line.length == 0) continue;
        if (run != nullptr && run + run_length == line.data) {
            run_length += static_cast<std::uint64_t>(line.length);
            continue;
        }
        if (const ErrorCode error = write_all(files, file, run, run_length)) return error;
        run = line.data;
        run_length = static_cast<std::uint64_t>(line.length);
    }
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
    for (std::int32_t i = 0; i < lines.count(); ++i) size += static_cast<std::uint64_t>(lines[i]->length);
    return size;
}

}  // namespace lumaret

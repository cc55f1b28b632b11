#include "document/writer.h"

#include <algorithm>

namespace lumaret {
namespace {

// WriteFile's code when the disk took fewer bytes than it was given.
constexpr ErrorCode disk_full = 112;

// Long runs go out in pieces of this size: systems copy a huge single write
// into their cache markedly slower than the same bytes in pieces.
constexpr std::uint32_t max_write_bytes = 1u << 20;

ErrorCode write_bytes(Files& files, FileHandle file, const std::uint8_t* data, std::uint64_t count) {
    while (count > 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, max_write_bytes));
        std::uint32_t written = 0;
        const ErrorCode error = files.write(file, data, piece, written);
        if (error != error_code::success) return error;
        if (written < piece) return disk_full;
        data += piece;
        count -= piece;
    }
    return error_code::success;
}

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
        if (const ErrorCode error = write_bytes(files, file, run, run_length)) return error;
        run = line.data;
        run_length = static_cast<std::uint64_t>(line.length);
    }
    return write_bytes(files, file, run, run_length);
}

}  // namespace

ErrorCode write_document(Files& files, const LineTable& lines, FileHandle file, bool flush) {
    const ErrorCode error = write_lines(files, lines, file);
    if (error != error_code::success || !flush) return error;
    return files.flush(file);
}

}  // namespace lumaret

#include "document/writer.h"

#include "document/file_bytes.h"

namespace lumaret {
namespace {

// Lines that lie back to back in memory (as loaded, untouched) go out in one
// write; the file's bytes are the same as with one write per line. A line
// holding the line gap is written as the two stretches around it. Unedited
// lines of a document that reads them from its file go out as the stretches
// of the file they make, read past its cache: a pointer into the cache would
// not outlive the next line's read.
ErrorCode write_lines(Files& files, const LineTable& lines, FileHandle file) {
    const FileBytes* source = lines.file_bytes();
    const std::uint8_t* run = nullptr;
    std::uint64_t run_length = 0;
    ErrorCode error = error_code::success;
    for (std::int32_t i = 0; i < lines.count() && error == error_code::success;) {
        if (source != nullptr && lines.packed(i)) {
            const std::uint64_t start = lines.packed_offset(i);
            std::uint64_t end = start;
            for (; i < lines.count() && lines.packed(i) && lines.packed_offset(i) == end; ++i) {
                end += static_cast<std::uint64_t>(lines.length(i));
            }
            error = write_all(files, file, run, run_length);
            run = nullptr;
            run_length = 0;
            if (error == error_code::success) {
                error = source->stream(start, end - start, [&](const std::uint8_t* bytes, std::uint32_t count) {
                    return write_all(files, file, bytes, count);
                });
            }
            continue;
        }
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
        ++i;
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

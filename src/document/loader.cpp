#include "document/loader.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/document.h"

namespace lumaret {
namespace {

constexpr std::int64_t max_count = INT32_MAX;
// ReadFile's code for a read that stopped at the end of the file.
constexpr ErrorCode handle_eof = 38;

// Cuts lines while the file is read: each LF ends a line, a CR right before it
// belongs to the terminator, and widths expand tabs.
class LineCutter {
public:
    LineCutter(DocumentParts& parts, std::int32_t tab_size) : parts_(parts), tab_size_(tab_size) {}

    // The bytes from file offset `start` on lie at `window` (the loaded
    // buffer itself for a file held in memory).
    void set_window(const std::uint8_t* window, std::uint64_t start) {
        window_ = window;
        window_start_ = start;
    }
    // The error of the read a failed file_error stands for (the line too
    // long for the model when 0).
    ErrorCode read_error() const { return read_error_; }
    LoadLimit limit() const { return limit_; }
    // The outcome of a scan or finish that failed with `failure`.
    ReadOutcome outcome_of(LoadFailure failure) const {
        if (failure != LoadFailure::file_error) return {failure};
        if (read_error_ != error_code::success) return {failure, read_error_};
        return {failure, error_code::file_too_large, limit_};
    }

    // Scans bytes [from, to) of the file, which lie in the window.
    LoadFailure scan(std::uint64_t from, std::uint64_t to) {
        // Most pieces hold no TAB; their widths are their byte counts.
        has_tab_ = std::memchr(window_at(from), byte_tab, to - from) != nullptr;
        std::uint64_t at = from;
#if defined(__SSE2__)
        // Lines average a few dozen bytes: finding the LFs of 64 bytes at a
        // time costs far less than a memchr call per line.
        for (std::uint64_t block = from; block + 64 <= to; block += 64) {
            for (std::uint64_t lfs = lf_mask(window_at(block)); lfs != 0; lfs &= lfs - 1) {
                const std::uint64_t stop = block + static_cast<std::uint64_t>(__builtin_ctzll(lfs));
                if (const LoadFailure failure = cut_at(at, stop); failure != LoadFailure::none) {
                    return failure;
                }
                at = stop + 1;
            }
        }
#endif
        while (at < to) {
            const void* lf = std::memchr(window_at(at), byte_lf, to - at);
            if (lf == nullptr) {
                add_text(window_at(at), to - at);
                break;
            }
            const std::uint64_t stop = window_start_ + (static_cast<const std::uint8_t*>(lf) - window_);
            if (const LoadFailure failure = cut_at(at, stop); failure != LoadFailure::none) {
                return failure;
            }
            at = stop + 1;
        }
        return line_fits(to) ? LoadFailure::none : too_long();
    }

    LoadFailure finish(std::uint64_t size) { return end_line(size); }

private:
    const std::uint8_t* window_at(std::uint64_t offset) const { return window_ + (offset - window_start_); }

#if defined(__SSE2__)
    // Bit i set when bytes[i] is LF, for 64 bytes.
    static std::uint64_t lf_mask(const std::uint8_t* bytes) {
        const __m128i lf = _mm_set1_epi8(static_cast<char>(byte_lf));
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf))))
                    << (16 * i);
        }
        return mask;
    }
#endif

    // Ends the line at the LF at `stop`, adding the text from `at` to it.
    LoadFailure cut_at(std::uint64_t at, std::uint64_t stop) {
        add_text(window_at(at), stop - at);
        return end_line(stop + 1);
    }

    void add_text(const std::uint8_t* bytes, std::uint64_t count) {
        if (count == 0) return;
        previous_cr_ = bytes[count - 1] == byte_cr;
        if (!has_tab_) {
            column_ += static_cast<std::int64_t>(count);
            return;
        }
        for (;;) {
            const void* tab = std::memchr(bytes, byte_tab, count);
            if (tab == nullptr) {
                column_ += static_cast<std::int64_t>(count);
                break;
            }
            const std::uint64_t before = static_cast<const std::uint8_t*>(tab) - bytes;
            column_ = next_tab_stop(column_ + static_cast<std::int64_t>(before), tab_size_);
            bytes += before + 1;
            count -= before + 1;
            if (count == 0) break;
        }
    }

    // A line that is still open must stay within the model's 32-bit counts.
    bool line_fits(std::uint64_t end) const {
        return end - line_start_ <= static_cast<std::uint64_t>(max_count) && column_ + 2 <= max_count;
    }

    LoadFailure too_long() {
        limit_ = LoadLimit::line_length;
        return LoadFailure::file_error;
    }

    // A CR just before the line's end is not part of its width.
    LoadFailure end_line(std::uint64_t end) {
        const std::int64_t width = column_ - (previous_cr_ ? 1 : 0);
        if (!line_fits(end)) return too_long();
        if (parts_.count == max_count) {
            limit_ = LoadLimit::line_count;
            return LoadFailure::file_error;
        }
        if (width + 2 > parts_.column_extent) parts_.column_extent = static_cast<std::int32_t>(width + 2);
        const auto length = static_cast<std::int32_t>(end - line_start_);
        if (parts_.file_bytes != nullptr) {
            if (!parts_.append_file_line(line_start_, length, read_error_)) {
                return read_error_ != error_code::success ? LoadFailure::file_error : LoadFailure::out_of_memory;
            }
        } else {
            std::uint8_t* data = end > line_start_ ? parts_.buffer + line_start_ : nullptr;
            if (!parts_.append_line(data, length)) return LoadFailure::out_of_memory;
        }
        line_start_ = end;
        column_ = 0;
        previous_cr_ = false;
        return LoadFailure::none;
    }

    DocumentParts& parts_;
    std::int32_t tab_size_;
    const std::uint8_t* window_ = nullptr;
    std::uint64_t window_start_ = 0;
    ErrorCode read_error_ = error_code::success;
    LoadLimit limit_ = LoadLimit::none;
    std::uint64_t line_start_ = 0;
    std::int64_t column_ = 0;
    bool previous_cr_ = false;
    bool has_tab_ = false;
};

}  // namespace

std::uint64_t cache_bytes_for(std::uint64_t physical_memory) {
    const std::uint64_t most = std::uint64_t{256} << 20;
    return physical_memory == 0 ? most : std::clamp<std::uint64_t>(physical_memory / 8, 16u << 20, most);
}

std::uint64_t copy_limit_for(std::uint64_t physical_memory) {
    return physical_memory == 0 ? UINT64_MAX : physical_memory / 2;
}

namespace {

// Whether the system reads this file at an offset: a pipe, or a system
// without the call, answers with an error.
bool reads_at_offsets(Files& files, FileHandle file) {
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    return files.read_at(file, 0, &byte, 0, got) == error_code::success;
}

// Reads the file a window at a time into one reused buffer, whose pages are
// touched once, not a fresh page per 4 KiB of the file.
ReadOutcome read_from_file(Files& files, Heap& heap, FileHandle file, std::uint64_t size, std::int32_t tab_size,
                           DocumentParts& parts, ReadProgress& progress, const LoadPolicy& policy) {
    parts.file_bytes.reset(new (std::nothrow)
                               FileBytes(files, heap, file, size, policy.piece_bytes, policy.cache_bytes));
    if (parts.file_bytes == nullptr) return {LoadFailure::out_of_memory};
    auto* window = static_cast<std::uint8_t*>(heap.allocate(policy.piece_bytes));
    if (window == nullptr) return {LoadFailure::out_of_memory};
    LineCutter cutter(parts, tab_size);
    ReadOutcome outcome;
    for (std::uint64_t done = 0; done < size && outcome.failure == LoadFailure::none;) {
        const auto asked = static_cast<std::uint32_t>(std::min<std::uint64_t>(policy.piece_bytes, size - done));
        std::uint32_t got = 0;
        ErrorCode error = files.read(file, window, asked, got);
        if (error == error_code::success && got < asked) error = handle_eof;
        if (error != error_code::success) {
            outcome = {LoadFailure::file_error, error};
            break;
        }
        cutter.set_window(window, done);
        const LoadFailure failure = cutter.scan(done, done + got);
        done += got;
        if (failure != LoadFailure::none) {
            outcome = cutter.outcome_of(failure);
        } else if (!progress.keep_loading(done, size)) {
            outcome = {LoadFailure::cancelled};
        }
    }
    heap.release(window);
    if (outcome.failure != LoadFailure::none) return outcome;
    const LoadFailure failure = cutter.finish(size);
    if (failure != LoadFailure::none) return cutter.outcome_of(failure);
    if (!parts.build_table()) return {LoadFailure::out_of_memory};
    return {};
}

}  // namespace

ReadOutcome read_lines(Files& files, Heap& heap, FileHandle file, std::int32_t tab_size, DocumentParts& parts,
                       ReadProgress& progress, const LoadPolicy& policy) {
    std::uint64_t size = 0;
    if (const ErrorCode error = files.size(file, size)) return {LoadFailure::file_error, error};
    if (size > policy.in_memory_limit && reads_at_offsets(files, file)) {
        return read_from_file(files, heap, file, size, tab_size, parts, progress, policy);
    }
    if (size != 0) {
        ErrorCode error = error_code::success;
        parts.buffer = heap.commit_block(size, error);
        if (parts.buffer == nullptr) return {LoadFailure::file_error, error};
        parts.buffer_size = size;
    }
    LineCutter cutter(parts, tab_size);
    cutter.set_window(parts.buffer, 0);
    for (std::uint64_t done = 0; done < size;) {
        const auto asked = static_cast<std::uint32_t>(std::min<std::uint64_t>(load_piece_bytes, size - done));
        std::uint32_t got = 0;
        ErrorCode error = files.read(file, parts.buffer + done, asked, got);
        if (error == error_code::success && got < asked) error = handle_eof;
        if (error != error_code::success) return {LoadFailure::file_error, error};
        const LoadFailure failure = cutter.scan(done, done + got);
        if (failure != LoadFailure::none) return cutter.outcome_of(failure);
        done += got;
        if (!progress.keep_loading(done, size)) return {LoadFailure::cancelled};
    }
    const LoadFailure failure = cutter.finish(size);
    if (failure != LoadFailure::none) return cutter.outcome_of(failure);
    if (!parts.build_table()) return {LoadFailure::out_of_memory};
    return {};
}

bool cut_into_lines(DocumentParts& parts, std::int32_t tab_size) {
    LineCutter cutter(parts, tab_size);
    cutter.set_window(parts.buffer, 0);
    for (std::uint64_t done = 0; done < parts.buffer_size;) {
        const std::uint64_t piece = std::min<std::uint64_t>(load_piece_bytes, parts.buffer_size - done);
        if (cutter.scan(done, done + piece) != LoadFailure::none) return false;
        done += piece;
    }
    return cutter.finish(parts.buffer_size) == LoadFailure::none && parts.build_table();
}

}  // namespace lumaret

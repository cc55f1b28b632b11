#include "platform/files.h"

#include <algorithm>

namespace lumaret {
namespace {

constexpr ErrorCode disk_full = 112;

// Long runs go out in pieces of this size: systems copy a huge single write
// into their cache markedly slower than the same bytes in pieces.
constexpr std::uint32_t max_write_bytes = 1u << 20;

}  // namespace

ErrorCode write_all(Files& files, FileHandle file, const void* data, std::uint64_t bytes) {
    const auto* next = static_cast<const std::uint8_t*>(data);
    while (bytes > 0) {
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, max_write_bytes));
        std::uint32_t written = 0;
        if (const ErrorCode error = files.write(file, next, piece, written)) return error;
        // Some redirectors and filters report success for part of a write;
        // the rest is not on the disk, and a second try would only hide it.
        if (written != piece) return disk_full;
        next += piece;
        bytes -= piece;
    }
    return error_code::success;
}

}  // namespace lumaret

/*
 * Builds a document from raw bytes, then makes recorded edits on it again in order. Each step's
 * positions refer to the document as the earlier steps left it, so no step can be skipped or
 * moved. Before an edit, the bytes it removes are compared with the document's; that comparison
 * also yields the end position the replacement needs. When a step fails, the ones before it stay
 * applied.
 */
#include "recovery/journal_replay.h"

#include <cstring>

#include "document/document.h"
#include "document/loader.h"
#include "document/positions.h"

namespace lumaret {
namespace {

// Whether the document holds `expected` from `from` on, and where those
// bytes end.
bool holds(const LineTable& lines, BytePos from, std::span<const std::uint8_t> expected, BytePos& end) {
    // An offset equal to the line's length passes, so an edit may start at the very end of the
    // document.
    if (from.line >= lines.count() || from.offset > lines.length(from.line)) return false;
    std::size_t matched = 0;
    BytePos at = from;
    while (matched < expected.size()) {
        const LineBytes line = lines.bytes(at.line);
        const std::size_t room = static_cast<std::size_t>(line.length - at.offset);
        const std::size_t count = std::min(room, expected.size() - matched);
        bool same = true;
        line.for_each_stretch(at.offset, at.offset + static_cast<std::int32_t>(count),
                              [&](const std::uint8_t* bytes, std::int32_t n, std::int32_t offset) {
                                  const std::uint8_t* want = expected.data() + matched + (offset - at.offset);
                                  same = same && std::memcmp(bytes, want, static_cast<std::size_t>(n)) == 0;
                              });
        if (!same) return false;
        matched += count;
        at.offset += static_cast<std::int32_t>(count);
        if (matched < expected.size()) {
            if (at.line + 1 >= lines.count()) return false;
            at = {0, at.line + 1};
        }
    }
    // The end of a line's terminator is the start of the next line, which is
    // where an edit of whole lines must end to take the terminator away.
    if (at.offset == lines.length(at.line) && at.line + 1 < lines.count() && !expected.empty()) at = {0, at.line + 1};
    end = at;
    return true;
}

}  // namespace

bool install_bytes(Document& document, Heap& heap, std::span<const std::uint8_t> bytes, std::int32_t tab_size) {
    DocumentParts parts(heap);
    if (!bytes.empty()) {
        ErrorCode error = error_code::success;
        parts.buffer = heap.commit_block(bytes.size(), error);
        if (parts.buffer == nullptr) return false;
        parts.buffer_size = bytes.size();
        std::memcpy(parts.buffer, bytes.data(), bytes.size());
    }
    // The document is touched only once the cut has succeeded, so a failure leaves it as it was.
    if (!cut_into_lines(parts, tab_size)) return false;
    document.install(parts);
    return true;
}

ReplayOutcome replay_steps(Document& document, const std::vector<JournalStep>& steps, JournalProgress* progress) {
    std::uint64_t made = 0;
    for (const JournalStep& step : steps) {
        BytePos to;
        if (!holds(document.lines(), step.from, step.removed, to)) return ReplayOutcome::mismatch;
        // The length is passed on as a signed 32-bit number, which a larger insertion would not
        // fit.
        if (step.inserted.size() > static_cast<std::size_t>(INT32_MAX)) return ReplayOutcome::mismatch;
        Document::Replacement replacement;
        if (!document.prepare_replace(step.from, to, step.inserted.data(),
                                      static_cast<std::int32_t>(step.inserted.size()), replacement)) {
            return ReplayOutcome::out_of_memory;
        }
        document.replace(replacement);
        if (progress != nullptr) progress->advanced(++made, steps.size());
    }
    return ReplayOutcome::done;
}

}  // namespace lumaret

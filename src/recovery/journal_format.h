// The recovery journal's bytes: a header that says what the edits apply to,
// then the edits, each kept only once a flush mark after it is whole. Every
// record carries its length and a CRC, so that reading stops at the first
// short or damaged one and a torn tail never yields wrong bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/heap_allocator.h"
#include "document/line.h"
#include "platform/files.h"
#include "platform/types.h"

namespace lumaret {

// The last byte is the version: 1's flush marks carry only their time, 2's
// where the user was too. Both read back.
inline constexpr char journal_magic[8] = {'L', 'M', 'R', 'J', 'R', 'N', 'L', '2'};

// What the edits apply to: the loaded file's bytes when they are in the
// header, else the file at `path` as it was when stamped, or nothing.
enum class JournalBase : std::uint8_t { file = 0, bytes = 1, empty = 2 };

// Who wrote a journal, so that a start offers and deletes only its own
// user's journals on its own computer: the user's SID as a string
// ("S-1-5-21-...") and the computer's name. Journals of older versions have
// none.
struct JournalOwner {
    WideString user_sid;
    WideString computer;

    friend bool operator==(const JournalOwner&, const JournalOwner&) = default;
};

struct JournalHeader {
    std::uint64_t time = 0;  // when the journal began, in the system's file time
    std::optional<WideString> path;
    std::optional<FileStamp> stamp;
    JournalBase base = JournalBase::empty;
    std::span<const std::uint8_t> bytes;  // the base's bytes when base is `bytes`
    std::optional<JournalOwner> owner;
};

// Told how far a long piece of a journal's work has come, as a snapshot's
// copy or a replay of a large document takes seconds.
class JournalProgress {
public:
    virtual void advanced(std::uint64_t done, std::uint64_t total) = 0;

protected:
    ~JournalProgress() = default;
};

// One edit: the bytes `removed` from `from` on give way to `inserted`.
struct JournalStep {
    BytePos from;
    std::span<const std::uint8_t> removed;
    std::span<const std::uint8_t> inserted;
};

// Where the user was at a flush: the caret as a byte position, and the
// view's first line and first column, as its scroll bars put them.
struct JournalPlace {
    BytePos caret;
    std::int32_t top_line = 0;
    std::int32_t left_column = 0;

    friend bool operator==(const JournalPlace&, const JournalPlace&) = default;
};

// The CRC-32 of zlib and PNG, reflected, polynomial 0xEDB88320.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Journal bytes kept on the heap port.
using JournalBytes = HeapVector<std::uint8_t>;

// Appenders of whole records, the magic first, to a std::vector of bytes or
// to JournalBytes.
template <typename Bytes>
void append_journal_start(Bytes& out, const JournalHeader& header);
template <typename Bytes>
void append_change(Bytes& out, BytePos from, std::span<const std::uint8_t> removed,
                   std::span<const std::uint8_t> inserted);
// Marks that the records before it reached the disk together, at `time`,
// the user then at `place`.
template <typename Bytes>
void append_flush_mark(Bytes& out, std::uint64_t time, const JournalPlace& place);
// The bytes append_change adds for a change of these sizes.
std::size_t change_record_size(std::size_t removed, std::size_t inserted);

// What a journal holds up to its last whole flush mark; its spans point into
// the bytes it was read from.
struct JournalContents {
    JournalHeader header;
    std::vector<JournalStep> steps;
    std::uint64_t last_time = 0;  // the last flush mark's, else the header's
    // The bytes up to the end of that mark, else of the header: where the
    // journal goes on when it is written to again.
    std::size_t whole_size = 0;
    // The last flush mark's; none before the first or in a journal of
    // version 1.
    std::optional<JournalPlace> place;
};

// Nothing when even the magic and the header are not whole.
std::optional<JournalContents> read_journal(std::span<const std::uint8_t> bytes);

}  // namespace lumaret

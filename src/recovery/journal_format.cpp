/*
 * Writes journal records to the end of a byte buffer and reads them back. An appender opens a
 * record with start_record, adds its payload and closes it with finish_record, which needs the
 * whole payload for the length and CRC. read_journal walks the records from the front, checks each
 * CRC and hands the payload to a Reader, whose first failure sticks, so that read_header,
 * read_place and read_change can read several fields and test it afterwards. Nothing in a payload
 * names its fields, so writer and reader must keep the same order and widths.
 */
#include "recovery/journal_format.h"

#include <array>
#include <cstring>

namespace lumaret {
namespace {

// These values are stored as each payload's first byte, under the CRC, so renumbering them would
// make existing journals unreadable.
enum class RecordKind : std::uint8_t { header = 1, change = 2, flush = 3 };

// The header's fields after the base come in numbered sections, so that a
// header from before a section still reads and one from after it keeps the
// sections this version knows.
enum class HeaderSection : std::uint8_t { owner = 1 };

// Length (8 bytes) and CRC (4 bytes) before each payload.
constexpr std::size_t record_prefix = 12;

// Entry n is what eight shifts make of the byte n, worked out at compile time. For n = 128, seven
// shifts leave 1 and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

template <typename Bytes>
void put_u8(Bytes& out, std::uint8_t value) {
    out.push_back(value);
}

template <typename Bytes>
void put_u32(Bytes& out, std::uint32_t value) {
    // Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

template <typename Bytes>
void put_u64(Bytes& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

template <typename Bytes>
void put_bytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    put_u64(out, bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
}

template <typename Bytes>
void put_wide(Bytes& out, const WideString& text) {
    // The length counts bytes, not units, so that Reader::wide can read it through bytes(): "ab"
    // is written as 4, then 61 00 62 00.
    put_u64(out, text.size() * 2);
    for (const char16_t unit : text) {
        put_u8(out, static_cast<std::uint8_t>(unit));
        put_u8(out, static_cast<std::uint8_t>(unit >> 8));
    }
}

// Opens a record; finish_record fills in its length and CRC once its
// payload is appended.
template <typename Bytes>
std::size_t start_record(Bytes& out, RecordKind kind) {
    // An offset rather than a pointer, as appending the payload may move the buffer.
    const std::size_t start = out.size();
    out.resize(start + record_prefix);
    put_u8(out, static_cast<std::uint8_t>(kind));
    return start;
}

template <typename Bytes>
void finish_record(Bytes& out, std::size_t start) {
    const std::size_t payload = start + record_prefix;
    // Counts the kind byte but not the prefix, so it is at least 1. A flush mark's payload is 1 +
    // 8 + 4 * 4 = 25 bytes, its whole record 37.
    const std::uint64_t length = out.size() - payload;
    const std::uint32_t crc = crc32({out.data() + payload, out.size() - payload});
    for (int i = 0; i < 8; ++i) out[start + i] = static_cast<std::uint8_t>(length >> (8 * i));
    for (int i = 0; i < 4; ++i) out[start + 8 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Reads a payload front to back; every read past its end fails the reader.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool at_end() const { return at_ == bytes_.size(); }

    // Answers 0 once the reader has failed, so a caller must look at ok() before it trusts a
    // value.
    std::uint64_t number(int size) {
        if (!take(static_cast<std::size_t>(size))) return 0;
        std::uint64_t value = 0;
        // take has already moved at_ past the number, so its bytes lie just before at_.
        for (int i = 0; i < size; ++i) value |= std::uint64_t{bytes_[at_ - size + i]} << (8 * i);
        return value;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(number(1)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
    std::uint64_t u64() { return number(8); }
    std::span<const std::uint8_t> bytes() {
        const std::uint64_t count = u64();
        // Compared in 64 bits before the count is narrowed to std::size_t, so a huge count fails
        // instead of being cut to a small one.
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return {};
        }
        take(static_cast<std::size_t>(count));
        return bytes_.subspan(at_ - count, count);
    }
    // UTF-16 little-endian units; an odd count fails the reader.
    WideString wide() {
        const std::span<const std::uint8_t> units = bytes();
        if (units.size() % 2 != 0) ok_ = false;
        // The halving rounds down, so an odd count, already marked as failed, still keeps the loop
        // inside `units`.
        WideString text(units.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
        }
        return text;
    }

private:
    bool take(std::size_t count) {
        // at_ never passes the end, so the subtraction cannot wrap; at_ + count could.
        if (!ok_ || count > bytes_.size() - at_) return ok_ = false;
        at_ += count;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Takes the fields in the order append_journal_start writes them. The header's `bytes` points into
// the journal's own bytes, which must outlive it.
std::optional<JournalHeader> read_header(Reader& in) {
    JournalHeader header;
    header.time = in.u64();
    if (in.u8() != 0) header.path = in.wide();
    if (in.u8() != 0) {
        FileStamp stamp;
        stamp.last_write_time = in.u64();
        stamp.size = in.u64();
        stamp.volume_serial = in.u32();
        stamp.file_index = in.u64();
        header.stamp = stamp;
    }
    const std::uint8_t base = in.u8();
    // Checked before the cast, so that the header never holds a base outside JournalBase.
    if (base > static_cast<std::uint8_t>(JournalBase::empty)) return std::nullopt;
    header.base = static_cast<JournalBase>(base);
    if (header.base == JournalBase::bytes) header.bytes = in.bytes();
    // Sections a later version adds follow the ones known here, which stay
    // in order; reading stops at the first unknown one.
    if (!in.at_end() && in.u8() == static_cast<std::uint8_t>(HeaderSection::owner)) {
        JournalOwner owner;
        owner.user_sid = in.wide();
        owner.computer = in.wide();
        header.owner = std::move(owner);
    }
    if (!in.ok()) return std::nullopt;
    return header;
}

// A version 2 flush mark's place; nothing when a number is out of range.
std::optional<JournalPlace> read_place(Reader& in) {
    JournalPlace place;
    place.caret.line = static_cast<std::int32_t>(in.u32());
    place.caret.offset = static_cast<std::int32_t>(in.u32());
    place.top_line = static_cast<std::int32_t>(in.u32());
    place.left_column = static_cast<std::int32_t>(in.u32());
    // A stored number of 2^31 or more turns negative in the casts above and is refused here:
    // 0xFFFFFFFF reads as -1. Bytes left over are for read_journal to check.
    if (!in.ok() || place.caret.line < 0 || place.caret.offset < 0 || place.top_line < 0 || place.left_column < 0) {
        return std::nullopt;
    }
    return place;
}

std::optional<JournalStep> read_change(Reader& in) {
    JournalStep step;
    step.from.line = static_cast<std::int32_t>(in.u32());
    step.from.offset = static_cast<std::int32_t>(in.u32());
    step.removed = in.bytes();
    step.inserted = in.bytes();
    // Unlike a header, a change has no room for later additions: bytes left after `inserted` make
    // it invalid.
    if (!in.ok() || !in.at_end() || step.from.line < 0 || step.from.offset < 0) return std::nullopt;
    return step;
}

}  // namespace

// Inverting on the way in and out lets a sum be carried on: crc32(b, crc32(a)) equals the CRC of a
// followed by b.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    crc = ~crc;
    for (const std::uint8_t byte : bytes) crc = crc_table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

template <typename Bytes>
void append_journal_start(Bytes& out, const JournalHeader& header) {
    // The magic stands outside the records, under no CRC; read_journal compares it by itself.
    out.insert(out.end(), std::begin(journal_magic), std::end(journal_magic));
    const std::size_t start = start_record(out, RecordKind::header);
    put_u64(out, header.time);
    // A byte of 1 or 0 says whether the field follows, so an empty path stays distinct from none.
    put_u8(out, header.path ? 1 : 0);
    if (header.path) put_wide(out, *header.path);
    put_u8(out, header.stamp ? 1 : 0);
    if (header.stamp) {
        put_u64(out, header.stamp->last_write_time);
        put_u64(out, header.stamp->size);
        put_u32(out, header.stamp->volume_serial);
        put_u64(out, header.stamp->file_index);
    }
    put_u8(out, static_cast<std::uint8_t>(header.base));
    if (header.base == JournalBase::bytes) put_bytes(out, header.bytes);
    // The owner goes last, since read_header looks for sections only after the base.
    if (header.owner) {
        put_u8(out, static_cast<std::uint8_t>(HeaderSection::owner));
        put_wide(out, header.owner->user_sid);
        put_wide(out, header.owner->computer);
    }
    finish_record(out, start);
}

template <typename Bytes>
void append_change(Bytes& out, BytePos from, std::span<const std::uint8_t> removed,
                   std::span<const std::uint8_t> inserted) {
    const std::size_t start = start_record(out, RecordKind::change);
    put_u32(out, static_cast<std::uint32_t>(from.line));
    put_u32(out, static_cast<std::uint32_t>(from.offset));
    put_bytes(out, removed);
    put_bytes(out, inserted);
    finish_record(out, start);
}

template <typename Bytes>
void append_flush_mark(Bytes& out, std::uint64_t time, const JournalPlace& place) {
    const std::size_t start = start_record(out, RecordKind::flush);
    put_u64(out, time);
    put_u32(out, static_cast<std::uint32_t>(place.caret.line));
    put_u32(out, static_cast<std::uint32_t>(place.caret.offset));
    put_u32(out, static_cast<std::uint32_t>(place.top_line));
    put_u32(out, static_cast<std::uint32_t>(place.left_column));
    finish_record(out, start);
}

std::size_t change_record_size(std::size_t removed, std::size_t inserted) {
    // Prefix, kind, line and offset, then each run of bytes after its 8-byte count: 37 bytes for
    // an empty change, 45 for 3 removed and 5 inserted. JournalRecorder reserves room by this sum,
    // so it must change together with append_change.
    return record_prefix + 1 + 8 + 8 + removed + 8 + inserted;
}

// The templates are defined only in this source file, so a buffer type used elsewhere needs its
// instantiation here.
template void append_journal_start(std::vector<std::uint8_t>&, const JournalHeader&);
template void append_journal_start(JournalBytes&, const JournalHeader&);
template void append_change(std::vector<std::uint8_t>&, BytePos, std::span<const std::uint8_t>,
                            std::span<const std::uint8_t>);
template void append_change(JournalBytes&, BytePos, std::span<const std::uint8_t>, std::span<const std::uint8_t>);
template void append_flush_mark(std::vector<std::uint8_t>&, std::uint64_t, const JournalPlace&);
template void append_flush_mark(JournalBytes&, std::uint64_t, const JournalPlace&);

std::optional<JournalContents> read_journal(std::span<const std::uint8_t> bytes) {
    // The version byte is left out of the comparison, so that journals from '1' up to the current
    // version pass and later ones are refused.
    constexpr std::size_t name_size = sizeof journal_magic - 1;
    if (bytes.size() < sizeof journal_magic || std::memcmp(bytes.data(), journal_magic, name_size) != 0) {
        return std::nullopt;
    }
    const char version = static_cast<char>(bytes[name_size]);
    if (version < '1' || version > journal_magic[name_size]) return std::nullopt;
    std::size_t at = sizeof journal_magic;
    // The next whole record's payload and kind, or nothing at a short or
    // damaged one.
    const auto next_record = [&]() -> std::optional<std::pair<RecordKind, Reader>> {
        if (bytes.size() - at < record_prefix) return std::nullopt;
        Reader prefix(bytes.subspan(at, record_prefix));
        const std::uint64_t length = prefix.u64();
        const std::uint32_t crc = prefix.u32();
        // A length of 0 would leave no kind byte to read at payload[0]. The length is held against
        // what remains, as adding a damaged one near 2^64 to `at` would wrap.
        if (length == 0 || length > bytes.size() - at - record_prefix) return std::nullopt;
        const std::span<const std::uint8_t> payload = bytes.subspan(at + record_prefix, length);
        if (crc32(payload) != crc) return std::nullopt;
        // Moves on only past a record whose CRC matched, so `at` is the end of the last whole
        // record.
        at += record_prefix + length;
        return std::pair{static_cast<RecordKind>(payload[0]), Reader(payload.subspan(1))};
    };
    auto first = next_record();
    if (!first || first->first != RecordKind::header) return std::nullopt;
    std::optional<JournalHeader> header = read_header(first->second);
    if (!header) return std::nullopt;
    JournalContents contents{*header, {}, header->time, at, std::nullopt};
    // Changes wait here until a flush mark vouches for them. With change A, a mark, change B and
    // then a torn record, the result holds A alone and whole_size ends at the mark.
    std::vector<JournalStep> pending;
    while (auto record = next_record()) {
        Reader& in = record->second;
        if (record->first == RecordKind::change) {
            std::optional<JournalStep> step = read_change(in);
            if (!step) break;
            pending.push_back(*step);
        } else if (record->first == RecordKind::flush) {
            const std::uint64_t time = in.u64();
            std::optional<JournalPlace> place;
            // A version 1 mark ends after its time and leaves the place empty; from version 2 on,
            // a place that does not read ends the journal here.
            if (version >= '2' && !(place = read_place(in))) break;
            if (!in.ok() || !in.at_end()) break;
            contents.steps.insert(contents.steps.end(), pending.begin(), pending.end());
            pending.clear();
            contents.last_time = time;
            contents.place = place;
            contents.whole_size = at;
        } else {
            // An unknown kind or a second header ends the reading, and what the marks before it
            // confirmed is still returned.
            break;
        }
    }
    return contents;
}

}  // namespace lumaret

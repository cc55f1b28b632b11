// A document: its lines, the file they came from and their edit history.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/heap_allocator.h"
#include "document/column_index.h"
#include "document/document_observer.h"
#include "document/file_bytes.h"
#include "document/line_pool.h"
#include "document/line_table.h"
#include "document/undo_records.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/types.h"

namespace lumaret {

// A document being built (by start-up, New or a load) beside the current one,
// so a failure part way leaves the current document as it was. Whatever has
// not been installed is released with it.
class DocumentParts {
public:
    explicit DocumentParts(Heap& heap) : heap_(heap), pool(heap) {}
    ~DocumentParts();
    DocumentParts(const DocumentParts&) = delete;
    DocumentParts& operator=(const DocumentParts&) = delete;

    // Adds the next line, `length` bytes at `data` inside `buffer` (null for
    // none): packed into its entry, or with a record from the pool when it
    // is too long for that. False when memory runs out.
    bool append_line(std::uint8_t* data, std::int32_t length);
    // The same for a line of `file_bytes` at `offset`: packed, or with a
    // record holding its bytes, read from the file, when it is too long.
    // False with `error` 0 when memory runs out, else the read's error.
    bool append_file_line(std::uint64_t offset, std::int32_t length, ErrorCode& error);
    // Builds the lines array from the lines added; false when it cannot be
    // allocated.
    bool build_table();

private:
    friend class Document;
    // The entries of the lines added, in blocks, so that the list grows
    // without copying; build_table moves them into the table one block at a
    // time, each freed once moved, so a big index is held once, not twice.
    struct EntryBlock;
    bool append_packed(Line* entry);
    static bool is_packed_entry(const Line* entry) { return (reinterpret_cast<std::uintptr_t>(entry) & 1u) != 0; }
    void release_entry_blocks();

    Heap& heap_;
    EntryBlock* first_block_ = nullptr;
    EntryBlock* last_block_ = nullptr;
    int block_count_ = 0;

public:
    LinePool pool;
    std::uint8_t* buffer = nullptr;  // the loaded file, when there is one
    std::uint64_t buffer_size = 0;
    // The file itself, for a file read on demand in place of `buffer`.
    std::unique_ptr<FileBytes> file_bytes;
    std::int32_t count = 0;
    std::int32_t column_extent = 0;
    LineTable table;
};

// A line an edit that rewrites many lines at once puts in place of line
// `index`, taken with its buffer before anything changes.
struct RewrittenLine {
    std::int32_t index;
    Line* slot;
};

// The bytes being edited and what belongs to them. It frees what it holds,
// and every change of its bytes goes through its edit calls below, which
// tell its observers.
class Document {
public:
    explicit Document(Heap& heap) : heap_(&heap), pool_(heap) {}
    // A line at least this long is edited inside its own buffer with room
    // around its bytes (see replace), so an edit there moves only the bytes
    // on its shorter side; shorter lines keep buffers that fit.
    static constexpr std::int32_t long_line_bytes = 65536;
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Frees the lines, the loaded file and the history, leaving no line at
    // all and nothing modified; the file's name stays.
    void clear();
    // Clears the document and takes over what `parts` built.
    void install(DocumentParts& parts);

    // At least one line whenever a document exists.
    const LineTable& lines() const { return lines_; }
    // A line with its bytes in one piece, for readers that need them so
    // (search, copy, a one-pass rewrite): when the line gap lies in it, the
    // bytes on the gap's shorter side move over it first.
    // A copy of the line's record, so that reading many lines this way makes
    // no records.
    Line whole_line(std::int32_t index) {
        lines_.close_line_gap_in(index);
        const LineBytes bytes = lines_.bytes(index);
        return Line{const_cast<std::uint8_t*>(bytes.data), nullptr, nullptr, 0, bytes.length};
    }

    // A replacement of the bytes from one position to a later one, with the
    // memory it needs taken by prepare_replace and given back unless made.
    class Replacement;
    // Takes what replacing the bytes from `from` to `to` with `bytes` needs,
    // the observers' room included; false, nothing taken, when memory runs
    // out or a line would outgrow its 32-bit length.
    bool prepare_replace(BytePos from, BytePos to, const std::uint8_t* bytes, std::int32_t count,
                         Replacement& replacement);
    // The same for removing the bytes from `from` to `to` and no more.
    bool prepare_remove(BytePos from, BytePos to, Replacement& replacement);
    // Makes a prepared replacement, which cannot fail, and returns the
    // position right after the inserted bytes.
    //
    // Buffer policy: an edit inside one line of 64 KiB or more that puts in
    // no LF is made inside that line's buffer, moving the bytes on the
    // shorter side of the edit into the room kept before and after them; when
    // that side lacks room, the line moves to a buffer with an eighth of its
    // length spare (at most 64 MiB), split around its bytes. A line break in
    // such a line keeps the longer part where it is, and joining lines keeps
    // a long tail where it is when it is the longer part or the first line's
    // buffer cannot take it (see plan_removal). Otherwise the lines
    // a replacement writes get fresh slots and buffers of exactly their
    // length; a line that a removal shortens is changed in place while its
    // buffer holds it and its capacity reaches the smallest power of two not
    // below its new length (any capacity for a long line), else it moves to a
    // buffer of that size (with room, for a long line). The loaded file's
    // bytes are never written.
    //
    // An edit in a long line at least 64 KiB from both of its ends leaves
    // the room it moved a side into as a line gap after the inserted bytes
    // (see LineTable), and the next edits in that line use the gap, moved to
    // them, while that costs less than closing it and moving a side would.
    BytePos replace(Replacement& replacement);

    // Lines that replace old ones all at once (indenting, Replace All,
    // undoing a group in one pass), taken by Rewrite::take before anything
    // changes, with the observers' room taken by Rewrite::make_room once
    // every line is, and given back unless put in.
    class Rewrite;
    // Puts each line of the batch in place of the old one, in the batch's
    // order, and widens the column extent for the widest of them and for
    // what the batch says its edits passed through. `placed` runs once the
    // lines are in, before the observers hear that every line changed and
    // the extent may have; then `modified` is set. Cannot fail.
    template <typename Placed>
    void rewrite(Rewrite& batch, Placed placed) {
        const std::int64_t widest = put_rewritten_lines(batch, *tab_size_);
        placed();
        lines_rewritten(batch, widest);
    }
    void rewrite(Rewrite& batch) {
        rewrite(batch, [] {});
    }

    // The tab size the edits measure line widths at, to widen the column
    // extent: read where it lies (the settings' own), so that it is never a
    // copy that went stale. 4 until given one.
    void measure_tabs_with(const std::int32_t& tab_size) { tab_size_ = &tab_size; }

    // Widens the horizontal scroll range for a line `widest` columns wide.
    void raise_column_extent(std::int64_t widest);
    // Sets `modified` and tells the observers when it changes.
    void set_modified(bool modified);

    // Sets the widest line's width + 1 after every line's width was found
    // anew, as after a tab size change.
    void set_column_extent(std::int32_t extent) { column_extent_ = extent; }
    void set_file_path(std::optional<WideString> path) { file_path_ = std::move(path); }
    void set_file_stamp(std::optional<FileStamp> stamp) { file_stamp_ = stamp; }

    // The file as last loaded; its bytes are never written.
    const std::uint8_t* loaded_file_buffer() const { return loaded_file_buffer_; }
    // The file the unedited lines are read from on demand, when the document
    // is too big to hold in memory; null otherwise.
    const FileBytes* file_bytes() const { return file_bytes_.get(); }
    // Lets the document read its lines from `file`, which holds exactly its
    // bytes (it was just saved there): every line short enough to pack goes
    // back to its entry, its record and buffer freed, and the old file is
    // let go. False, nothing changed, when memory runs out.
    bool read_from(std::unique_ptr<FileBytes> file);
    // The file read on demand, for a save to close and reopen it.
    FileBytes* file_bytes() { return file_bytes_.get(); }
    std::uint64_t loaded_file_size() const { return loaded_file_size_; }
    // Widest line + 2 after a load; only grows on edits.
    std::int32_t column_extent() const { return column_extent_; }
    bool modified() const { return modified_; }
    // Absent for an untitled document.
    const std::optional<WideString>& file_path() const { return file_path_; }
    // The file's stamp at its last load or save; absent when unknown, so
    // that no change is ever noticed against a stamp of some other file.
    const std::optional<FileStamp>& file_stamp() const { return file_stamp_; }
    // The editing layer changes the undo lists only through their own push,
    // pop and unlink.
    UndoHistory& history() { return history_; }
    const UndoHistory& history() const { return history_; }
    // Where the document's blocks come from, for whoever keeps more of them.
    Heap& heap() const { return *heap_; }
    // The first rule of the model that the line table, the line gap or a
    // line's bytes and terminator break, or null when they keep every one.
    // Reads lines where they lie, so it changes nothing; test and fuzz
    // builds run it after every command.
    const char* check_invariants() const;
    // Whether the horizontal scroll range reaches past every line at
    // `tab_size`: null when it does, else the rule broken. Apart from
    // check_invariants because only the caller knows the tab size in use.
    const char* check_column_extent(std::int32_t tab_size) const;

    // Byte <-> column on the document's lines, cheap on long lines too. It
    // only keeps what it found, so asking through a const document is fine.
    // The document tells it of every change after its observers, so that
    // they can still ask about the lines as they were.
    ColumnIndex& columns() const { return columns_; }

private:
    friend class DocumentObserver;
    void add_observer(DocumentObserver& observer);
    void remove_observer(DocumentObserver& observer);
    template <typename Call>
    void tell(Call call) const {
        for (DocumentObserver* observer = observers_; observer != nullptr; observer = observer->next_) call(*observer);
    }
    void tell_changing(const TextChange& change) {
        tell([&](DocumentObserver& observer) { observer.text_changing(*this, change); });
        columns_.text_changing(change);
    }
    bool make_room_for(Replacement& replacement);
    bool observers_make_room(const ChangeRoom& room) const;
    // Tells of a line count or column extent other than the one before the
    // edit, or other than before a removal that was not told.
    void tell_extent(std::int32_t lines_before, std::int32_t extent_before);
    Line* take_line(std::int64_t length);
    std::int64_t put_rewritten_lines(Rewrite& batch, std::int32_t tab_size);
    void lines_rewritten(Rewrite& batch, std::int64_t widest);
    bool hold_ends(const Replacement& replacement) const;
    bool stays_in_line(const Replacement& replacement) const;
    bool plan_in_line(Replacement& replacement);
    void edit_in_line(Replacement& replacement, std::int32_t tab_size);
    void edit_at_gap(Replacement& replacement);
    bool plan_removal(Replacement& replacement);
    std::int32_t kept_line(const Replacement& replacement, std::int64_t first_length) const;
    bool plan_insertion(Replacement& replacement);
    void widen_for(std::int32_t line, std::int32_t tab_size);
    void remove(Replacement& replacement, std::int32_t tab_size);
    BytePos insert(Replacement& replacement, std::int32_t tab_size);
    void put_tail_first(const Replacement& replacement, const Line& old_line);
    void fill_kept_line(const Replacement& replacement, Line& old_line, std::int32_t index, std::int32_t segment_stop,
                        std::int32_t tab_size);
    std::int32_t fill_new_line(const Replacement& replacement, const Line& old_line, Line& line, std::int32_t index,
                               std::int32_t segment_start, std::int32_t segment_stop);

    Heap* heap_;
    static constexpr std::int32_t default_tab_size = 4;
    const std::int32_t* tab_size_ = &default_tab_size;
    std::uint8_t* loaded_file_buffer_ = nullptr;
    std::uint64_t loaded_file_size_ = 0;
    std::unique_ptr<FileBytes> file_bytes_;
    std::int32_t column_extent_ = 0;
    // A removal on its own does not tell of the extent it changed: the next
    // edit that does tell does it for both.
    bool extent_untold_ = false;
    bool modified_ = false;
    std::optional<WideString> file_path_;
    std::optional<FileStamp> file_stamp_;
    UndoHistory history_;
    LineTable lines_;
    LinePool pool_;
    DocumentObserver* observers_ = nullptr;
    mutable ColumnIndex columns_{*this, *heap_};
};

class Document::Rewrite {
public:
    explicit Rewrite(Document& document) : document_(document), lines_(HeapAllocator<RewrittenLine>(*document.heap_)) {}
    ~Rewrite() { release(); }
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;

    // Room for `count` lines, so that taking them grows no list; without
    // it, take grows the list and says when it cannot.
    void reserve(std::size_t count) {
        try_allocate([&] { lines_.reserve(count); });
    }
    // A line slot owning a buffer of exactly `length` bytes (none for 0) to
    // put in place of line `index`, its bytes left for the caller to write;
    // null, nothing kept, when memory ran out.
    Line* take(std::int32_t index, std::int64_t length);
    // What the observers need to hear of the batch, once every line is
    // taken; false when memory ran out.
    bool make_room() const;
    // The lines taken so far, in the order taken.
    const HeapVector<RewrittenLine>& taken() const { return lines_; }
    // The edits the batch stands for, made one at a time, would have widened
    // the column extent for a line `width` columns wide on their way (a
    // replacement widening a line that a later one shortens); the document
    // measures the lines put in itself.
    void passed_width(std::int64_t width) {
        if (width > widest_on_the_way_) widest_on_the_way_ = width;
    }
    // Gives back every line taken and not put in.
    void release();

private:
    friend class Document;
    Document& document_;
    HeapVector<RewrittenLine> lines_;
    std::int64_t widest_on_the_way_ = 0;
};

class Document::Replacement {
public:
    Replacement() = default;
    ~Replacement() { release(); }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

private:
    friend class Document;
    void release();

    Document* document_ = nullptr;
    BytePos from_;
    BytePos to_;
    const std::uint8_t* bytes_ = nullptr;
    std::int32_t count_ = 0;
    bool removes_ = false;
    bool inserts_ = false;
    // Made by prepare_replace, which tells the observers the extent changed.
    bool replaces_ = false;
    // An edit inside one long line that puts in no LF, made in the line's
    // own buffer, or in `buffer` (of `capacity` bytes) when it was taken.
    bool in_line_ = false;
    // Made in the line gap, moved to the edit: it was planned there.
    bool at_gap_ = false;
    // The removal: line from_.line keeps its slot and becomes this long,
    // moving to `buffer` (of `capacity` bytes) when it was taken, or takes
    // line to_.line's slot, whose buffer keeps its tail (keeps_end).
    bool keeps_end_ = false;
    std::int32_t new_length_ = 0;
    std::int32_t capacity_ = 0;
    std::uint8_t* buffer_ = nullptr;
    // An insertion: the LFs it puts in, each starting a line, and the lines
    // from from_.line on that take the place of the old ones, chained
    // through Line::next; a bigger lines array when they outgrow it.
    std::int32_t breaks_ = 0;
    // Which of those lines is the old line itself, its bytes kept (-1: none).
    std::int32_t kept_ = -1;
    Line* first_ = nullptr;
    Line** grown_lines_ = nullptr;
    std::int32_t grown_capacity_ = 0;
};

}  // namespace lumaret

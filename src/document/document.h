// A document: its lines, the file they came from and their edit history.
#pragma once

#include <cstdint>
#include <optional>

#include "document/document_observer.h"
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

    // Takes a slot for the next line; null when the pool needs a block the
    // heap cannot give. The pool hands a fresh document's slots out in
    // order, so the slots themselves are the list of lines.
    Line* append_line(std::uint8_t* data, std::int32_t length);
    // Builds the lines array from the pool's slots; false when it cannot be
    // allocated.
    bool build_table();

private:
    friend class Document;
    Heap& heap_;

public:
    LinePool pool;
    std::uint8_t* buffer = nullptr;  // the loaded file, when there is one
    std::uint64_t buffer_size = 0;
    std::int32_t count = 0;
    std::int32_t column_extent = 0;
    LineTable table;
};

// The bytes being edited and what belongs to them. It frees what it holds.
class Document {
private:
    Heap* heap_;

public:
    explicit Document(Heap& heap) : heap_(&heap), pool(heap) {}
    ~Document() { clear(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Frees the lines, the loaded file and the history, leaving no line at
    // all and nothing modified; the file's name stays.
    void clear();
    // Clears the document and takes over what `parts` built.
    void install(DocumentParts& parts);

    LineTable lines;  // at least one line whenever a document exists
    LinePool pool;
    std::uint8_t* loaded_file_buffer = nullptr;  // the file as last loaded; never written
    std::uint64_t loaded_file_size = 0;
    std::int32_t column_extent = 0;  // widest line + 2 after a load; only grows on edits
    bool modified = false;
    std::optional<WideString> file_path;  // absent for an untitled document
    // The file's stamp at its last load or save; absent when unknown, so
    // that no change is ever noticed against a stamp of some other file.
    std::optional<FileStamp> file_stamp;
    UndoHistory history;
    // Told of every change an edit makes; set by whoever shows the document.
    DocumentObserver* observer = nullptr;
};

}  // namespace lumaret

// The document makes every change of its bytes itself and tells each of its
// observers where the change starts, what it removes and what it inserts.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/executor.h"
#include "document/loader.h"
#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "support/document_rules.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

std::string bytes_of(const Document& document) {
    std::string out;
    for (std::int32_t i = 0; i < document.lines().count(); ++i) {
        const Line& line = *document.lines()[i];
        out.append(reinterpret_cast<const char*>(line.data), static_cast<std::size_t>(line.length));
    }
    return out;
}

// Keeps its own copy of the text and replays every change on it, as a
// journal of edits would; it checks that the bytes a change removes are the
// document's own at the time it hears of the change.
class ReplayingJournal final : public DocumentObserver {
public:
    ReplayingJournal(Document& document, std::string text) : DocumentObserver(document), text_(std::move(text)) {}

    void text_changing(const Document& document, const TextChange& change) noexcept override {
        const std::size_t from = flat(change.from);
        const std::size_t to = flat(change.to);
        ASSERT_LE(from, to);
        EXPECT_EQ(bytes_of(document), text_) << "the document already changed";
        text_.replace(from, to - from, reinterpret_cast<const char*>(change.inserted),
                      static_cast<std::size_t>(change.inserted_length));
        ++changes;
    }
    void line_changed(std::int32_t, std::int32_t) noexcept override {}
    void lines_moved(std::int32_t) noexcept override {}
    void all_lines_changed() noexcept override {}
    void extent_changed() noexcept override {}
    void modified_changed() noexcept override { ++modified_changes; }

    const std::string& text() const { return text_; }
    int changes = 0;
    int modified_changes = 0;

private:
    std::size_t flat(BytePos at) const {
        std::size_t start = 0;
        for (std::int32_t line = 0; line < at.line; ++line) start = text_.find('\n', start) + 1;
        return start + static_cast<std::size_t>(at.offset);
    }

    std::string text_;
};

void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

TEST(DocumentEdits, AJournalReplayingTheChangesEndsWithTheDocumentsBytes) {
    const std::string start = "one\r\ntwo\tx\nthree\r\nfour";
    EditorFixture fixture;
    Editor& editor = fixture.editor;
    testing::make_document(fixture, start);
    ReplayingJournal journal(editor.document, start);

    act(editor, ActionCode::type_text, "ab\ncd");
    set_selection(editor, {1, 1}, {2, 2});  // across two line ends
    act(editor, ActionCode::type_text, "Z");
    act(editor, ActionCode::select_all);
    set_selection(editor, {0, 0}, {0, 3});
    act(editor, ActionCode::increase_indent);  // one pass over the lines
    act(editor, ActionCode::document_end);
    act(editor, ActionCode::backspace);
    act(editor, ActionCode::undo);
    act(editor, ActionCode::undo);  // the indent, again in one pass
    act(editor, ActionCode::redo);
    act(editor, ActionCode::delete_line);

    EXPECT_EQ(journal.text(), testing::document_bytes(editor));
    EXPECT_EQ(journal.modified_changes, 1);
}

TEST(DocumentEdits, AnObserverLeavesTheDocumentWhenDestroyed) {
    EditorFixture fixture;
    Editor& editor = fixture.editor;
    testing::make_document(fixture, "text");
    {
        ReplayingJournal first(editor.document, "text");
        ReplayingJournal second(editor.document, "text");
        act(editor, ActionCode::type_text, "a");
        EXPECT_EQ(first.changes, 1);
        EXPECT_EQ(second.changes, 1);
    }
    // Edits after the journals are gone reach only the display.
    act(editor, ActionCode::type_text, "b");
    EXPECT_EQ(testing::document_bytes(editor), "abtext");
}

// Counts what the document says of its extent, which lays the view's bars out.
class ExtentCounter final : public DocumentObserver {
public:
    explicit ExtentCounter(Document& document) : DocumentObserver(document) {}
    void text_changing(const Document&, const TextChange&) noexcept override {}
    void line_changed(std::int32_t, std::int32_t) noexcept override {}
    void lines_moved(std::int32_t) noexcept override {}
    void all_lines_changed() noexcept override {}
    void extent_changed() noexcept override { ++told; }
    void modified_changed() noexcept override {}
    int told = 0;
};

// Only a new line count or a wider widest line is told. A removal is never
// told on its own (the editing commands follow one with a replacement), so
// the next replacement tells of what it changed.
TEST(DocumentEdits, TheExtentIsToldOnlyWhenTheLineCountOrTheWidestLineChanged) {
    struct Edit {
        const char* name;
        BytePos from;
        BytePos to;
        const char* bytes;  // null for a removal
        int told;
    };
    // "short", "the widest line" (15 columns, so the extent is 17), "end".
    const Edit edits[] = {
        {"a byte in a short line", {0, 0}, {0, 0}, "a", 0},
        {"bytes in place of others", {0, 2}, {3, 2}, "xyz", 0},
        {"a byte at the end of the widest line, within the extent", {15, 1}, {15, 1}, "!", 0},
        {"a byte past the extent", {16, 1}, {16, 1}, "!", 1},
        {"a line break", {0, 2}, {0, 2}, "\r\n", 1},
        {"a line break taken out", {0, 2}, {0, 3}, "", 1},
        {"lines removed", {0, 1}, {0, 2}, nullptr, 0},
        {"then a byte that changes nothing itself", {0, 0}, {0, 0}, "b", 1},
        {"and another", {0, 0}, {0, 0}, "c", 0},
    };
    EditorFixture fixture;
    Document& document = fixture.editor.document;
    testing::make_document(fixture, "short\r\nthe widest line\r\nend");
    ExtentCounter counter(document);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        counter.told = 0;
        Document::Replacement replacement;
        if (edit.bytes == nullptr) {
            ASSERT_TRUE(document.prepare_remove(edit.from, edit.to, replacement));
        } else {
            ASSERT_TRUE(document.prepare_replace(edit.from, edit.to, reinterpret_cast<const std::uint8_t*>(edit.bytes),
                                                 static_cast<std::int32_t>(std::strlen(edit.bytes)), replacement));
        }
        document.replace(replacement);
        EXPECT_EQ(counter.told, edit.told);
    }
    EXPECT_EQ(bytes_of(document), "cbashort\r\nxyz");
}

// Indenting every line in one pass widens the widest line; taking the indent
// out again leaves the extent as wide as it was.
TEST(DocumentEdits, ALinePassTellsOfTheExtentOnlyWhenItWidened) {
    EditorFixture fixture;
    testing::make_document(fixture, "short\r\nthe widest line\r\nend");
    ExtentCounter counter(fixture.editor.document);
    act(fixture.editor, ActionCode::select_all);
    act(fixture.editor, ActionCode::increase_indent);
    EXPECT_EQ(counter.told, 1);
    counter.told = 0;
    act(fixture.editor, ActionCode::decrease_indent);
    EXPECT_EQ(counter.told, 0);
}

// The editing commands need only the document, not a window showing it.
TEST(DocumentEdits, EditsWithNoDisplayChangeTheBytesAndUndo) {
    testing::FakePlatform fake;
    // The view's parts alone, with no editor around them and no display
    // registered with the document.
    ViewState view_state;
    Platform platform = fake.platform;
    Settings settings;
    Document document(fake.heap);
    Selection selection;
    ViewFlags flags;
    SearchState search;
    FontMetrics font;
    StatusPartEdges status_edges{};
    DocumentView session{view_state, platform, settings, document, selection, flags, search, font, status_edges};
    {
        DocumentParts parts(fake.heap);
        const std::string bytes = "first\nsecond";
        ErrorCode error = error_code::success;
        parts.buffer = fake.heap.commit_block(bytes.size(), error);
        ASSERT_NE(parts.buffer, nullptr);
        parts.buffer_size = bytes.size();
        std::memcpy(parts.buffer, bytes.data(), bytes.size());
        ASSERT_TRUE(cut_into_lines(parts, session.settings.tab_size));
        session.document.install(parts);
    }
    ReplayingJournal journal(session.document, "first\nsecond");

    const InsertOptions recorded{
        .record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = false};
    ASSERT_TRUE(insert_bytes(session, reinterpret_cast<const std::uint8_t*>("new\n"), 4, recorded));
    set_selection(session, {0, 1}, {3, 2});
    ASSERT_TRUE(insert_bytes(session, nullptr, 0, recorded));
    EXPECT_EQ(bytes_of(session.document), "new\nond");
    EXPECT_TRUE(session.document.modified());

    undo(session);
    undo(session);
    EXPECT_EQ(bytes_of(session.document), "first\nsecond");
    EXPECT_FALSE(session.document.modified());
    redo(session);
    EXPECT_EQ(bytes_of(session.document), "new\nfirst\nsecond");
    EXPECT_EQ(journal.text(), bytes_of(session.document));
}

}  // namespace
}  // namespace lumaret

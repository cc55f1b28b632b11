/*
 * Fills an editor's document by two routes. One commits a heap block, cuts it into lines and
 * installs the parts without touching the disk; the other writes a real file and sends it through
 * load_file, where any message shown fails the test.
 */
#include "support/document_builder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/document_session.h"
#include "app/file_loading.h"
#include "document/loader.h"

namespace lumaret::testing {

void make_document(EditorFixture& fixture, const std::string& bytes) {
    Editor& editor = fixture.editor;
    DocumentParts parts(editor.platform.heap);
    // Without bytes the parts keep the buffer they were built with and no block is committed.
    if (!bytes.empty()) {
        ErrorCode error = error_code::success;
        parts.buffer = editor.platform.heap.commit_block(bytes.size(), error);
        ASSERT_NE(parts.buffer, nullptr) << "error " << error;
        parts.buffer_size = bytes.size();
        std::memcpy(parts.buffer, bytes.data(), bytes.size());
    }
    ASSERT_TRUE(cut_into_lines(parts, editor.settings.tab_size));
    // What load_file does once the table is built, less the file.
    install_document(editor, parts);
    editor.document.set_file_path(std::nullopt);
    editor.document.set_file_stamp(std::nullopt);
    show_new_document(editor);
}

void load_bytes(EditorFixture& fixture, const TempDir& dir, const std::string& bytes, const std::string& name) {
    write_file(dir.path(name), bytes);
    load_file(fixture.editor, dir.wide_path(name));
    ASSERT_TRUE(fixture.fake.messages.shown.empty()) << fixture.fake.messages.shown.front().text;
}

std::string block_text(int count, int width, char fill) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The separator precedes each line but the first: 3 lines of width 2 give 3 * 2 + 2 * 2 =
        // 10 bytes.
        if (i > 0) text += "\r\n";
        text.append(static_cast<std::size_t>(width), fill);
    }
    return text;
}

}  // namespace lumaret::testing

#include "support/document_builder.h"

#include <gtest/gtest.h>

#include "document/loader.h"

namespace lumaret::testing {

void load_bytes(EditorFixture& fixture, const TempDir& dir, const std::string& bytes, const std::string& name) {
    write_file(dir.path(name), bytes);
    load_file(fixture.editor, dir.wide_path(name));
    ASSERT_TRUE(fixture.fake.messages.shown.empty()) << fixture.fake.messages.shown.front().text;
}

std::string block_text(int count, int width, char fill) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += "\r\n";
        text.append(static_cast<std::size_t>(width), fill);
    }
    return text;
}

}  // namespace lumaret::testing

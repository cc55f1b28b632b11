#include "support/document_builder.h"

#include <gtest/gtest.h>

#include "document/loader.h"

namespace lumaret::testing {

void load_bytes(EditorFixture& fixture, const TempDir& dir, const std::string& bytes, const std::string& name) {
    write_file(dir.path(name), bytes);
    load_file(fixture.editor, dir.wide_path(name));
    ASSERT_TRUE(fixture.fake.messages.shown.empty()) << fixture.fake.messages.shown.front().text;
}

}  // namespace lumaret::testing

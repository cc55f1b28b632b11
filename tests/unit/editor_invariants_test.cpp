#include "app/editor_invariants.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/executor.h"
#include "support/document_builder.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// Each fault, put into a sound document by hand, is named by the check.
TEST(Invariants, EachBrokenRuleIsNamed) {
    struct Case {
        const char* rule;
        std::function<void(Editor&)> damage;
    };
    const Case cases[] = {
        {"a line before the last ends with its only LF",
         [](Editor& e) { e.document.lines().with_gap(0)->length -= 1; }},
        {"the last line holds no LF",
         [](Editor& e) {
             Line& last = *e.document.lines().with_gap(2);
             last = *e.document.lines().with_gap(1);
         }},
        {"a line with bytes has data", [](Editor& e) { e.document.lines().with_gap(1)->data = nullptr; }},
        {"a line without its own buffer lies inside the loaded file",
         [](Editor& e) { e.document.lines().with_gap(2)->data += 2; }},
        {"the column extent covers every line", [](Editor& e) { e.document.set_column_extent(9); }},
        {"the caret lies on a line",
         [](Editor& e) {
             e.selection.caret = {0, 3};
         }},
        {"the anchor lies on a line",
         [](Editor& e) {
             e.selection.anchor = {-1, 0};
         }},
        {"the selection starts before it ends",
         [](Editor& e) {
             e.selection.start = {2, 1};
             e.selection.end = {1, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EditorFixture fixture;
        // The last line ends at the loaded file's last byte; with a TAB it is
        // 9 columns wide at tab size 8.
        fixture.editor.settings.tab_size = 8;
        testing::make_document(fixture, "ab\r\ncd\n\tx");
        ASSERT_EQ(check_invariants(fixture.editor), nullptr);
        c.damage(fixture.editor);
        const char* broken = check_invariants(fixture.editor);
        EXPECT_STREQ(broken, c.rule);
    }
}

#ifdef LUMARET_CHECK_INVARIANTS
// Test builds check after every command, so a command that leaves a rule
// broken fails the test that ran it.
TEST(Invariants, ACommandLeavingARuleBrokenFailsTheTest) {
    EditorFixture fixture;
    testing::make_document(fixture, "abcdef");
    fixture.editor.document.set_column_extent(3);
    EXPECT_NONFATAL_FAILURE(execute_action(fixture.editor, ActionCode::right),
                            "broke a rule: the column extent covers every line");
}
#endif

}  // namespace
}  // namespace lumaret

// Which typed characters one Undo takes back together: a run typed at the
// advancing caret is one step; anything between two characters that is not
// typing, or a character that is not one byte typed into nothing, begins a
// new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/executor.h"
#include "support/picture.h"

namespace lumaret {
namespace {

struct Step {
    ActionCode code;
    std::string payload = "";
};

Step type(const char* bytes) { return {ActionCode::type_text, bytes}; }

struct Case {
    const char* name;
    std::string before;  // a picture: "|" the caret, "[" the anchor
    std::vector<Step> steps;
    std::string after;
    std::string undone;  // after one Undo
    bool overwrite = false;
};

const Case cases[] = {
    {"a run at the advancing caret", "x|", {type("a"), type("b"), type("c")}, "xabc|", "x|"},
    {"back to just after the last character",
     "x|",
     {type("a"), type("b"), {ActionCode::left}, {ActionCode::right}, type("c")},
     "xabc|",
     "x|"},
    {"after a move elsewhere", "x|yz", {type("a"), {ActionCode::right}, type("b")}, "xayb|z", "xay|z"},
    // The selection ends where the next character of the run would go.
    {"over a selection", "x|cd", {type("a"), type("b"), {ActionCode::shift_right}, type("Z")}, "xabZ|d", "xab[c|d"},
    {"in overwrite mode", "|abc", {type("x"), type("y")}, "xy|c", "x|bc", true},
    // The paste over the typed "a" leaves the caret where the run would go on.
    {"after a paste", "|", {type("a"), {ActionCode::shift_left}, {ActionCode::paste}, type("b")}, "Pb|", "P|"},
    {"after a delete", "x|cd", {type("a"), {ActionCode::delete_forward}, type("b")}, "xab|d", "xa|d"},
    {"a character of two bytes", "|", {type("a"), type("\xC3\xA9")}, "a\xC3\xA9|", "a|"},
};

TEST(TypingGroups, OneUndoTakesBackWhatWasTypedInOneRun) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EditorFixture fixture;
        Editor& editor = fixture.editor;
        fixture.fake.clipboard.unicode = u"P";
        editor.settings.insert_mode = c.overwrite ? 0 : 1;
        testing::make_picture(fixture, c.before);
        for (const Step& step : c.steps) {
            execute_action(editor, step.code, reinterpret_cast<const std::uint8_t*>(step.payload.data()),
                           static_cast<std::int32_t>(step.payload.size()));
        }
        EXPECT_EQ(testing::picture_of(editor), c.after);
        execute_action(editor, ActionCode::undo);
        EXPECT_EQ(testing::picture_of(editor), c.undone);
        execute_action(editor, ActionCode::redo);
        EXPECT_EQ(testing::picture_of(editor), c.after);
    }
}

}  // namespace
}  // namespace lumaret

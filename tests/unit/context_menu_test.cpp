/*
 * Compares the whole context menu with a fixed expected list while the undo history and the
 * clipboard change. Each item is copied into a plain struct with narrow text, so that the lists
 * can be compared and printed by the test library. Only Undo and Paste vary; the other rows stay
 * enabled even with nothing selected.
 */
#include "view/context_menu.h"

#include <gtest/gtest.h>

#include "app/executor.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

struct Item {
    std::int32_t command;
    std::string text;
    bool enabled;

    friend bool operator==(const Item&, const Item&) = default;
    friend void PrintTo(const Item& item, std::ostream* out) {
        *out << item.command << " \"" << item.text << "\"" << (item.enabled ? "" : " greyed");
    }
};

std::vector<Item> items_of(const Editor& editor) {
    std::vector<Item> out;
    for (const ContextMenuItem& item : context_menu_items(editor)) {
        // An item without text is a separator, shown as "-" with command 0 in the expected list.
        out.push_back({item.command, item.text ? testing::narrow(item.text) : "-", item.enabled});
    }
    return out;
}

std::vector<Item> menu(bool can_undo, bool can_paste) {
    return {{1006, "&Undo", can_undo},   {0, "-", true},          {1008, "Cu&t", true}, {1009, "&Copy", true},
            {1010, "&Paste", can_paste}, {1012, "&Delete", true}, {0, "-", true},       {1014, "Select &All", true}};
}

TEST(ContextMenu, GreysUndoWithNothingToUndoAndPasteWithNoTextOnTheClipboard) {
    testing::EditorFixture fixture;
    EXPECT_EQ(items_of(fixture.editor), menu(false, false));

    const std::uint8_t x = 'x';
    execute_action(fixture.editor, ActionCode::type_text, &x, 1);
    EXPECT_EQ(items_of(fixture.editor), menu(true, false));

    fixture.fake.clipboard.unicode = u"text";
    EXPECT_EQ(items_of(fixture.editor), menu(true, true));

    fixture.fake.clipboard.unicode.reset();
    // Private clipboard data enables Paste even with no Unicode text beside it.
    fixture.fake.clipboard.private_data = std::vector<std::uint8_t>{1, 2, 3};
    EXPECT_EQ(items_of(fixture.editor), menu(true, true));
}

}  // namespace
}  // namespace lumaret

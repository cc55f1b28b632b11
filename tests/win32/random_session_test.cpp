// A long run of random key presses through the real windows: typing,
// moving, undo and redo, the clipboard and its ring, the macro, searching and
// the transforms. The program must neither crash nor hang, the document must
// still save byte for byte, and shutdown must give back every block it took.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "app/executor.h"
#include "platform/win32/wide.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

struct Press {
    WORD key;
    std::vector<WORD> held;
};

// Every key of the session; the commands that open a dialog, a file or the
// find window are left out, as they wait for the user.
std::vector<Press> session_keys() {
    std::vector<Press> keys;
    for (WORD key : {WORD{'A'}, WORD{'B'}, WORD{'X'}, WORD{'1'}, WORD{'9'}, WORD{VK_SPACE}}) keys.push_back({key, {}});
    const WORD moves[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
    for (WORD key : moves) {
        keys.push_back({key, {}});
        keys.push_back({key, {VK_SHIFT}});
        keys.push_back({key, {VK_CONTROL}});
    }
    const Press others[] = {
        {VK_TAB, {}},
        {VK_TAB, {VK_SHIFT}},
        {VK_RETURN, {}},
        {VK_RETURN, {VK_CONTROL}},
        {VK_RETURN, {VK_CONTROL, VK_SHIFT}},
        {VK_BACK, {}},
        {VK_BACK, {VK_CONTROL}},
        {VK_DELETE, {}},
        {VK_DELETE, {VK_SHIFT}},
        {VK_INSERT, {}},
        {VK_INSERT, {VK_SHIFT}},
        {VK_INSERT, {VK_CONTROL}},
        {VK_INSERT, {VK_CONTROL, VK_SHIFT}},
        {'A', {VK_CONTROL}},
        {'C', {VK_CONTROL}},
        {'X', {VK_CONTROL}},
        {'V', {VK_CONTROL}},
        {'Z', {VK_CONTROL}},
        {'Z', {VK_CONTROL}},
        {'Y', {VK_CONTROL}},
        {'Y', {VK_CONTROL}},
        {'I', {VK_CONTROL}},
        {'I', {VK_CONTROL, VK_SHIFT}},
        {'U', {VK_CONTROL}},
        {'U', {VK_CONTROL, VK_SHIFT}},
        {VK_F3, {}},
        {VK_F3, {VK_SHIFT}},
        {VK_F5, {}},
        {'R', {VK_CONTROL, VK_SHIFT}},
        {'P', {VK_CONTROL, VK_SHIFT}},
    };
    keys.insert(keys.end(), std::begin(others), std::end(others));
    return keys;
}

std::string file_bytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RandomSession, SurvivesRandomKeysSavesExactlyAndFreesEverything) {
    TempFolder folder;
    const std::wstring path = folder.path(L"session.txt");
    ASSERT_TRUE(copy_file(corpus_path("generated\\art.nfo"), path));
    RunningApp running(L"lumaret.exe \"" + path + L"\"");
    ASSERT_TRUE(running.started());
    Editor& editor = running.app().editor();
    execute_action(editor, ActionCode::set_find_text, reinterpret_cast<const std::uint8_t*>("a"), 1);

    const std::vector<Press> keys = session_keys();
    std::mt19937 random(20261215);  // fixed, so a failure replays
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::vector<std::size_t> pressed;
    const std::vector<SeenBox> boxes = answering_message_boxes(IDOK, [&] {
        for (int i = 0; i < 600; ++i) {
            pressed.push_back(pick(random));
            const Press& press = keys[pressed.back()];
            SetForegroundWindow(running.windows().main_window);
            SetFocus(running.windows().edit_window);
            send_key(running.windows(), press.key, press.held);
            ASSERT_TRUE(IsWindow(running.windows().main_window)) << "after press " << i;
        }
        if (editor.flags.macro_recording) send_key(running.windows(), 'R', {VK_CONTROL, VK_SHIFT});
        SetFocus(running.windows().edit_window);
        send_key(running.windows(), 'S', {VK_CONTROL});
    });
    for (const SeenBox& box : boxes) EXPECT_EQ(box.caption, L"Lumaret") << box.text;
    EXPECT_FALSE(editor.document.history().undo_list.empty() && editor.document.history().redo_list.empty())
        << "the keys reached the editor";
    EXPECT_FALSE(editor.document.modified());
    EXPECT_EQ(file_bytes(path), document_bytes(editor));

    running.app().shutdown();
    EXPECT_EQ(running.app().heap().live_blocks(), 0);
}

}  // namespace
}  // namespace lumaret::win32

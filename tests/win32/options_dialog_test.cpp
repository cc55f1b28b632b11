// The Options dialog opened from its command and operated with real key
// presses and clicks, against the real (Wine) registry and settings file.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/win32/options_dialog.h"
#include "dialog_script.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_classes_registry.h"
#include "registry_restorer.h"
#include "settings/shell_integration.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// The classes keys handed to the fixture's `RegistryRestorer`. They cover the three extensions,
// the `Lumaret.*` ids the associations point to, and the context menu entry, so a test that
// touches another key has to add it here.
const std::vector<std::wstring> shell_keys = {
    L".txt", L".ini", L".nfo", L"Lumaret.txt", L"Lumaret.ini", L"Lumaret.nfo", L"*\\shell\\Lumaret"};

// The path of the test program itself, since a null module names the executable that started the
// process. The buffer starts empty, so a failed call gives an empty path; a path of `MAX_PATH`
// characters or more would be cut.
WideString executable_path() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return from_wide(path);
}

// Two lookups are needed because `GetDlgItem` finds direct children only, and the controls are
// children of their page, not of the dialog. The result is null while the page does not exist yet.
HWND page_control(HWND dialog, int page_id, int id) { return GetDlgItem(GetDlgItem(dialog, page_id), id); }

bool apply_enabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, options_id::apply)); }

// Reads boxes of the General page only. A missing control answers 0, which equals `BST_UNCHECKED`,
// so a wrong id looks like an unticked box and not like an error.
bool checked(HWND dialog, int id) {
    return SendMessageW(page_control(dialog, options_id::general_page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A control's rectangle in its parent's client area.
RECT placed(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A `RECT` is laid out as two points, hence the count of 2; the null source window stands for
    // screen coordinates, which is what `GetWindowRect` delivers.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool file_exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string read_text(const std::wstring& path) {
    // Binary mode keeps the "\r\n" line ends that the tests search for. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts paints of the edit window that cover all of it.
int full_paints = 0;
// The edit window's real procedure, saved by `count_full_paints`; `counting_procedure` must not
// run before it is set, as it passes each message on to it.
WNDPROC edit_procedure = nullptr;
LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        RECT update;
        RECT client;
        // The update rectangle has to be read before the message is passed on, because painting
        // validates the region and leaves it empty. FALSE keeps this query from erasing the
        // background.
        GetUpdateRect(window, &update, FALSE);
        GetClientRect(window, &client);
        // A paint of just a part, such as one line, has a smaller rectangle and is not counted.
        if (EqualRect(&update, &client)) ++full_paints;
    }
    return CallWindowProcW(edit_procedure, window, message, wparam, lparam);
}

// A visible top-level dialog of this thread with the caption, or null.
HWND dialog_titled(const wchar_t* caption) {
    struct Search {
        const wchar_t* caption;
        HWND found = nullptr;
    } search{caption};
    // The callback has to be a lambda without captures, so the search travels through the LPARAM.
    // The enumeration ends before this call returns, so a pointer to a local is enough.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (IsWindowVisible(window) && window_text(window) == s.caption) {
                s.found = window;
                // FALSE stops the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs the program in the test's own process with a small file open, and drives its Options dialog
// through a list of steps. A test records what it sees inside the steps and mostly checks it after
// the dialog has closed, along with the registry, the settings file and the editor's state.
class OptionsDialogTest : public ::testing::Test {
protected:
    // `write_file` runs while the members are still being built, and it uses `folder`, which is
    // why `folder` is declared before `running`. The body then removes the associations and the
    // menu entry, so each test starts with the boxes unticked whatever the registry held.
    // `registry` is already built by then.
    OptionsDialogTest() : running(L"lumaret.exe \"" + write_file() + L"\"") {
        for (const wchar_t* extension : {L".txt", L".ini", L".nfo"}) shell.unassociate_extension(from_wide(extension));
        shell.unregister_context_menu();
        // Key presses go to the foreground window, so the program has to be in front before a test
        // types.
        SetForegroundWindow(main());
        pump_messages();
    }

    // The text is made for the tests that use it: one leading tab makes the first line's width
    // depend on the tab size, and the 'A' at the start of the second line gives a glyph at column
    // 0.
    std::wstring write_file() {
        const std::wstring path = folder.path(L"options.txt");
        std::ofstream out(path.c_str(), std::ios::binary);
        out << "\tAB\r\nA";
        return path;
    }

    HWND main() const { return running.windows().main_window; }
    Editor& editor() { return running.app().editor(); }
    bool settings_saved() const { return file_exists(running.settings_file()); }

    // Opens the dialog by its command and hands the steps to `run_dialog`, in order. A step that
    // presses keys leaves the check of their effect to a later step.
    bool run_options(std::vector<std::function<void(HWND)>> steps) {
        return run_dialog(
            main(), [this] { SendMessageW(main(), WM_COMMAND, command::options, 0); }, std::move(steps));
    }

    // The dialog opens with the focus on the first box of the General page,
    // the page being first in the tab order; Shift+Tab goes back to the tree,
    // where each Down selects the next page.
    static std::function<void(HWND)> to_page(int downs) {
        // The count is captured by value because the step runs after `to_page` has returned. It
        // relies on the opening focus, so it belongs first in the list: 1 leads to the Editor
        // page, 2 to the Font page.
        return [downs](HWND) {
            send_keys({VK_TAB}, {VK_SHIFT});
            for (int i = 0; i < downs; ++i) send_keys({VK_DOWN});
        };
    }

    // Call it once per window. A second call would save `counting_procedure` as the procedure to
    // forward to, and it would then call itself without end.
    void count_full_paints() {
        full_paints = 0;
        edit_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(running.windows().edit_window, GWLP_WNDPROC,
                                                                     reinterpret_cast<LONG_PTR>(counting_procedure)));
    }

    // Members are built in this order and destroyed in reverse: the folder outlives the program
    // that has its file open, and `classes` exists before `shell` is built from it.
    TempFolder folder;
    RunningApp running;
    RegistryRestorer registry{shell_keys};
    Win32ClassesRegistry classes;
    ShellIntegration shell{classes, executable_path()};

    bool is_extension_associated(const wchar_t* extension) {
        return shell.is_extension_associated(from_wide(extension));
    }
};

// Walks through the three pages without changing a value, then leaves with Escape. The flags start
// with the value that would fail their check, so a step that never ran cannot pass unnoticed.
TEST_F(OptionsDialogTest, OpensOnTheGeneralPageAndCreatesEachPageWhenFirstShown) {
    std::vector<std::wstring> tree_texts;
    bool editor_page_before = true;
    bool apply_after_switching = true;
    RECT label{};
    RECT edit{};
    std::wstring tab_size_text;
    ASSERT_TRUE(run_options({
        [&](HWND d) {
            EXPECT_EQ(window_text(d), L"Options");
            EXPECT_EQ(client_size(d).width, 420);
            EXPECT_EQ(client_size(d).height, 360);
            EXPECT_EQ(GetFocus(), page_control(d, options_id::general_page, options_id::context_menu));
            EXPECT_FALSE(apply_enabled(d));
            HWND tree = GetDlgItem(d, options_id::tree);
            // Starts at the root and follows the displayed order, so the texts also prove the
            // order of the pages that `to_page` counts on.
            for (HTREEITEM item = TreeView_GetRoot(tree); item != nullptr; item = TreeView_GetNextVisible(tree, item)) {
                wchar_t text[32] = L"";
                TVITEMW data{};
                data.mask = TVIF_TEXT;
                data.hItem = item;
                data.pszText = text;
                data.cchTextMax = 32;
                TreeView_GetItem(tree, &data);
                tree_texts.push_back(text);
            }
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, options_id::general_page)));
            EXPECT_EQ(item_text(GetDlgItem(d, options_id::general_page), options_id::context_menu),
                      L"All file types &context menu");
            // Taken before the first switch, when the Editor page must not exist yet; the next
            // step finds it created and visible.
            editor_page_before = GetDlgItem(d, options_id::editor_page) != nullptr;
            save_screenshot(d, L"options_general");
        },
        to_page(1),
        [&](HWND d) {
            HWND page = GetDlgItem(d, options_id::editor_page);
            EXPECT_TRUE(IsWindowVisible(page));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, options_id::general_page)));
            // The tab control is a child of the dialog and not of the General page, so hiding the
            // page alone would leave it on screen.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, options_id::general_tab)));
            label = placed(GetDlgItem(page, options_id::tab_size_label));
            edit = placed(GetDlgItem(page, options_id::tab_size));
            tab_size_text = item_text(page, options_id::tab_size);
            save_screenshot(d, L"options_editor");
            send_keys({VK_DOWN});
        },
        [&](HWND d) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, options_id::font_page)));
            save_screenshot(d, L"options_font");
            // Both other pages have been created and filled by now; filling their fields must not
            // count as a change.
            apply_after_switching = apply_enabled(d);
            send_keys({VK_ESCAPE});
        },
    }));
    EXPECT_EQ(tree_texts, (std::vector<std::wstring>{L"General", L"Editor", L"Font"}));
    EXPECT_FALSE(editor_page_before);
    EXPECT_FALSE(apply_after_switching);
    EXPECT_EQ(tab_size_text, L"4");
    EXPECT_EQ(label.left, 6);
    EXPECT_EQ(label.top, 9);
    EXPECT_EQ(edit.left, label.right);  // the label is 6 wider than its text, the edit 12 right of the text
    EXPECT_EQ(edit.top, 6);
    EXPECT_EQ(edit.right - edit.left, 75);
    EXPECT_FALSE(settings_saved());
}

TEST_F(OptionsDialogTest, AllThenOkAssociatesForTheUserAndNoneThenOkTakesItBack) {
    bool boxes_checked = false;
    ASSERT_TRUE(run_options({
        [&](HWND) { send_keys({'A'}, {VK_MENU}); },
        [&](HWND d) {
            // The boxes for .txt, .ini and .nfo have consecutive ids. Alt+A ticks these three and
            // leaves the context menu box alone.
            boxes_checked = checked(d, options_id::txt_association) && checked(d, options_id::txt_association + 1) &&
                            checked(d, options_id::txt_association + 2) && !checked(d, options_id::context_menu);
            EXPECT_TRUE(apply_enabled(d));
            click(GetDlgItem(d, IDOK));
        },
    }));
    EXPECT_TRUE(boxes_checked);
    for (const std::wstring extension : {L".txt", L".ini", L".nfo"}) {
        const std::wstring id = L"Lumaret" + extension;
        EXPECT_TRUE(is_extension_associated(extension.c_str())) << extension;
        EXPECT_EQ(read_string_value(Classes::user, extension), id);
        // The id is the name of a value whose data is empty, so an empty string, not the id, is
        // the expected reading.
        EXPECT_EQ(read_string_value(Classes::user, extension + L"\\OpenWithProgids", id.c_str()), L"");
        EXPECT_TRUE(key_exists(Classes::user, id + L"\\shell\\open\\command"));
        EXPECT_FALSE(key_exists(Classes::machine, id));
        // The machine's part may hold an association of its own, so this only checks that it is
        // not Lumaret's.
        EXPECT_NE(read_string_value(Classes::machine, extension), id);
        EXPECT_FALSE(key_exists(Classes::machine, extension + L"\\OpenWithProgids"));
    }
    EXPECT_EQ(read_string_value(Classes::user, L"Lumaret.ini"), L"Configuration Settings");
    EXPECT_FALSE(shell.is_context_menu_registered());
    EXPECT_FALSE(key_exists(Classes::user, L"*\\shell\\Lumaret"));
    EXPECT_TRUE(settings_saved());

    bool boxes_unchecked = false;
    ASSERT_TRUE(run_options({
        [&](HWND) { send_keys({'N'}, {VK_MENU}); },
        [&](HWND d) {
            boxes_unchecked = !checked(d, options_id::txt_association) &&
                              !checked(d, options_id::txt_association + 1) &&
                              !checked(d, options_id::txt_association + 2);
            click(GetDlgItem(d, IDOK));
        },
    }));
    EXPECT_TRUE(boxes_unchecked);
    for (const std::wstring extension : {L".txt", L".ini", L".nfo"}) {
        const std::wstring id = L"Lumaret" + extension;
        EXPECT_FALSE(is_extension_associated(extension.c_str())) << extension;
        // What stood there before may be back, so the check is that the id is gone, not that the
        // value is empty.
        EXPECT_NE(read_string_value(Classes::user, extension), id);
        EXPECT_FALSE(read_value(Classes::user, extension, L"Lumaret.Backup"));
        EXPECT_FALSE(read_value(Classes::user, extension + L"\\OpenWithProgids", id.c_str()));
        EXPECT_FALSE(key_exists(Classes::user, id));
    }
}

TEST_F(OptionsDialogTest, ABoxAppliedTwiceComparesWithWhatItAppliedFirst) {
    // Gives .txt a machine-wide type, so that the merged view has something to fall back on once
    // the user's association is removed.
    write_value(Classes::machine, L".txt", nullptr, REG_SZ, L"txtfile");
    bool associated_between = false;
    bool apply_after_first = true;
    ASSERT_TRUE(run_options({
        [&](HWND) { send_keys({'T'}, {VK_MENU}); },
        [&](HWND d) { click(GetDlgItem(d, options_id::apply)); },
        [&](HWND d) {
            // The first Apply has associated .txt, and the ticked box is now the state to compare
            // with. Were it still compared with the unticked box of the opening, the second Alt+T
            // would look like no change and the association would stay.
            associated_between = is_extension_associated(L".txt");
            apply_after_first = apply_enabled(d);
            send_keys({'T'}, {VK_MENU});
        },
        [&](HWND d) { click(GetDlgItem(d, options_id::apply)); },
        [&](HWND) { send_keys({VK_ESCAPE}); },
    }));
    EXPECT_TRUE(associated_between);
    EXPECT_FALSE(apply_after_first);
    EXPECT_FALSE(is_extension_associated(L".txt"));
    EXPECT_FALSE(key_exists(Classes::user, L"Lumaret.txt"));
    EXPECT_NE(read_string_value(Classes::user, L".txt"), L"Lumaret.txt");
    EXPECT_EQ(Win32ClassesRegistry().read_string(ClassesRoot::merged, u".txt", u""), u"txtfile");
    EXPECT_FALSE(read_value(Classes::user, L".txt", L"Lumaret.Backup"));
}

TEST_F(OptionsDialogTest, TheTabSizeIsClampedWhenApplied) {
    const std::pair<std::string, std::int32_t> cases[] = {{"0", 1}, {"300", 256}, {"8", 8}};
    // The widest line holds one tab at column 0, which takes the full tab size. Subtracting the
    // current size leaves the part that does not depend on it, so after typing 300 the extent must
    // be that part plus 256.
    const std::int32_t extent_of_text = editor().document.column_extent() - editor().settings.tab_size;
    for (const auto& [typed, tab_size] : cases) {
        // The dialog is opened anew for each case in the same program, so each starts from the
        // size the last one applied. Alt+T reaches the tab size here because the Editor page is
        // shown; on the General page the same keys toggle the .txt box.
        ASSERT_TRUE(run_options({
            to_page(1),
            [&](HWND) { send_keys({'T'}, {VK_MENU}); },
            [&](HWND) { press_digits(typed); },
            [&](HWND d) { click(GetDlgItem(d, IDOK)); },
        }));
        EXPECT_EQ(editor().settings.tab_size, tab_size) << typed;
        EXPECT_EQ(editor().document.column_extent(), extent_of_text + tab_size) << typed;
        // The line end is part of the search, so that "tab_size=1" does not also match a longer
        // number such as 16.
        EXPECT_NE(read_text(running.settings_file()).find("tab_size=" + std::to_string(tab_size) + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(OptionsDialogTest, OnlyACodePageChangeIsSavedWithoutRepainting) {
    count_full_paints();
    int paints_after_apply = -1;
    ASSERT_TRUE(run_options({
        to_page(2),
        [&](HWND) { send_keys({'C'}, {VK_MENU}); },
        [&](HWND) { press_digits("1252"); },
        [&](HWND d) {
            // Reset right before the click, so that paints caused by opening the dialog or
            // switching pages are left out.
            full_paints = 0;
            click(GetDlgItem(d, options_id::apply));
        },
        [&](HWND) {
            // Read before Escape, since closing the dialog may uncover the editor and make it
            // paint. The starting value of -1 fails the check if this step never runs.
            paints_after_apply = full_paints;
            send_keys({VK_ESCAPE});
        },
    }));
    EXPECT_EQ(paints_after_apply, 0);
    EXPECT_EQ(editor().settings.font_cp, 1252);
    EXPECT_NE(read_text(running.settings_file()).find("font_cp=1252\r\n"), std::string::npos);
}

TEST_F(OptionsDialogTest, AFontBitmapChosenThroughItsBrowserIsLoadedAndDrawn) {
    const std::wstring font = folder.path(L"block font.bmp");
    write_block_font(font);
    count_full_paints();
    std::wstring browser_caption;
    std::wstring shown_path;
    bool apply_after_choosing = false;
    int paints_after_apply = 0;
    ASSERT_TRUE(run_options({
        to_page(2),
        [&](HWND d) { click(page_control(d, options_id::font_page, options_id::browse_font_bitmap)); },
        [&](HWND) {
            // The browser is a second dialog opened from the first, so it is looked up by its
            // caption and the handle given to the step is ignored. If it is not found, the caption
            // stays empty and the check after the run fails.
            HWND browser = dialog_titled(L"Open Font Bitmap");
            browser_caption = browser != nullptr ? window_text(browser) : L"";
            type_text(font);
        },
        [&](HWND) { send_keys({VK_RETURN}); },
        [&](HWND d) {
            shown_path = item_text(GetDlgItem(d, options_id::font_page), options_id::font_bitmap);
            apply_after_choosing = apply_enabled(d);
            full_paints = 0;
            click(GetDlgItem(d, options_id::apply));
        },
        [&](HWND) {
            paints_after_apply = full_paints;
            send_keys({VK_ESCAPE});
        },
    }));
    EXPECT_EQ(browser_caption, L"Open Font Bitmap");
    EXPECT_EQ(shown_path, font);
    EXPECT_TRUE(apply_after_choosing);
    // The counterpart of the code page test: a new font changes what is drawn, so here at least
    // one paint must cover the whole window.
    EXPECT_GE(paints_after_apply, 1);
    EXPECT_EQ(editor().settings.font_bitmap_filename, from_wide(font.c_str()));
    EXPECT_EQ(editor().font.cell_width, 16);
    EXPECT_EQ(editor().font.cell_height, 32);

    const Pixels pixels = capture_client(running.windows().edit_window);
    const std::uint32_t grey = 0xC0C0C0, navy = 0x000080;
    // "\tAB": the tab's 4 cells, then the solid 'A' and the blank 'B'.
    EXPECT_EQ(pixels.at(2 + 4 * 16, 0), grey);
    // Text starts 2 pixels in and a cell is 16 wide, so the 'A' in cell 4 spans x = 66 to 81. This
    // is its last column and lowest row; x = 82 already belongs to the blank 'B' and shows the
    // background.
    EXPECT_EQ(pixels.at(2 + 5 * 16 - 1, 31), grey);
    EXPECT_EQ(pixels.at(2 + 5 * 16, 31), navy);
    EXPECT_EQ(pixels.at(2 + 0, 32 + 31), grey);  // the 'A' of the second line
}

TEST_F(OptionsDialogTest, TheColourChooserSetsTheButtonOrLeavesEverythingWhenCancelled) {
    bool apply_after_cancel = true;
    COLORREF colour_after_cancel = 0;
    COLORREF chosen = 0;
    std::uint32_t swatch_centre = 0;
    ASSERT_TRUE(run_options({
        to_page(2),
        [&](HWND d) { click(page_control(d, options_id::font_page, options_id::foreground)); },
        [&](HWND) { send_keys({VK_ESCAPE}); },
        [&](HWND d) {
            apply_after_cancel = apply_enabled(d);
            // The button keeps its colour in its user data. Cancelling must leave the 192, 192,
            // 192 it had; the variable starts at 0 so that a skipped step shows.
            colour_after_cancel = static_cast<COLORREF>(
                GetWindowLongPtrW(page_control(d, options_id::font_page, options_id::foreground), GWLP_USERDATA));
            click(page_control(d, options_id::font_page, options_id::foreground));
        },
        [&](HWND) { send_keys({'R'}, {VK_MENU}); },
        [&](HWND) { press_digits("10"); },
        [&](HWND) { send_keys({VK_TAB}); },  // Tab selects the next field's text
        [&](HWND) { press_digits("200"); },
        [&](HWND) { send_keys({VK_TAB}); },
        [&](HWND) { press_digits("30"); },
        [&](HWND) { send_keys({VK_RETURN}); },
        [&](HWND d) {
            HWND button = page_control(d, options_id::font_page, options_id::foreground);
            chosen = static_cast<COLORREF>(GetWindowLongPtrW(button, GWLP_USERDATA));
            const Pixels pixels = capture_client(button);
            // The centre is read because the button's edges may be drawn in other colours.
            swatch_centre = pixels.at(pixels.width / 2, pixels.height / 2);
            EXPECT_TRUE(apply_enabled(d));
            click(GetDlgItem(d, IDOK));
        },
    }));
    EXPECT_FALSE(apply_after_cancel);
    EXPECT_EQ(colour_after_cancel, RGB(192, 192, 192));
    EXPECT_EQ(chosen, RGB(10, 200, 30));
    // The captured pixel has red in the high byte, the reverse of a COLORREF: 10, 200, 30 are 0A,
    // C8, 1E and give 0x0AC81E, while `RGB(10, 200, 30)` is 0x1EC80A.
    EXPECT_EQ(swatch_centre, 0x0AC81Eu);
    EXPECT_EQ(editor().settings.foreground, (SettingsColour{10, 200, 30}));
}

TEST_F(OptionsDialogTest, ApplyStaysEnabledAcrossPagesAndCancelKeepsWhatWasApplied) {
    bool enabled_on_font_page = false;
    ASSERT_TRUE(run_options({
        to_page(1),
        [&](HWND) { send_keys({'T'}, {VK_MENU}); },
        [&](HWND) { press_digits("6"); },
        [&](HWND d) {
            // The focus is still in the tab size field after typing, where Down would not select
            // another page.
            SetFocus(GetDlgItem(d, options_id::tree));
            send_keys({VK_DOWN});
        },
        [&](HWND d) {
            enabled_on_font_page = apply_enabled(d) && IsWindowVisible(GetDlgItem(d, options_id::font_page));
            // Apply is pressed while the Font page is shown, yet it has to take the size typed on
            // the hidden Editor page. The Escape that follows must not undo it.
            click(GetDlgItem(d, options_id::apply));
        },
        [&](HWND) { send_keys({VK_ESCAPE}); },
    }));
    EXPECT_TRUE(enabled_on_font_page);
    EXPECT_EQ(editor().settings.tab_size, 6);
    EXPECT_TRUE(settings_saved());
}

TEST_F(OptionsDialogTest, OkWithNothingTouchedSavesNothing) {
    // Going down to the Font page creates the other two pages, so this also shows that pages
    // merely visited give OK nothing to save. Return stands for the OK button.
    ASSERT_TRUE(run_options({to_page(2), [&](HWND) { send_keys({VK_RETURN}); }}));
    EXPECT_FALSE(settings_saved());
    // The second way out is the title bar's close command, posted so that the step returns before
    // the dialog handles it.
    ASSERT_TRUE(run_options({[&](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }}));
    EXPECT_FALSE(settings_saved());
}

}  // namespace
}  // namespace lumaret::win32

// Lumaret at the display's DPI: scripts/test runs these at 96, 144 and 192
// DPI. Every text lies inside its control, no two controls overlap, the
// status bar holds its longest texts, glyphs are whole blocks of one colour
// and a DPI change moves the window and rebuilds the cells. Pictures of each
// window are left beside the test program, named after the DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/executor.h"
#include "common/dpi_scale.h"
#include "dialog_script.h"
#include "win32_test_support.h"
#include "view/editor_positions.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Starts the program on a small temporary file and measures its real windows against the DPI read
// once from the screen. The fixture owns the file and the running program, drives dialogs through
// lists of steps, and lets each layout check add its findings to one shared list of strings, so a
// single run can report faults from several dialogs. The layout check walks the visible children
// of a window and calls itself for nested dialog pages. The other tests read the status bar, the
// captured pixels and the font metrics directly, then send a click or a DPI message and look at
// the resulting state.
int display_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// Cuts each wide character to one char, so only ASCII text comes through unchanged. It is used for
// messages, not for comparing.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The control's rectangle in its parent's client coordinates.
RECT placed(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen to
    // parent coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> visible_children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // Hidden controls are left out, as they may share a place with visible ones without anyone
        // seeing an overlap.
        if (IsWindowVisible(child)) children.push_back(child);
    }
    return children;
}

// What a label or button needs besides its text: the box of a check box or
// radio button, the edges of a push button.
int text_margin(HWND control, int dpi) {
    if (class_of(control) != L"Button") return 0;
    // The button type is a number in the low bits of the style, not a set of flags, so it is
    // masked out and compared whole.
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return scale_to_dpi(16, dpi);
        default: return scale_to_dpi(8, dpi);
    }
}

bool holds_plain_text(HWND control) {
    const std::wstring name = class_of(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (name == L"Static") {
        const LONG type = style & SS_TYPEMASK;
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ||
               type == SS_SIMPLE;
    }
    if (name == L"Button") {
        const LONG type = style & BS_TYPEMASK;
        // BS_BITMAP and BS_ICON lie outside the type mask and need a test of their own. Such
        // buttons show a picture, so their text has no size to check.
        return type != BS_GROUPBOX && type != BS_OWNERDRAW && (style & (BS_BITMAP | BS_ICON)) == 0;
    }
    return false;
}

// Group boxes and tab controls are drawn around the controls they hold.
bool frames_others(HWND control) {
    const std::wstring name = class_of(control);
    return name == WC_TABCONTROLW ||
           (name == L"Button" && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
}

// Texts that do not fit their controls, and controls that overlap a sibling,
// in `parent` and in the pages it holds.
void find_layout_faults(HWND parent, const std::string& where, int dpi, std::vector<std::string>& faults) {
    const std::vector<HWND> children = visible_children(parent);
    for (HWND control : children) {
        const std::string name = where + "/" + std::to_string(GetDlgCtrlID(control));
        std::wstring text = window_text(control);
        // The ampersand marks an access key and takes no room on screen. It goes before measuring,
        // because DT_NOPREFIX below would count it as a character.
        std::erase(text, L'&');
        const RECT area = placed(control);
        if (holds_plain_text(control) && !text.empty()) {
            HDC dc = GetDC(control);
            // A fresh DC does not have the control's font selected, so measuring without this
            // would give the wrong size. WM_GETFONT returns null for a control that was never
            // given a font.
            auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
            HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
            const int room = area.right - area.left - text_margin(control, dpi);
            // The right edge goes in as the width to wrap at. DT_CALCRECT then writes back the
            // size the text takes: wrapped text grows downwards, and a single line, or a word
            // wider than the room, moves the right edge.
            RECT needed{0, 0, room, 0};
            // SS_LEFT, SS_CENTER and SS_RIGHT are 0, 1 and 2 and are the label types that break
            // lines. SS_SIMPLE and SS_LEFTNOWORDWRAP have higher values and stay on one line.
            const bool wraps =
                class_of(control) == L"Static" && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) <= SS_RIGHT;
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                      DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
            SelectObject(dc, previous);
            ReleaseDC(control, dc);
            if (needed.right > room || needed.bottom > area.bottom - area.top) {
                std::ostringstream fault;
                fault << name << " \"" << narrow(text) << "\" needs " << needed.right << " x " << needed.bottom
                      << " and has " << room << " x " << area.bottom - area.top;
                faults.push_back(fault.str());
            }
        }
        for (HWND other : children) {
            // Comparing the handles takes each pair once and keeps a control from being compared
            // with itself.
            if (other <= control || frames_others(control) || frames_others(other)) continue;
            RECT overlap;
            const RECT other_area = placed(other);
            // Controls that only touch pass: spans 0 to 50 and 50 to 90 have an empty
            // intersection, for which IntersectRect returns zero.
            if (IntersectRect(&overlap, &area, &other_area)) {
                faults.push_back(name + " overlaps " + where + "/" + std::to_string(GetDlgCtrlID(other)));
            }
        }
        // #32770 is the system's class for dialogs, which a page inside a dialog also has. Passing
        // the name on makes a fault read as a path of control IDs from the outermost window.
        if (class_of(control) == L"#32770") find_layout_faults(control, name, dpi, faults);
    }
}

class DisplayScale : public ::testing::Test {
protected:
    explicit DisplayScale(const std::string& text = "AAAA scaled\r\nsecond line")
        : running(L"lumaret.exe \"" + write_file(text) + L"\"") {
        // Coordinates start at 0, so a screen 1024 wide has its last column at 1023. In that
        // corner the pointer is unlikely to highlight a control in the pictures.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        SetForegroundWindow(main());
        SetFocus(windows().edit_window);
        pump_messages();
    }

    std::wstring write_file(const std::string& text) {
        const std::wstring path = folder.path(L"scale.txt");
        // Binary mode keeps the line ends as given; text mode would write each \n as \r\n. The
        // temporary stream is closed at the end of this statement, so the file is complete before
        // its path is used.
        std::ofstream(path.c_str(), std::ios::binary) << text;
        return path;
    }

    HWND main() const { return running.windows().main_window; }
    Editor& editor() { return running.app().editor(); }
    const ShellWindows& windows() const { return running.windows(); }
    std::wstring picture(const std::wstring& name) const { return L"dpi" + std::to_wstring(dpi) + L"_" + name; }

    // Checks the dialog and leaves a picture of it.
    std::function<void(HWND)> check(const std::string& name) {
        // The name is captured by value because the step runs later, when the argument of check is
        // gone.
        return [this, name](HWND d) {
            find_layout_faults(d, name, dpi, faults);
            save_screenshot(d, picture(widen(name)));
        };
    }
    std::function<void()> menu(std::uint16_t command) {
        // SendMessageW returns only after the command is handled, which for a modal dialog means
        // after it closes. The steps that work the dialog therefore have to be handed over
        // together with this function.
        return [this, command] { SendMessageW(main(), WM_COMMAND, command, 0); };
    }
    static void escape(HWND) { send_keys({VK_ESCAPE}); }

    const int dpi = display_dpi();
    std::vector<std::string> faults;
    // Members are built in the order declared. The folder must stand before the running program,
    // whose initialiser writes the file into it, and it is destroyed after the program.
    TempFolder folder;
    RunningApp running;
};

TEST_F(DisplayScale, EveryTextFitsItsControlAndNoControlsOverlap) {
    ASSERT_TRUE(run_dialog(main(), menu(command::go_to_line), {check("goto_line"), escape}));
    for (const auto& [command, name] :
         {std::pair{command::edit_hex, "edit_hex"}, std::pair{command::edit_utf8, "edit_utf8"},
          std::pair{command::edit_utf16, "edit_utf16"}}) {
        ASSERT_TRUE(run_dialog(main(), menu(command), {check(name), escape})) << name;
    }
    ASSERT_TRUE(run_dialog(main(), menu(command::about), {check("about"), escape}));
    // The Options dialog opens on its first box; Shift+Tab goes to the tree of
    // pages, where Down shows the next one.
    ASSERT_TRUE(
        run_dialog(main(), menu(command::options),
                   {check("options_general"),
                    [](HWND) {
                        send_keys({VK_TAB}, {VK_SHIFT});
                        send_keys({VK_DOWN});
                    },
                    check("options_editor"), [](HWND) { send_keys({VK_DOWN}); }, check("options_font"), escape}));
    for (const auto& [command, name] : {std::pair{command::find, "find"}, std::pair{command::replace, "replace"}}) {
        // These commands are sent directly and the window is still there afterwards, so no Escape
        // step follows. The handle is read again after each command.
        SendMessageW(main(), WM_COMMAND, command, 0);
        pump_messages(30, &windows());
        ASSERT_NE(windows().find_window, nullptr);
        find_layout_faults(windows().find_window, name, dpi, faults);
        save_screenshot(windows().find_window, picture(widen(name)));
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& fault : faults) all += fault + "\n";
        return all;
    }();
}

class DisplayScaleOfALongFile : public DisplayScale {
protected:
    DisplayScaleOfALongFile() : DisplayScale(std::string(1234567, '\n')) {}
};

TEST_F(DisplayScaleOfALongFile, TheStatusBarHoldsASevenDigitLineAndOverwrite) {
    const std::int32_t line = 1234567 - 1;  // the action takes a line index
    std::uint8_t payload[4];
    // The action takes its argument as raw bytes in the machine's order: 1234566 is 0x12D686 and
    // goes in as 86 D6 12 00.
    std::memcpy(payload, &line, 4);
    execute_action(editor(), ActionCode::go_to_line, payload, 4);
    press_key(windows(), VK_INSERT);
    HWND bar = windows().status_bar;
    HDC dc = GetDC(bar);
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(bar, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    std::vector<std::wstring> texts;
    // Part 0 is not measured; parts 1 to 5 are.
    for (int part = 1; part < 6; ++part) {
        const std::wstring text = status_text(bar, part);
        texts.push_back(text);
        RECT area{};
        SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&area));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        EXPECT_LE(extent.cx + scale_to_dpi(4, dpi), area.right - area.left) << narrow(text);
    }
    SelectObject(dc, previous);
    ReleaseDC(bar, dc);
    // The text may stand in any measured part, so the test does not depend on their order.
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Ln 1234567"), texts.end()) << narrow(texts[0]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"OVR"), texts.end()) << narrow(texts.back());
    save_screenshot(main(), picture(L"status_bar"));
}

TEST_F(DisplayScale, GlyphsAreWholeBlocksAndAClickGoesToTheNearerCellEdge) {
    const int s = glyph_scale(dpi);
    const FontMetrics& font = editor().font;
    EXPECT_EQ(font.cell_width, 8 * s);
    EXPECT_EQ(font.cell_height, 16 * s);
    const Pixels pixels = capture_client(windows().edit_window);
    const FontBits bits = built_in_font();
    // The first line starts with "AAAA": every bitmap pixel of those glyphs is
    // an s x s block of the ink or the paper colour. The caret bar lies over
    // the first one.
    std::uint32_t ink_colour = 0;
    std::uint32_t paper_colour = 0;
    bool ink_seen = false;
    bool paper_seen = false;
    for (int glyph = 1; glyph < 4; ++glyph) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int left = font.text_area_left + glyph * font.cell_width + x * s;
                const std::uint32_t colour = pixels.at(left, y * s);
                const bool is_ink = bits.glyph_ink('A', x, y);
                std::uint32_t& expected = is_ink ? ink_colour : paper_colour;
                bool& seen = is_ink ? ink_seen : paper_seen;
                // The first pixel of each kind sets the colour that all later ones must match, so
                // no colour is written into the test. With s = 2, column 3 of glyph 1 starts 16 +
                // 6 = 22 pixels into the text and covers 22 and 23.
                if (!seen) {
                    expected = colour;
                    seen = true;
                }
                for (int dy = 0; dy < s; ++dy) {
                    for (int dx = 0; dx < s; ++dx) {
                        ASSERT_EQ(pixels.at(left + dx, y * s + dy), expected)
                            << "glyph " << glyph << " pixel " << x << "," << y << " block " << dx << "," << dy;
                    }
                }
            }
        }
    }
    // Without this, glyphs drawn in the paper colour would pass the loop above.
    EXPECT_NE(ink_colour, paper_colour);

    // The middle of the right half of the third cell is nearer its right edge.
    const int x = font.text_area_left + 2 * font.cell_width + font.cell_width * 3 / 4;
    const int y = font.cell_height / 2;
    POINT at{x, y};
    ClientToScreen(windows().edit_window, &at);
    SetCursorPos(at.x, at.y);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // The button events carry no position and act where the pointer is, so the pointer has to be
    // moved first. They arrive through the message queue, which is why messages are pumped before
    // the caret is read.
    SendInput(2, input, sizeof input[0]);
    pump_messages(50, &windows());
    EXPECT_EQ(editor().selection.caret.line, 0);
    // With cells 8 wide the click is 16 + 6 = 22 pixels into the text, 2 from the edge at 24 and 6
    // from the one at 16, so the caret goes to column 3.
    EXPECT_EQ(caret_column(editor()), 3);
    save_screenshot(main(), picture(L"main"));
}

TEST_F(DisplayScale, ADpiChangeMovesTheWindowToTheSuggestedPlaceAndRebuildsTheCells) {
    // Picks a value that differs from the current one: 192 becomes 96, anything else becomes 192.
    const int new_dpi = dpi == 192 ? 96 : 192;
    RECT suggested{40, 30, 40 + 700, 30 + 500};
    // The two words of wParam hold the horizontal and vertical DPI. The rectangle is a local
    // variable, which is enough because SendMessageW returns only after the message is handled.
    SendMessageW(main(), WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi), reinterpret_cast<LPARAM>(&suggested));
    pump_messages(30, &windows());
    RECT now{};
    GetWindowRect(main(), &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    EXPECT_EQ(editor().font.cell_width, 8 * glyph_scale(new_dpi));
    EXPECT_EQ(editor().font.cell_height, 16 * glyph_scale(new_dpi));
}

}  // namespace
}  // namespace lumaret::win32

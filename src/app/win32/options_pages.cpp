#include "app/win32/options_pages.h"

#include <commctrl.h>
#include <commdlg.h>
#include <uxtheme.h>

#include <algorithm>
#include <string>

#include "app/editor.h"
#include "app/win32/options_dialog.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "settings/options_apply.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// Shared by the four colour buttons and kept for the life of the process.
COLORREF custom_colors[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};

// The swatch leaves a margin of 4 on each side of its button at 96 DPI: 75 - 67 = 8 across and 23
// - 15 = 8 down.
constexpr int swatch_width = 67;
constexpr int swatch_height = 15;

// Takes the Options dialog itself, not a page, and only once its state is attached, since the
// pointer is not tested. Code that holds a page passes GetParent(page).
OptionsDialog& options_of(HWND dialog) { return *state_of<OptionsDialog>(dialog); }

// A page's figures are given for 96 DPI; measured text widths are already
// pixels of the display.
DpiScale page_scale(HWND page) { return dialog_scale(options_of(GetParent(page)).host, page); }

HWND create_page_control(HWND parent, const wchar_t* window_class, int id, DWORD style, DWORD ex_style,
                         const wchar_t* text, Bounds bounds) {
    return create_control(options_of(GetParent(parent)).host, parent, window_class, text, style, ex_style, id, bounds);
}

// The factories take x and width in pixels of the display and y as a figure
// for 96 DPI; the control's top and bottom edges are scaled to the page's
// DPI, so that rows that meet at 96 DPI still meet.
Bounds row_bounds(HWND page, int x, int y, int width, int height) {
    // For example, the font page's note at 128 with a height of 15 ends at scale(143), exactly
    // where the line at 143 begins, however the scaling rounds.
    const DpiScale scale = page_scale(page);
    return {x, scale(y), width, scale(y + height) - scale(y)};
}

HWND create_check_box(HWND parent, int id, DWORD style, const wchar_t* text, int x, int y, int width,
                      LONG_PTR recorded_state) {
    HWND box = create_page_control(parent, L"BUTTON", id, BS_AUTOCHECKBOX | WS_TABSTOP | style, 0, text,
                                   row_bounds(parent, x, y, width, 15));
    // The recorded state stays in the user data while the user toggles the box, so that applying
    // can tell a changed box from one that still matches the registry.
    SetWindowLongPtrW(box, GWLP_USERDATA, recorded_state);
    if (recorded_state != 0) SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    return box;
}

HWND create_push_button(HWND parent, int id, DWORD style, const wchar_t* text, int x, int y, int width) {
    return create_page_control(parent, L"BUTTON", id, WS_TABSTOP | style, 0, text, row_bounds(parent, x, y, width, 23));
}

// A static control passes its mnemonic on to the next control in order, so a label has to be
// created directly before the control it names.
HWND create_label(HWND parent, int id, DWORD style, const wchar_t* text, int x, int y, int width) {
    return create_page_control(parent, L"STATIC", id, style, 0, text, row_bounds(parent, x, y, width, 15));
}

// The edits of the pages: numeric ones take digits only.
HWND create_edit(HWND parent, int id, DWORD style, const std::wstring& text, int x, int y, int width) {
    return create_page_control(parent, L"EDIT", id, ES_AUTOHSCROLL | WS_TABSTOP | style, WS_EX_CLIENTEDGE, text.c_str(),
                               row_bounds(parent, x, y, width, 21));
}

// The pixel width of a label's text in the dialog font, or `width` if larger.
int measure_label_width(HWND window, int width, const wchar_t* text) {
    // The ampersand marks the mnemonic and is not drawn, so "&Tab size:" is measured as "Tab
    // size:". The dialog font must be selected first, as a fresh device context measures with the
    // system font.
    std::wstring shown(text);
    std::erase(shown, L'&');
    WindowDc dc(window);
    SelectedObject font(dc.get(), dialog_font(options_of(GetParent(window)).host, window));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), shown.c_str(), static_cast<int>(shown.size()), &size);
    return std::max(width, static_cast<int>(size.cx));
}

// Negative values appear as large positive ones, -1 as 4294967295. That suits the digits-only
// edits, which accept no minus sign, and the unsigned reading when the page is applied.
std::wstring unsigned_text(std::int32_t value) { return std::to_wstring(static_cast<std::uint32_t>(value)); }

void enable_apply(HWND page) { EnableWindow(GetDlgItem(GetParent(page), options_id::apply), TRUE); }

// A colour block with a one-pixel black border as the button's image.
void paint_color_swatch(HWND page, int id) {
    HWND button = GetDlgItem(page, id);
    const DpiScale scale = page_scale(page);
    const int width = scale(swatch_width);
    const int height = scale(swatch_height);
    const int border = scale(1);
    WindowDc screen(page);
    // The bitmap is made compatible with the window's device context. A new memory context holds a
    // monochrome bitmap, and one compatible with that would have no colours.
    HBITMAP swatch = CreateCompatibleBitmap(screen.get(), width, height);
    if (swatch == nullptr) return;
    {
        // A bitmap can be selected into only one device context at a time, so this scope ends the
        // selection before the button receives the swatch. `selected` is declared after `memory`
        // and is therefore undone first.
        MemoryDc memory(CreateCompatibleDC(screen.get()));
        SelectedObject selected(memory.get(), swatch);
        const RECT whole{0, 0, width, height};
        const RECT inner{border, border, width - border, height - border};
        FillRect(memory.get(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        GdiObject brush(CreateSolidBrush(button_colour(page, id)));
        FillRect(memory.get(), &inner, static_cast<HBRUSH>(brush.get()));
    }
    // The button does not own its image: the previous one is ours to free.
    GdiObject previous(
        reinterpret_cast<HGDIOBJ>(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(swatch))));
}

// Runs on the page's WM_DESTROY, which a parent receives while its children still exist, so the
// buttons can still be asked for their images. Pages without colour buttons find none and do
// nothing.
void free_swatches(HWND page) {
    for (const int id : {options_id::foreground, options_id::background, options_id::selected_foreground,
                         options_id::selected_background}) {
        if (HWND button = GetDlgItem(page, id)) {
            GdiObject image(reinterpret_cast<HGDIOBJ>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0)));
        }
    }
}

void fill_general_page(HWND page) {
    const DpiScale s = page_scale(page);
    const ShellState state = read_shell_state(options_of(GetParent(page)).shell);
    create_check_box(page, options_id::context_menu, 0, L"All file types &context menu", s(6), 6, s(256), state[0]);
    const wchar_t* texts[] = {L"&txt association", L"&ini association", L"n&fo association"};
    // The first entry of the state belongs to the context menu, so association i uses entry i + 1.
    // The rows fall at 27, 48 and 69, which leaves the buttons their place at 90.
    for (int i = 0; i < 3; ++i) {
        create_check_box(page, options_id::txt_association + i, 0, texts[i], s(6), 27 + 21 * i, s(256), state[i + 1]);
    }
    create_push_button(page, options_id::all, 0, L"&All", s(6), 90, s(75));
    create_push_button(page, options_id::none, 0, L"&None", s(87), 90, s(75));
}

void fill_editor_page(HWND page, const Settings& settings) {
    const DpiScale s = page_scale(page);
    // The measured width is already in pixels of the display and is not scaled again. At 96 DPI a
    // text 50 wide gives a label from 6 to 62, and the edit starts at 50 + 12 = 62.
    const int t = measure_label_width(page, 0, L"&Tab size:");
    create_label(page, options_id::tab_size_label, 0, L"&Tab size:", s(6), 9, t + s(6));
    create_edit(page, options_id::tab_size, ES_NUMBER, unsigned_text(settings.tab_size), t + s(12), 6, s(75));
}

COLORREF colour_ref(const SettingsColour& colour) {
    const Rgb rgb = colour;
    return RGB(rgb.r, rgb.g, rgb.b);
}

void fill_font_page(HWND page, const Settings& settings) {
    struct ColourRow {
        const wchar_t* label;
        const SettingsColour& colour;
    };
    const ColourRow rows[] = {
        {L"&Foreground color:", settings.foreground},
        {L"&Background color:", settings.background},
        {L"&Selected foreground color:", settings.selected_foreground},
        {L"Selected Bac&kground color:", settings.selected_background},
    };
    const DpiScale s = page_scale(page);
    int c = 0;
    // Each call returns the larger of `c` and the label's own width, so `c` ends as the widest
    // label and the four buttons line up in one column.
    for (const ColourRow& row : rows) c = measure_label_width(page, c, row.label);
    for (int i = 0; i < 4; ++i) {
        // Label and button ids alternate: for i = 2 the label gets 1105 + 4 = 1109 and its button
        // 1110, which is selected_foreground. Renumbering the ids or reordering the rows would
        // break this pairing.
        const int label_id = options_id::foreground_label + 2 * i;
        create_label(page, label_id, 0, rows[i].label, s(6), 10 + 29 * i, c + s(6));
        HWND button = create_push_button(page, label_id + 1, BS_BITMAP, L"", c + s(12), 6 + 29 * i, s(75));
        // The colour has to be stored before the swatch is painted, because the painting reads it
        // back from the button.
        SetWindowLongPtrW(button, GWLP_USERDATA, static_cast<LONG_PTR>(colour_ref(rows[i].colour)));
        paint_color_swatch(page, label_id + 1);
    }
    // A note wider than its 256 pixels wraps onto a second line, which the
    // rows below make room for instead of hiding it.
    const wchar_t* note = L"Specify a custom monochrone bitmap of 32 x 8";
    const int more = measure_label_width(page, 0, note) > s(256) ? 15 : 0;
    create_page_control(page, L"STATIC", 0, 0, 0, note, row_bounds(page, s(6), 128, s(256), 15 + more));
    create_label(page, 0, 0, L"characters. Empty = internal IBM PC font.", s(6), 143 + more, s(256));
    // The path field runs from after its label to the browse button.
    const int m = measure_label_width(page, 0, L"Font bit&map:");
    create_label(page, options_id::font_bitmap_label, 0, L"Font bit&map:", s(6), 174 + more, m + s(6));
    // At 96 DPI with a label text 60 wide, the field starts at 72 and is 231 - 60 - 12 = 159 wide.
    // It thus ends at 231 for any label width, 6 before the browse button at 237.
    create_edit(page, options_id::font_bitmap, 0, wide_ptr(settings.font_bitmap_filename), m + s(12), 171 + more,
                s(231) - m - s(12));
    create_push_button(page, options_id::browse_font_bitmap, 0, L"...", s(237), 170 + more, s(25));
    create_label(page, 0, 0, L"Specify the font's code page.", s(6), 205 + more, s(256));
    create_label(page, 0, 0, L"437 = IBM PC. 0 = ANSI.", s(6), 220 + more, s(256));
    const int p = measure_label_width(page, 0, L"Font &code page:");
    create_label(page, options_id::code_page_label, 0, L"Font &code page:", s(6), 250 + more, p + s(6));
    create_edit(page, options_id::code_page, ES_NUMBER, unsigned_text(settings.font_cp), p + s(12), 247 + more, s(75));
}

void choose_colour(HWND page, int id) {
    CHOOSECOLORW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = GetParent(page);
    // The chooser opens on the button's pending colour, which may differ from the one in the
    // settings. Cancelling returns before anything is stored, so neither the swatch nor Apply
    // changes.
    chooser.rgbResult = button_colour(page, id);
    chooser.lpCustColors = custom_colors;
    chooser.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&chooser)) return;
    SetWindowLongPtrW(GetDlgItem(page, id), GWLP_USERDATA, static_cast<LONG_PTR>(chooser.rgbResult));
    paint_color_swatch(page, id);
    enable_apply(page);
}

void browse_font_bitmap(HWND page) {
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = options_of(GetParent(page)).host.owner;
    // The filter is a list of pairs that ends with an empty string: the literal's own terminator
    // follows the last written zero and closes the list.
    open.lpstrFilter = L"Bitmap Files (*.bmp)\0*.bmp\0";
    open.nFilterIndex = 1;
    open.lpstrFile = path;
    open.nMaxFile = MAX_PATH;
    open.lpstrTitle = L"Open Font Bitmap";
    // OFN_NOCHANGEDIR keeps the process's current directory as it was, so that browsing does not
    // alter how relative paths resolve.
    open.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&open)) return;
    SetDlgItemTextW(page, options_id::font_bitmap, path);
    enable_apply(page);
}

// Covers the three file associations and leaves the context menu box alone. CheckDlgButton sends
// no click notification, so Apply has to be enabled explicitly.
void set_associations_checked(HWND page, bool checked) {
    for (int id = options_id::txt_association; id < options_id::txt_association + 3; ++id) {
        CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    enable_apply(page);
}

void on_page_command(HWND page, int id, int notification) {
    switch (id) {
        // These are automatic check boxes, which flip their own mark; only the pending change
        // remains to be noted.
        case options_id::context_menu:
        case options_id::txt_association:
        case options_id::txt_association + 1:
        case options_id::txt_association + 2: enable_apply(page); break;
        case options_id::all: set_associations_checked(page, true); break;
        case options_id::none: set_associations_checked(page, false); break;
        case options_id::tab_size:
        case options_id::font_bitmap:
        case options_id::code_page:
            // Edits also send commands when they gain or lose the focus, and those must not count
            // as changes.
            if (notification == EN_CHANGE) enable_apply(page);
            break;
        case options_id::foreground:
        case options_id::background:
        case options_id::selected_foreground:
        case options_id::selected_background: choose_colour(page, id); break;
        case options_id::browse_font_bitmap: browse_font_bitmap(page); break;
        default: break;
    }
}

INT_PTR options_page_messages(HWND page, UINT message, WPARAM wparam, LPARAM);

INT_PTR CALLBACK options_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return options_page_messages(window, message, wparam, lparam); });
}

INT_PTR options_page_messages(HWND page, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND) on_page_command(page, LOWORD(wparam), HIWORD(wparam));
    if (message == WM_DESTROY) free_swatches(page);
    return FALSE;
}

HWND create_options_page(HWND dialog, int tab_id, int page_id, const wchar_t* name) {
    const OptionsDialog& options = options_of(dialog);
    HWND tab = create_control(options.host, dialog, WC_TABCONTROLW, L"", TCS_HOTTRACK, WS_EX_NOPARENTNOTIFY, tab_id,
                              scaled(dialog_scale(options.host, dialog), {134, 6, 280, 319}));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(name);
    // The tab item must exist before the display area is asked for below, as the area excludes the
    // row of tabs.
    SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    RECT area;
    GetWindowRect(tab, &area);
    // The rectangle goes from screen to dialog coordinates, the page being a child of the dialog,
    // and TCM_ADJUSTRECT with FALSE then shrinks it from the whole tab control to the area inside
    // it.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));

    // WS_EX_CONTROLPARENT lets the Tab key move from the dialog into the page's controls.
    // WS_VISIBLE is left out, so the page stays hidden while it is filled, until show_pages shows
    // it.
    const GlobalMemory block = allocate_dialog_template(
        WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | DS_CONTROL | DS_3DLOOK);
    const LockedGlobal dialog_template(block.get());
    if (dialog_template.data() == nullptr) return nullptr;
    HWND page = CreateDialogIndirectParamW(
        options.host.instance, static_cast<const DLGTEMPLATE*>(dialog_template.data()), dialog, options_page_proc, 0);
    if (page == nullptr) return nullptr;
    // The page is created without an id of its own. Unless it is set here, GetDlgItem would not
    // find the page, and neither switching nor applying could reach it.
    SetWindowLongPtrW(page, GWLP_ID, page_id);
    SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    // The page and its tab control are overlapping siblings, and the page must lie on top to be
    // seen and clicked.
    BringWindowToTop(page);
    if (options.host.enable_theme_dialog_texture != nullptr) {
        options.host.enable_theme_dialog_texture(page, ETDT_ENABLETAB);
    }
    return page;
}

}  // namespace

// The button's user data is the one place where a pending colour is kept; both the swatch and the
// applying of the page read it through here.
COLORREF button_colour(HWND page, int id) {
    return static_cast<COLORREF>(GetWindowLongPtrW(GetDlgItem(page, id), GWLP_USERDATA));
}

// The index must be a valid row of options_pages; selected_page ensures that for the dialog. Any
// index other than 0 and 1 is filled as the font page. Null means that no page could be created
// and nothing was filled.
HWND add_options_page(HWND dialog, int index) {
    const OptionsPage& row = options_pages[index];
    HWND page = create_options_page(dialog, row.tab_id, row.page_id, row.name);
    if (page == nullptr) return nullptr;
    const Settings& settings = options_of(dialog).editor.settings;
    switch (index) {
        case 0: fill_general_page(page); break;
        case 1: fill_editor_page(page, settings); break;
        default: fill_font_page(page, settings); break;
    }
    return page;
}

}  // namespace lumaret::win32

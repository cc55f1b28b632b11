/*
 * Runs the program from start to exit: it wires the platform parts into the editor, loads the
 * settings, makes the main window, recovers or opens a document and then pumps messages. The order
 * in start matters, since later steps use the entry points, settings and window handle that
 * earlier ones provide. The loop keeps three messages of the main window for itself, for file
 * checks and following, and sends the rest through pretranslation to the window procedures.
 * shutdown undoes the work in a fixed order and is reached both from run_editor and from the
 * destructor.
 */
#include "app/win32/application.h"

#include <commctrl.h>
#include <ole2.h>

#include <cwchar>

#include "app/command_line.h"
#include "app/document_file.h"
#include "app/document_session.h"
#include "app/file_changes.h"
#include "app/file_follow.h"
#include "app/file_loading.h"
#include "app/recovery_offer.h"
#include "app/win32/dialog_font.h"
#include "app/win32/file_dialogs.h"
#include "app/win32/pretranslate.h"
#include "find/search.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32/wide.h"
#include "settings/settings_file.h"

namespace lumaret::win32 {
namespace {

// These two fill function pointers before any look-up, so a call through them is possible at once:
// no theme, no monitor.
BOOL WINAPI not_themed() { return FALSE; }
HMONITOR WINAPI no_monitor(LPCRECT, DWORD) { return nullptr; }

}  // namespace

// The editor and the edit view are given pointers to members of this object, so it has to stay in
// place while they are in use.
Application::Application(HINSTANCE instance)
    : instance_(instance),
      editor_(Platform{heap_, files_, messages_, window_port_, clock_, clipboard_, code_pages_}),
      atlas_(instance),
      main_context_{instance, editor_, edit_view_, windows_, dialog_fonts_, status_fonts_} {
    editor_.save_as_dialog = &save_as_dialog_;
    editor_.image_encoder = &png_encoder_;
    editor_.recent_documents = &recent_documents_;
    editor_.follow_timer = &follow_timer_;
    editor_.find_lists = &find_window_;
    main_context_.is_app_themed = not_themed;
    main_context_.is_theme_active = not_themed;
    main_context_.monitor_from_rect = no_monitor;
    main_context_.find_window = &find_window_;
    edit_view_.automation = &edit_automation_;
    edit_view_.zoom = &zoom_;
}

Application::~Application() { shutdown(); }

void Application::resolve_optional_entry_points() {
    uxtheme_.reset(load_system_library(L"uxtheme.dll"));
    look_up(uxtheme_.get(), "IsAppThemed", main_context_.is_app_themed);
    look_up(uxtheme_.get(), "IsThemeActive", main_context_.is_theme_active);
    look_up(uxtheme_.get(), "EnableThemeDialogTexture", main_context_.enable_theme_dialog_texture);
    user32_.reset(load_system_library(L"user32.dll"));
    look_up(user32_.get(), "MonitorFromRect", main_context_.monitor_from_rect);
    look_up(user32_.get(), "GetDpiForWindow", dpi_.dpi_for_window);
    look_up(user32_.get(), "GetSystemMetricsForDpi", dpi_.system_metrics_for_dpi);
    look_up(user32_.get(), "AdjustWindowRectExForDpi", dpi_.adjust_window_rect_for_dpi);
    look_up(user32_.get(), "SetThreadDpiAwarenessContext", dpi_.set_thread_dpi_awareness_context);
    // Replaces the whole table after the look-ups, which would otherwise write over it, and before
    // the main window's copy is taken.
    if (replacement_dpi_) dpi_ = *replacement_dpi_;
    main_context_.dpi = dpi_;
}

bool Application::start(const WideString& command_line, int show_command) {
    resolve_optional_entry_points();
    // Success includes S_FALSE, for OLE already set up on this thread; that too needs its
    // OleUninitialize, so the flag covers both.
    ole_initialised_ = SUCCEEDED(OleInitialize(nullptr));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (const auto font = probe_dialog_font(instance_, dpi_)) dialog_fonts_.reset(*font, system_dpi());
    find_window_.set_monitor_from_rect(main_context_.monitor_from_rect);
    find_window_.set_dpi_functions(dpi_);
    // Settings come before all that reads them below: the zoom, the font file and the journal
    // folder. The histories loaded here seed the find text.
    load_settings(editor_.platform, editor_.settings, editor_.histories);
    seed_find_text(editor_.search_texts, editor_.histories);
    // An early false makes run_editor return 1; the destructor then releases what was set up so
    // far.
    if (!build_empty_document(editor_)) return false;
    if (!atlas_.create_memory_dc()) return false;
    editor_.font.zoom = editor_.settings.zoom;
    atlas_.load_font_atlas(editor_.settings.font_bitmap_filename, editor_.font);
    clipboard_.register_private_format();
    if (!create_main_window(main_context_, show_command)) return false;
    messages_.main_window = windows_.main_window;
    clipboard_.set_owner(windows_.main_window);
    start_recovery_journal();
    start_following(editor_);
    // A journal to recover from the command line goes first: this returns before the recovery
    // offer and before a named file is opened.
    if (const auto journal = journal_to_recover(command_line)) {
        recover_named_journal(editor_, *journal);
        return true;
    }
    const std::optional<WideString> named = file_to_open(editor_, command_line);
    // A named file is opened only when offer_recovery returns false.
    if (!offer_recovery(editor_, named) && named) open_named_file(editor_, *named, command_line);
    return true;
}

// Each process names its journal files after its id and its start, so no two
// programs running at once share a name.
void Application::start_recovery_journal() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    wchar_t id[24];
    // Sixteen hex digits and a NUL need 17 of the 24 places: process 4660 gives 00001234, followed
    // by the low half of the start time.
    swprintf(id, 24, L"%08lx%08lx", static_cast<unsigned long>(GetCurrentProcessId()),
             static_cast<unsigned long>(now.dwLowDateTime));
    // The journal registers the program for a restart with its own name
    // while it exists, so that each restarted program takes its own.
    editor_.recovery.attach(program_instance_);
    editor_.recovery.start(journal_writer_, journal_folders(files_, editor_.settings.portable == 1), from_wide(id));
    SetTimer(windows_.main_window, journal_timer, journal_flush_interval_ms, nullptr);
}

int Application::run_message_loop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) handle_loop_message(message);
    return static_cast<int>(message.wParam);
}

void Application::handle_loop_message(MSG& message) {
    dispatch(message);
    edit_automation_.after_message();
}

// Only messages fetched by this loop get here. While a modal dialog runs its own loop, the main
// window's messages go straight to its window procedure.
void Application::dispatch(MSG& message) {
    if (message.hwnd == windows_.main_window && message.message == check_file_message) {
        check_open_file();
        return;
    }
    if (message.hwnd == windows_.main_window && message.message == WM_TIMER && message.wParam == follow_timer) {
        follow_open_file();
        return;
    }
    if (message.hwnd == windows_.main_window && message.message == stamp_read_message) {
        if (const auto answer = stamp_reader_.take_answer()) {
            answer_file_stamp(editor_, answer->path, answer->error, answer->stamp);
        }
        return;
    }
    if (pretranslate_message(windows_, message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // A read of the document's file may fail while painting or scrolling.
    report_read_failure(editor_);
}

// A file on another machine has its stamp read on a thread, which answers
// through the loop; a local one at once.
void Application::check_open_file() {
    const std::optional<WideString> path = file_to_check(editor_);
    if (!path) return;
    if (stamp_reader_.is_remote(*path)) {
        stamp_reader_.start(windows_.main_window, *path);
    } else {
        check_file_changed(editor_);
    }
}

// A file on another machine is not followed: a share gone offline would hold
// the window for the network's whole timeout at every tick.
void Application::follow_open_file() {
    const std::optional<WideString> path = file_to_check(editor_);
    if (path && !stamp_reader_.is_remote(*path)) follow_file_end(editor_);
}

// A second call finds the window handle empty and the OLE flag false, so settings are not saved
// twice and OLE is not closed twice.
void Application::shutdown() {
    edit_automation_.disconnect_all_providers();
    if (windows_.main_window != nullptr) {
        save_settings(editor_.platform, editor_.settings, editor_.histories);
        DestroyWindow(windows_.main_window);
        windows_ = ShellWindows{};
        messages_.main_window = nullptr;
    }
    release_document(editor_);
    // Waits for work already handed to the writer before the rest is torn down.
    journal_writer_.wait();
    editor_.clip_ring.clear();
    dialog_fonts_.clear();
    status_fonts_.clear();
    atlas_.release();
    if (ole_initialised_) {
        OleUninitialize();
        ole_initialised_ = false;
    }
    // Looked-up function pointers lead into these modules, so they go after the windows and fonts.
    uxtheme_.reset();
    user32_.reset();
}

int run_editor(HINSTANCE instance) {
    Application application(instance);
    if (!application.start(from_wide(GetCommandLineW()), SW_SHOWNORMAL)) return 1;
    const int exit_code = application.run_message_loop();
    application.shutdown();
    return exit_code;
}

}  // namespace lumaret::win32

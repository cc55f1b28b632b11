// The program's whole life: start-up, the message loop and shutdown.
#pragma once

#include <windows.h>

#include <optional>

#include "app/editor.h"
#include "app/typing.h"
#include "app/wheel_zoom.h"
#include "app/win32/file_dialogs.h"
#include "app/win32/find_window.h"
#include "app/win32/follow_timer.h"
#include "app/win32/main_window.h"
#include "view/win32/png_encoder.h"
#include "app/win32/shell_windows.h"
#include "app/win32/stamp_reader.h"
#include "app/win32/win32_window_port.h"
#include "automation/win32/edit_automation.h"
#include "platform/win32/handles.h"
#include "platform/thread_work.h"
#include "platform/win32/scaled_fonts.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_code_pages.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_heap.h"
#include "platform/win32/win32_instance.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_recent_documents.h"
#include "platform/win32/window_dpi.h"
#include "view/win32/edit_window.h"
#include "view/win32/font_atlas.h"

namespace lumaret::win32 {

class Application {
public:
    explicit Application(HINSTANCE instance);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Prepares the process, creates the main window and opens the file the
    // command line names; false when the program cannot start.
    bool start(const WideString& command_line, int show_command);
    // Runs until the quit message; returns its exit code.
    int run_message_loop();
    // Handles one message as the program's own loop does.
    void handle_loop_message(MSG& message);
    // Destroys the windows and frees everything; safe to call twice.
    void shutdown();

    Editor& editor() { return editor_; }
    // Where "lumaret.ini" and the recovery journals are kept instead of the
    // program's folder; the user's local program data is its "local" folder.
    void set_settings_folder(const WideString& folder) {
        files_.set_executable_directory(folder);
        // It exists, as the user's local program data always does.
        files_.create_folder(folder + u"local\\");
        files_.set_local_app_data_directory(folder + u"local\\");
    }
    // The program's folder alone, the user's local program data staying the
    // system's.
    void set_program_folder(const WideString& folder) {
        files_.set_executable_directory(folder);
        files_.use_system_local_app_data_directory();
    }
    Win32Instance& program_instance() { return program_instance_; }
    const ShellWindows& windows() const { return windows_; }
    const Win32Heap& heap() const { return heap_; }
    // The dialog font for the system's DPI, which the fonts for other DPIs
    // are scaled from.
    HFONT dialog_font() const { return dialog_fonts_.base(); }
    // Takes these in place of the system's per-monitor DPI entry points from
    // the next start on, so that a window can be shown at a DPI other than
    // the display's.
    void replace_dpi_functions(const DpiFunctions& functions) { replacement_dpi_ = functions; }
    StampReader& stamp_reader() { return stamp_reader_; }
    EditAutomation& edit_automation() { return edit_automation_; }

private:
    void resolve_optional_entry_points();
    void dispatch(MSG& message);
    void start_recovery_journal();
    void check_open_file();
    void follow_open_file();

    HINSTANCE instance_;
    ShellWindows windows_;
    Win32Heap heap_;
    Win32Files files_;
    Win32MessageBox messages_;
    DpiFunctions dpi_;
    std::optional<DpiFunctions> replacement_dpi_;
    Win32WindowPort window_port_{windows_, dpi_};
    Win32Clock clock_;
    Win32Clipboard clipboard_;
    Win32CodePages code_pages_;
    Win32Instance program_instance_;
    Win32RecentDocuments recent_documents_;
    Win32FollowTimer follow_timer_{windows_};
    // Before the editor, whose journal posts work to it until it ends.
    ThreadWork journal_writer_;
    Editor editor_;
    StampReader stamp_reader_;
    FontAtlas atlas_;
    EditorTyping typing_{editor_};
    EditorZoom zoom_{editor_};
    Win32SaveAsDialog save_as_dialog_{editor_, windows_};
    Win32PngEncoder png_encoder_{atlas_};
    EditView edit_view_{editor_, atlas_, &typing_};
    EditAutomation edit_automation_{editor_};
    ScaledFonts dialog_fonts_;  // the system's dialog font, for hand-built controls
    ScaledFonts status_fonts_;  // the system's status font
    MainWindowContext main_context_;
    FindReplaceWindow find_window_{instance_, editor_, windows_, messages_, dialog_fonts_};
    Module uxtheme_;
    Module user32_;
    bool ole_initialised_ = false;
};

// Runs the program and returns its exit code.
int run_editor(HINSTANCE instance);

}  // namespace lumaret::win32

// The port's test double, for the unit tests and the fuzz targets: a counting
// heap that can be told to fail, real POSIX files that answer with Win32 error
// codes, recorded message boxes and a recorded window with scroll bars that
// clamp as Win32's do.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "app/editor.h"
#include "platform/find_lists.h"
#include "platform/background_work.h"
#include "platform/follow_timer_port.h"
#include "platform/instance_port.h"
#include "platform/platform.h"
#include "support/document_rules.h"
#include "support/fake_clipboard.h"

namespace lumaret {

// Readable values in failure messages.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << "," << r.top << " - " << r.right << "," << r.bottom << "}";
}
inline void PrintTo(const TextPos& p, std::ostream* out) { *out << "(col " << p.col << ", line " << p.line << ")"; }

}  // namespace lumaret

namespace lumaret::testing {

std::string narrow(const WideString& text);
WideString wide(const std::string& text);

class FakeHeap : public Heap {
public:
    ~FakeHeap() override;
    void* allocate(std::size_t bytes) override;
    void release(void* block) override;
    std::uint8_t* commit_block(std::uint64_t bytes, ErrorCode& error) override;
    void release_block(std::uint8_t* block, std::uint64_t bytes) override;

    // The n-th allocation from now on (1 = the next) fails, and every later one
    // while `and_after` is set.
    void fail_allocation(int n, bool and_after = false);
    void fail_commit(bool fail) { fail_commit_ = fail; }

    int live_blocks() const { return live_; }
    int allocations() const { return count_; }

private:
    bool should_fail();
    int live_ = 0;
    int count_ = 0;
    int fail_at_ = 0;
    bool fail_after_ = false;
    bool fail_commit_ = false;
};

// Paths use backslashes as on Windows; they become slashes on disk.
class PosixFiles : public Files {
public:
    OpenResult open_for_reading(const WideString& path) override;
    // As open_for_reading; a path in `held_for_writing` answers 32.
    OpenResult open_guarded(const WideString& path) override;
    OpenResult create_for_writing(const WideString& path) override;
    ErrorCode size(FileHandle file, std::uint64_t& bytes) override;
    // From stat: the modification time in nanoseconds, the device and the inode.
    ErrorCode stamp(FileHandle file, FileStamp& stamp) override;
    ErrorCode stamp_of(const WideString& path, FileStamp& stamp) override;
    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override;
    // With pread; the standard handles a made-up file stands in for answer 6.
    ErrorCode read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                      std::uint32_t& bytes_read) override;
    ErrorCode write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) override;
    ErrorCode flush(FileHandle file) override;
    void close(FileHandle file) override;
    ErrorCode replace(const WideString& from, const WideString& to) override;
    ErrorCode kept_attributes(const WideString& path, std::uint32_t& attributes) override;
    ErrorCode move_over(const WideString& from, const WideString& to, std::uint32_t attributes) override;
    ErrorCode copy(const WideString& from, const WideString& to) override;
    ErrorCode remove(const WideString& path) override;
    // Taken names answer 80, as Windows does for a file; a folder answers 80 too.
    OpenResult create_new(const WideString& path) override;
    // Allocates the space for real (posix_fallocate).
    ErrorCode extend(FileHandle file, std::uint64_t bytes) override;
    ErrorCode rename_to_new(const WideString& from, const WideString& to) override;
    ErrorCode replace_keeping(const WideString& from, const WideString& to, const WideString& old_file) override;
    // From lstat, stat and realpath.
    ErrorCode links(const WideString& path, FileLinks& links) override;
    std::optional<WideString> find_first(const WideString& pattern) override;
    WideString executable_directory() override;
    // Opens read and write; a path in `held_elsewhere` answers 32, as a file
    // another process holds does, and cannot be removed either.
    OpenResult open_exclusive(const WideString& path) override;
    ErrorCode truncate(FileHandle file, std::uint64_t bytes) override;
    std::vector<WideString> list(const WideString& pattern) override;
    ErrorCode create_folder(const WideString& path) override;
    WideString local_app_data_directory() override { return local_folder; }

    // Every call but the stamps and attributes, in order ("open_read a.txt", "write 3", "flush", "replace", ...).
    std::vector<std::string> log;
    ErrorCode fail_write = 0;  // returned by write once `write_budget` bytes went through
    std::int64_t write_budget = -1;
    // The next this many writes of more than a byte put half of it and report
    // success, as a write that ran short without a word; the rest go through.
    int short_writes = 0;
    ErrorCode fail_read = 0;  // returned by read once `read_budget` bytes were read
    std::int64_t read_budget = -1;
    bool short_read = false;                    // read returns success with fewer bytes than asked
    std::vector<std::string> held_for_writing;  // POSIX paths another program writes
    // read_at answers `fail_read_at` once this many calls of it went through.
    int read_at_calls_left = -1;
    ErrorCode fail_read_at = 0;
    int read_at_calls = 0;
    ErrorCode fail_open = 0;  // returned by open_for_reading, as for a file another program holds
    ErrorCode fail_replace = 0;
    ErrorCode fail_copy = 0;
    ErrorCode fail_remove = 0;
    // Codes the next calls of a step answer with, in order, before they touch
    // the disk; 0 lets that call through. As Windows' may, a replace that
    // answers 1176 first removes the target when it was given no name for the
    // old file, and one that answers 1177 renames the target to that name, or
    // to "<target>~replaced" without one. create_faults serve create_new too,
    // open_faults open_exclusive.
    std::deque<ErrorCode> create_faults;
    std::deque<ErrorCode> replace_faults;
    std::deque<ErrorCode> move_faults;
    std::deque<ErrorCode> rename_faults;
    std::deque<ErrorCode> remove_faults;
    std::deque<ErrorCode> write_faults;  // answered before a byte is written
    std::deque<ErrorCode> open_faults;
    std::deque<ErrorCode> extend_faults;
    // Kept attributes by path on disk, 0 when not listed: a replace keeps the
    // target's, a move gives it the ones it is passed.
    std::map<std::string, std::uint32_t> attributes;
    WideString program_folder;             // what executable_directory() answers
    WideString local_folder;               // what local_app_data_directory() answers
    std::set<std::string> held_elsewhere;  // paths on disk
    // Shared by the files of runs that stand for programs running at once:
    // what one holds open exclusively or for writing, the others can neither
    // open exclusively nor remove until it is closed.
    std::shared_ptr<std::set<std::string>> exclusive;
    std::deque<ErrorCode> folder_faults;

private:
    OpenResult hold_exclusive(const std::string& path, OpenResult opened);
    std::map<FileHandle, std::string> holding_;
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
    MessageOwner owner;
};

class RecordingMessages : public MessageBoxPort {
public:
    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override;
    void beep() override { ++beeps; }
    std::intptr_t focused_window() override { return focus; }
    void restore_focus(std::intptr_t window) override { focus = window; }
    int beeps = 0;
    std::intptr_t focus = 7;
    std::vector<ShownMessage> shown;
    std::deque<MessageChoice> answers;  // given in order; ok/cancel when none is left
    std::function<void()> on_show;      // runs as a box shows, to look at the window behind it
};

// A main window with a status bar, an edit window and the find window's
// lists. The edit window's client area is where layout placed it less the
// bars it shows; the bars keep range, page and position and clamp them as
// Win32's do.
class RecordingWindow : public WindowPort, public FindLists, public FollowTimerPort {
public:
    RecordingWindow();
    void set_title(const WideString& title) override;
    void set_status_text(int part, const WideString& text) override;
    void invalidate(const Rect& area) override;
    void invalidate_all() override;
    bool is_minimised() override { return minimised; }
    Size main_client_size() override { return main_client; }
    Size system_scroll_bar_sizes() override { return scroll_bar_sizes; }
    void set_status_parts(const int (&right_edges)[6]) override;
    int status_text_width(int part) override;
    int status_bar_height() override { return status_height; }
    void place_edit_window(const Rect& area) override {
        ++calls.placements;
        edit_window = area;
    }
    void set_scroll_range(ScrollAxis axis, int max, int page) override;
    bool has_scroll_bar(ScrollAxis axis) override;
    bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) override;
    void write_scroll_pos(ScrollAxis axis, int pos) override;
    void start_caret_timer() override {
        ++caret_timer_starts;
        caret_timer_running = true;
    }
    void stop_caret_timer() override { caret_timer_running = false; }
    bool start_follow_timer(unsigned interval_ms) override {
        follow_interval = fail_follow_timer ? 0 : interval_ms;
        return !fail_follow_timer;
    }
    void stop_follow_timer() override { follow_interval = 0; }
    void create_system_caret(const Rect& caret) override { system_caret = caret; }
    void move_system_caret(int x, int y) override;
    void destroy_system_caret() override { system_caret.reset(); }
    void set_edit_window_text(const WideString& text) override { edit_window_text = narrow(text); }
    void show_busy_status(int part, const WideString& text) override;
    bool cancel_requested_while_busy() override { return busy_looks++ == escape_at_look; }
    int wheel_scroll_lines() override { return wheel_lines; }
    int wheel_scroll_chars() override { return wheel_chars; }
    void block_session_end(const WideString& reason) override { session_block_reason = narrow(reason); }
    void allow_session_end() override { session_block_reason.reset(); }
    void scroll_pixels(int dx, int dy) override {
        ++calls.pixel_scrolls;
        scrolled.push_back({dx, dy});
    }
    Size edit_client_size() override;
    void refill_find_list() override { ++find_list_refills; }
    void refill_replace_list() override { ++replace_list_refills; }

    // What the user does with the thumb: the bar reports this tracking position.
    void set_track_pos(ScrollAxis axis, int pos) { bar(axis).state.track_pos = pos; }

    // How often the core asked the window for each kind of thing.
    struct Calls {
        int bar_reads = 0;        // a bar's state, or whether it is shown
        int bar_range_sets = 0;   // a range and page (SetScrollInfo with both)
        int bar_pos_writes = 0;   // a position (SetScrollInfo with the position)
        int placements = 0;       // the edit window moved and sized (SetWindowPos)
        int status_texts = 0;     // a part's text set
        int status_measures = 0;  // a part's text measured
        int client_reads = 0;     // the edit window's client area asked
        int pixel_scrolls = 0;
    } calls;

    std::string title;
    std::map<int, std::string> status;
    std::vector<int> status_parts;  // right edges, as last set
    int status_part_sets = 0;
    // The bar's font gives every character this width, and the bar draws a
    // text this far in from each side of its part.
    int status_char_width = 6;
    int status_text_margin = 3;
    std::vector<Rect> invalidated;
    int full_invalidations = 0;
    // Measuring a status text throws std::bad_alloc, as the Win32 window's
    // copy of the text does when memory runs out.
    bool status_widths_run_out = false;
    int caret_timer_starts = 0;
    bool caret_timer_running = false;
    unsigned follow_interval = 0;    // the follow timer's, while it runs
    bool fail_follow_timer = false;  // the system has no timer to give
    int find_list_refills = 0;
    int replace_list_refills = 0;
    std::vector<std::pair<int, int>> scrolled;
    std::optional<Rect> system_caret;  // while created: its size, moved to where it was put last
    std::string edit_window_text;
    std::vector<std::string> busy_statuses;  // part 0's texts while busy, in order
    int busy_looks = 0;                      // looks at the keyboard while busy
    int escape_at_look = -1;                 // the look (0 = the first) that finds Escape
    // While the end of the session is held up, the reason given.
    std::optional<std::string> session_block_reason;
    bool minimised = false;
    int wheel_lines = 3;  // the system's settings as the user left them
    int wheel_chars = 3;
    Size scroll_bar_sizes{17, 17};
    int status_height = 22;
    // 80 columns and 25 lines of 8 x 16 cells, the status bar below.
    Size main_client{8 * 80 + 2, 16 * 25 + 22};
    Rect edit_window{0, 0, 8 * 80 + 2, 16 * 25};

private:
    struct Bar {
        ScrollBarState state;
        bool shown = false;
    };
    Bar& bar(ScrollAxis axis) { return axis == ScrollAxis::vertical ? vertical_ : horizontal_; }
    void clamp_pos(ScrollAxis axis, int pos);
    Bar vertical_;
    Bar horizontal_;
};

// Tells the time and date it is given; its milliseconds move on by `step_ms`
// at each reading and by each pause.
class ScriptedClock : public Clock {
public:
    std::optional<TimeAndDate> local_time_and_date() override { return now; }
    std::uint64_t milliseconds() override { return ms += step_ms; }
    // Waits no real time: the count moves on and the wait is noted.
    void pause(std::uint32_t milliseconds) override {
        ms += milliseconds;
        pauses.push_back(milliseconds);
    }
    // Moves on by one second at each reading.
    std::uint64_t file_time() override { return file_time_now += 10'000'000; }
    // The time it is given, whatever the file time.
    std::optional<TimeAndDate> local_time_and_date_of(std::uint64_t) override { return now; }
    std::optional<TimeAndDate> now = TimeAndDate{u"14:05:09", u"15/12/2026"};
    std::uint64_t file_time_now = 134'100'000'000'000'000;
    std::uint64_t ms = 0;
    std::uint64_t step_ms = 0;
    std::vector<std::uint32_t> pauses;
};

// A run of the program by a user on a computer; it records what it is asked
// to register for a restart and which programs it starts.
class FakeInstance : public InstancePort {
public:
    WideString user_sid() override { return sid; }
    WideString computer_name() override { return computer; }
    void register_restart(const WideString& arguments) override { restart = arguments; }
    void unregister_restart() override { restart.reset(); }
    bool start_program(const WideString& arguments) override {
        started.push_back(arguments);
        return can_start;
    }

    WideString sid = u"S-1-5-21-1000-2000-3000-1001";
    WideString computer = u"DESK";
    std::optional<WideString> restart;  // the arguments registered, while any are
    std::vector<WideString> started;
    bool can_start = true;
};

// Every port but the files: the unit tests add real files on disk, and the
// fuzz targets files in memory, so that a fuzz run touches no disk.
// Background work done at once on the caller's thread: a journal's writes
// reach the disk before the call that handed them over returns.
class InlineWork : public BackgroundWork {
public:
    void post(std::function<void()> work) override { work(); }
    void wait() override {}
};

struct FakePorts {
    Platform with(Files& files) { return {heap, files, messages, window, clock, clipboard, code_pages}; }

    FakeHeap heap;
    RecordingMessages messages;
    RecordingWindow window;
    ScriptedClock clock;
    InMemoryClipboard clipboard;
    IconvCodePages code_pages;
};

struct FakePlatform : FakePorts {
    PosixFiles files;
    Platform platform = with(files);
};

// A fresh editor with an empty untitled document on its own fake platform.
struct EditorFixture {
    EditorFixture();
    FakePlatform fake;
    Editor editor{fake.platform};
};

// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    // The POSIX path of a file in the folder, and the same with backslashes.
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    WideString wide_path(const std::string& name) const;

private:
    std::string root_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// A path as the executor's open and save codes take it: UTF-16 bytes with
// the NUL.
std::string path_payload(const WideString& path);

}  // namespace lumaret::testing

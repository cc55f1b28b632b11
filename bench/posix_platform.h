// The port on a POSIX system for the benchmark: the heap, real files and
// windows that are not there.
#pragma once

#include "platform/platform.h"

namespace lumaret::bench {

class PosixHeap : public Heap {
public:
    void* allocate(std::size_t bytes) override;
    void release(void* block) override;
    std::uint8_t* commit_block(std::uint64_t bytes, ErrorCode& error) override;
    void release_block(std::uint8_t* block, std::uint64_t bytes) override;
};

// The backslashes the core puts between folders become slashes on the disk.
class PosixFiles : public Files {
public:
    OpenResult open_for_reading(const WideString& path) override;
    OpenResult open_guarded(const WideString& path) override;
    OpenResult create_for_writing(const WideString& path) override;
    ErrorCode size(FileHandle file, std::uint64_t& bytes) override;
    // Recovery compares the stamp taken at the load with the file's stamp now.
    ErrorCode stamp(FileHandle file, FileStamp& stamp) override;
    ErrorCode stamp_of(const WideString& path, FileStamp& stamp) override;
    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override;
    ErrorCode read_at(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t bytes,
                      std::uint32_t& bytes_read) override;
    ErrorCode write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) override;
    ErrorCode flush(FileHandle file) override;
    void close(FileHandle file) override;
    ErrorCode replace(const WideString& from, const WideString& to) override;
    // The benchmark's files carry no attributes a save must keep.
    ErrorCode kept_attributes(const WideString&, std::uint32_t& attributes) override {
        attributes = 0;
        return 0;
    }
    ErrorCode move_over(const WideString& from, const WideString& to, std::uint32_t) override {
        return replace(from, to);
    }
    ErrorCode copy(const WideString& from, const WideString& to) override;
    ErrorCode remove(const WideString& path) override;
    OpenResult create_new(const WideString& path) override;
    ErrorCode extend(FileHandle file, std::uint64_t bytes) override;
    ErrorCode rename_to_new(const WideString& from, const WideString& to) override;
    // The benchmark's saves never meet a replace that fails half way.
    ErrorCode replace_keeping(const WideString& from, const WideString& to, const WideString&) override {
        return replace(from, to);
    }
    // The benchmark's files have one name each.
    ErrorCode links(const WideString& path, FileLinks& links) override;
    std::optional<WideString> find_first(const WideString& pattern) override;
    WideString executable_directory() override;
    // Nothing locks a journal: one folder never serves two benchmarks at once.
    OpenResult open_exclusive(const WideString& path) override;
    ErrorCode truncate(FileHandle file, std::uint64_t bytes) override;
    std::vector<WideString> list(const WideString& pattern) override;
    ErrorCode create_folder(const WideString& path) override;

    WideString local_app_data_directory() override { return local_folder; }

    // What executable_directory() and local_app_data_directory() answer when
    // set, so that the journal's folder is a scratch folder of the
    // benchmark's.
    WideString program_folder;
    WideString local_folder;
};

// Message boxes go to standard error; a question gets `answer`.
class ConsoleMessages : public MessageBoxPort {
public:
    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override;
    void beep() override {}
    std::intptr_t focused_window() override { return 0; }
    void restore_focus(std::intptr_t) override {}
    int shown = 0;
    MessageChoice answer = MessageChoice::cancel;
};

class NoWindow : public WindowPort {
public:
    void set_title(const WideString&) override {}
    void set_status_text(int, const WideString&) override {}
    void invalidate(const Rect&) override {}
    void invalidate_all() override {}
    bool is_minimised() override { return false; }
    Size main_client_size() override { return {1024, 800}; }
    Size system_scroll_bar_sizes() override { return {17, 17}; }
    void set_status_parts(const int (&)[status_part_count]) override {}
    int status_text_width(int) override { return 0; }
    int status_bar_height() override { return 32; }
    void place_edit_window(const Rect&) override {}
    void set_scroll_range(ScrollAxis, int, int) override {}
    bool has_scroll_bar(ScrollAxis) override { return false; }
    bool read_scroll_bar(ScrollAxis, ScrollBarState&) override { return false; }
    void write_scroll_pos(ScrollAxis, int) override {}
    void start_caret_timer() override {}
    void stop_caret_timer() override {}
    void create_system_caret(const Rect&) override {}
    void move_system_caret(int, int) override {}
    void destroy_system_caret() override {}
    void set_edit_window_text(const WideString&) override {}
    void show_busy_status(int, const WideString&) override {}
    bool cancel_requested_while_busy() override { return false; }
    void block_session_end(const WideString&) override {}
    void allow_session_end() override {}
    int wheel_scroll_lines() override { return 3; }
    int wheel_scroll_chars() override { return 3; }
    void scroll_pixels(int, int) override {}
    Size edit_client_size() override { return {1024, 768}; }
};

class BenchClock : public Clock {
public:
    std::optional<TimeAndDate> local_time_and_date() override { return std::nullopt; }
    // Never late enough for a load to look at the keyboard.
    std::uint64_t milliseconds() override { return 0; }
    void pause(std::uint32_t) override {}
    // The real time, which the journal's header and flush marks carry.
    std::uint64_t file_time() override;
    std::optional<TimeAndDate> local_time_and_date_of(std::uint64_t) override { return std::nullopt; }
};

class NoClipboard : public ClipboardPort {
public:
    bool open() override { return false; }
    void close() override {}
    void empty() override {}
    bool set_unicode_text(const WideString&) override { return false; }
    bool set_private_block(const std::vector<std::uint8_t>&) override { return false; }
    std::optional<std::vector<std::uint8_t>> private_block() override { return std::nullopt; }
    std::optional<WideString> unicode_text() override { return std::nullopt; }
    bool offers_text() override { return false; }
};

// Latin-1, which is all the benchmark's texts need.
class Latin1CodePages : public CodePages {
public:
    WideString to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t) override {
        return WideString(bytes, bytes + count);
    }
    std::string to_bytes(const WideString& text, std::int32_t) override {
        std::string out;
        for (char16_t c : text) out += static_cast<char>(c < 0x100 ? c : '?');
        return out;
    }
};

// Paths pass through as UTF-8 bytes one to one for ASCII names.
WideString path_from(const char* text);

}  // namespace lumaret::bench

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

class PosixFiles : public Files {
public:
    OpenResult open_for_reading(const WideString& path) override;
    OpenResult create_for_writing(const WideString& path) override;
    ErrorCode size(FileHandle file, std::uint64_t& bytes) override;
    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override;
    ErrorCode write(FileHandle file, const void* data, std::uint32_t bytes, std::uint32_t& bytes_written) override;
    ErrorCode flush(FileHandle file) override;
    void close(FileHandle file) override;
    ErrorCode replace(const WideString& from, const WideString& to) override;
    std::optional<WideString> find_first(const WideString& pattern) override;
};

// Message boxes go to standard error; nothing is answered but OK or Cancel.
class ConsoleMessages : public MessageBoxPort {
public:
    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override;
    int shown = 0;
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
    void set_status_parts(const int (&)[6]) override {}
    int status_bar_height() override { return 32; }
    void place_edit_window(const Rect&) override {}
    void set_scroll_range(ScrollAxis, int, int) override {}
    bool has_scroll_bar(ScrollAxis) override { return false; }
    bool read_scroll_bar(ScrollAxis, ScrollBarState&) override { return false; }
    void write_scroll_pos(ScrollAxis, int) override {}
    void start_caret_timer() override {}
    void stop_caret_timer() override {}
    void scroll_pixels(int, int) override {}
    Size edit_client_size() override { return {1024, 768}; }
    bool run_save_as_dialog() override { return false; }
};

// Paths pass through as UTF-8 bytes one to one for ASCII names.
WideString path_from(const char* text);

}  // namespace lumaret::bench

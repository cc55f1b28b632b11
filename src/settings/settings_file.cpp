/*
 * Loads and saves the settings and both histories as key=value lines of a UTF-8 ini file. Loading
 * reads the file whole, splits it into lines and stores each known key over the value the caller
 * passed in, so a missing key leaves its field alone. Saving builds the whole text in memory,
 * writes it to a temporary file and then puts that in the old one's place. The two directions
 * share the `int_keys` table, and both convert the histories through `font_cp`, which therefore
 * has to precede them in the file.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "common/memory.h"
#include "common/utf8.h"
#include "settings/history_value.h"
#include "settings/parse_int.h"

namespace lumaret {
namespace {

constexpr std::string_view section_header = "[lumaret]";

// What the file is read into and written from, and the ports it goes through.
struct SettingsStore {
    const Platform& platform;
    Settings& settings;
    Histories& histories;
};

// The numeric settings in the order the file lists them; font_cp follows
// font_bitmap_filename and is kept apart.
struct IntKey {
    std::string_view name;
    std::int32_t& (*field)(Settings&);
};

// A number added here is both read and written with no further code, through the reference its
// function returns. Values are stored as parsed; of these keys, only `tab_size` is clamped, in
// apply_setting.
constexpr IntKey int_keys[] = {
    {"x", [](Settings& s) -> std::int32_t& { return s.x; }},
    {"y", [](Settings& s) -> std::int32_t& { return s.y; }},
    {"wide", [](Settings& s) -> std::int32_t& { return s.wide; }},
    {"high", [](Settings& s) -> std::int32_t& { return s.high; }},
    {"background_r", [](Settings& s) -> std::int32_t& { return s.background.r; }},
    {"background_g", [](Settings& s) -> std::int32_t& { return s.background.g; }},
    {"background_b", [](Settings& s) -> std::int32_t& { return s.background.b; }},
    {"foreground_r", [](Settings& s) -> std::int32_t& { return s.foreground.r; }},
    {"foreground_g", [](Settings& s) -> std::int32_t& { return s.foreground.g; }},
    {"foreground_b", [](Settings& s) -> std::int32_t& { return s.foreground.b; }},
    {"selected_background_r", [](Settings& s) -> std::int32_t& { return s.selected_background.r; }},
    {"selected_background_g", [](Settings& s) -> std::int32_t& { return s.selected_background.g; }},
    {"selected_background_b", [](Settings& s) -> std::int32_t& { return s.selected_background.b; }},
    {"selected_foreground_r", [](Settings& s) -> std::int32_t& { return s.selected_foreground.r; }},
    {"selected_foreground_g", [](Settings& s) -> std::int32_t& { return s.selected_foreground.g; }},
    {"selected_foreground_b", [](Settings& s) -> std::int32_t& { return s.selected_foreground.b; }},
    {"tab_size", [](Settings& s) -> std::int32_t& { return s.tab_size; }},
    {"insert_mode", [](Settings& s) -> std::int32_t& { return s.insert_mode; }},
    {"clipboard_ring_size", [](Settings& s) -> std::int32_t& { return s.clipboard_ring_size; }},
    {"view_white_space", [](Settings& s) -> std::int32_t& { return s.view_white_space; }},
    {"select_all_bring_into_view", [](Settings& s) -> std::int32_t& { return s.select_all_bring_into_view; }},
    {"follow", [](Settings& s) -> std::int32_t& { return s.follow; }},
    {"find_regex", [](Settings& s) -> std::int32_t& { return s.find_regex; }},
};

constexpr std::string_view recent_key = "recent_";

// The slot of a "recent_1" .. "recent_9" key, or none.
std::optional<std::size_t> recent_slot(std::string_view key) {
    // Exactly one character may follow the prefix, so `recent_10` is turned down instead of being
    // taken for slot 0.
    if (!key.starts_with(recent_key) || key.size() != recent_key.size() + 1) return std::nullopt;
    const char digit = key.back();
    if (digit < '1' || digit > '0' + static_cast<int>(max_recent_files)) return std::nullopt;
    return static_cast<std::size_t>(digit - '1');
}

// The name is appended straight to the folder, which must therefore end in a separator. An empty
// result makes loading and saving do nothing.
WideString settings_path(SettingsStore& store, std::u16string_view name) {
    const WideString folder = store.platform.files.executable_directory();
    if (folder.empty()) return {};
    return folder + WideString(name);
}

// --- reading

std::int32_t parse_value(std::string_view value) {
    return parse_int(reinterpret_cast<const std::uint8_t*>(value.data()), static_cast<std::int64_t>(value.size()));
}

// Items come oldest first and each is added as the newest, so the list keeps the file's order;
// duplicates and the limit are left to `add`. Each item goes from UTF-8 through wide text to bytes
// of the font code page, using the `font_cp` in force when its line is reached.
void load_history(SettingsStore& store, std::string_view value,
                  const HistoryEntry* (*add)(Histories&, std::string_view)) {
    std::size_t position = 0;
    while (const std::optional<std::string> item = next_history_item(value, position)) {
        add(store.histories, store.platform.code_pages.to_bytes(utf8_to_wide(*item), store.settings.font_cp));
    }
}

// Keys match exactly, case included, and an unknown key is ignored. When a key is repeated the
// last value wins, except that history keys go on adding to their list.
void apply_setting(SettingsStore& store, std::string_view key, std::string_view value) {
    Settings& settings = store.settings;
    for (const IntKey& k : int_keys) {
        if (k.name == key) {
            k.field(settings) = parse_value(value);
            // A hand-edited 0 becomes 1, and 1000 becomes 256.
            if (key == "tab_size") settings.tab_size = std::clamp(settings.tab_size, min_tab_size, max_tab_size);
            return;
        }
    }
    if (key == "font_bitmap_filename") {
        settings.font_bitmap_filename = utf8_to_wide(value);
    } else if (key == "font_cp") {
        settings.font_cp = parse_value(value);
    } else if (key == "portable") {
        settings.portable = parse_value(value);
    } else if (key == "zoom") {
        settings.zoom = std::clamp(parse_value(value), min_zoom, max_zoom);
    } else if (key == "find_history") {
        load_history(store, value, add_find_history);
    } else if (key == "replace_history") {
        load_history(store, value, add_replace_history);
    } else if (const auto slot = recent_slot(key)) {
        // Slots may come in any order: `recent_3` read first grows the list to three, leaving
        // slots 0 and 1 empty until their lines come or close_recent_gaps drops them.
        if (settings.recent_files.size() <= *slot) settings.recent_files.resize(*slot + 1);
        settings.recent_files[*slot] = utf8_to_wide(value);
    }
}

// A file that skipped a number or left one empty keeps the rest in order.
void close_recent_gaps(std::vector<WideString>& recent) {
    // Must wait until the last line is applied, since erasing earlier would shift entries away
    // from the slots their keys name.
    std::erase_if(recent, [](const WideString& path) { return path.empty(); });
}

// Lines end at LF or CR LF; a lone CR belongs to its line.
void apply_settings_text(SettingsStore& store, std::string_view text) {
    bool accepted = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final LF `end` is npos, and npos + 1 would wrap to 0, removing nothing and
        // looping forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);

        // A line without '=' is all key with an empty value, so `zoom` alone parses as 0 and is
        // clamped to 1.
        const std::size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view{} : line.substr(equals + 1);
        if (!key.empty() && key.front() == '[') {
            // Another section's header turns acceptance off until the next matching one. The match
            // is exact, so a trailing space makes it a different section.
            accepted = key == section_header;
        } else if (accepted) {
            apply_setting(store, key, value);
        }
    }
}

// A block of the process heap, released when it goes out of scope.
class HeapBuffer {
public:
    HeapBuffer(SettingsStore& store, std::size_t bytes)
        : heap_(store.platform.heap),
          data_(static_cast<char*>(allocate_or_report(store.platform.heap, store.platform.messages, bytes))) {}
    ~HeapBuffer() { heap_.release(data_); }
    HeapBuffer(const HeapBuffer&) = delete;
    HeapBuffer& operator=(const HeapBuffer&) = delete;
    char* data() const { return data_; }

private:
    Heap& heap_;
    char* data_;
};

// Reads the open file whole with one read and applies it; a file that is too
// large, or a read that fails or comes up short, applies nothing.
void read_and_apply(SettingsStore& store, FileHandle file) {
    Files& files = store.platform.files;
    std::uint64_t size = 0;
    // The limit is tested before the size is narrowed to the 32 bits the read takes.
    if (files.size(file, size) != error_code::success || size == 0 || size >= max_settings_file_size) return;
    const auto count = static_cast<std::uint32_t>(size);
    HeapBuffer buffer(store, count);
    if (buffer.data() == nullptr) return;
    std::uint32_t got = 0;
    if (files.read(file, buffer.data(), count, got) != error_code::success || got != count) return;
    std::string_view text(buffer.data(), count);
    // A UTF-8 byte order mark left in place would keep the first line from starting with '[', so a
    // header there would go unnoticed.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    text = text.substr(0, text.find('\0'));
    apply_settings_text(store, text);
    close_recent_gaps(store.settings.recent_files);
}

// --- writing

void append_line(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\r\n");
}

// Undoes load_history's conversion, taking the list from its front so that the oldest entry is
// written first.
WideString history_value(SettingsStore& store, const HistoryList& list) {
    HistoryValueWriter writer;
    for (const HistoryEntry& entry : list) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.text.data());
        writer.add(store.platform.code_pages.to_wide(bytes, entry.text.size(), store.settings.font_cp));
    }
    return writer.value();
}

std::string settings_text(SettingsStore& store) {
    Settings& settings = store.settings;
    std::string out;
    out.append(section_header).append("\r\n");
    for (const IntKey& k : int_keys) append_line(out, k.name, std::to_string(k.field(settings)));
    append_line(out, "font_bitmap_filename", wide_to_utf8(settings.font_bitmap_filename));
    // Written ahead of the histories, because load_history converts them with the code page known
    // by then.
    append_line(out, "font_cp", std::to_string(settings.font_cp));
    append_line(out, "find_history", wide_to_utf8(history_value(store, store.histories.find_history)));
    append_line(out, "replace_history", wide_to_utf8(history_value(store, store.histories.replace_history)));
    const std::vector<WideString>& recent = settings.recent_files;
    // Numbered from 1 to match recent_slot, which takes no number above the limit.
    for (std::size_t i = 0; i < recent.size() && i < max_recent_files; ++i) {
        append_line(out, std::string(recent_key) + std::to_string(i + 1), wide_to_utf8(recent[i]));
    }
    // Set by hand, so it stays in the file it was read from.
    append_line(out, "portable", std::to_string(store.settings.portable));
    append_line(out, "zoom", std::to_string(store.settings.zoom));
    return out;
}

// The flush is tried only after a complete write, and save_settings needs both to succeed before
// the new file may take the old one's place.
bool write_and_flush(Files& files, FileHandle file, std::string_view bytes) {
    return write_all(files, file, bytes.data(), bytes.size()) == error_code::success &&
           files.flush(file) == error_code::success;
}

}  // namespace

void load_settings(const Platform& platform, Settings& settings, Histories& histories) {
    SettingsStore store{platform, settings, histories};
    const WideString path = settings_path(store, u"lumaret.ini");
    if (path.empty()) return;
    Files& files = store.platform.files;
    const OpenResult opened = files.open_for_reading(path);
    if (opened.error != error_code::success) return;
    read_and_apply(store, opened.handle);
    files.close(opened.handle);
}

// The old file stays untouched until the new text is written, flushed and closed under the
// temporary name.
void save_settings(const Platform& platform, Settings& settings, Histories& histories) {
    SettingsStore store{platform, settings, histories};
    const WideString path = settings_path(store, u"lumaret.ini");
    const WideString temporary = settings_path(store, u"lumaret.ini.tmp");
    if (path.empty()) return;
    Files& files = store.platform.files;
    const OpenResult created = files.create_for_writing(temporary);
    if (created.error != error_code::success) return;
    const bool written = write_and_flush(files, created.handle, settings_text(store));
    files.close(created.handle);
    // A cut file would replace good settings with half of them; the old file
    // is the better one to keep.
    if (!written) {
        files.remove(temporary);
        return;
    }
    if (files.replace(temporary, path) == error_code::success) return;
    // When the replace fails, the finished text is copied to the old path instead. The temporary
    // file is removed only if that copy succeeds, so after a double failure it still holds the
    // complete new settings.
    if (files.copy(temporary, path) == error_code::success) files.remove(temporary);
}

}  // namespace lumaret

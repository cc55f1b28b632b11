// Times the core's real code paths on a given file; prints "NAME SECONDS".
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "app/file_follow.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "app/recovery_offer.h"
#include "document/document.h"
#include "find/search.h"
#include "platform/thread_work.h"
#include "inputs.h"
#include "posix_platform.h"
#include "recovery/journal_format.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/mouse.h"
#include "view/paint.h"

namespace lumaret::bench {
namespace {

struct BenchPlatform {
    PosixHeap heap;
    PosixFiles files;
    ConsoleMessages messages;
    NoWindow window;
    BenchClock clock;
    NoClipboard clipboard;
    Latin1CodePages code_pages;
    ThreadWork journal_writer;
    Platform platform{heap, files, messages, window, clock, clipboard, code_pages};
};

// Journals the document's edits from now on, in the user's journal folder
// under the local program data, here the scratch folder `folder`.
void start_journal(Editor& editor, BenchPlatform& bench, const char* folder) {
    bench.files.program_folder = path_from(folder) + u"/";
    bench.files.local_folder = path_from(folder) + u"/";
    editor.recovery.start(bench.journal_writer, journal_folders(bench.files, false), u"bench");
}

template <typename Action>
bool timed(const char* name, Action action) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = action();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%s %.3f\n", name, seconds.count());
    return ok;
}

bool load(Editor& editor, BenchPlatform& bench, const char* file) {
    return timed("load", [&] {
        load_file(editor, path_from(file));
        return bench.messages.shown == 0;
    });
}

std::int32_t run(Editor& editor, ActionCode code, const char* text = "") {
    return execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(text),
                          static_cast<std::int32_t>(std::strlen(text)));
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void print_median(const char* name, std::vector<double> times) {
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    // Tenths of a microsecond: the targets of one edit lie well under a
    // millisecond, and a journal adds a fraction of a microsecond to them.
    std::printf("%s %.7f\n", name, *middle);
}

// The journal's hand-overs to its writer: how long write_pending() holds the
// window, and how long until the records are on the disk.
struct HandOvers {
    std::vector<double> pending;
    std::vector<double> on_disk;

    void hand_over(RecoveryJournal& journal) {
        const auto start = std::chrono::steady_clock::now();
        journal.write_pending();
        pending.push_back(seconds_since(start));
        journal.flush();
        on_disk.push_back(seconds_since(start));
    }
};

// Runs one action `repeats` times and prints the median time of one. With a
// journal on, its records go to the writer every 100 actions, as the
// program's timer hands them over every 2 s; the writer is idle again before
// the next action is timed.
void median_of(const char* name, int repeats, Editor& editor, ActionCode code, const char* text = "",
               HandOvers* hand_overs = nullptr) {
    constexpr int hand_over_every = 100;
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run(editor, code, text);
        times.push_back(seconds_since(start));
        if (hand_overs != nullptr && editor.recovery.active() && (i + 1) % hand_over_every == 0) {
            hand_overs->hand_over(editor.recovery);
        }
    }
    print_median(name, std::move(times));
}

// Typing, Enter and Delete Line at the middle line, then undoing them all and
// redoing them all. The first key stands alone: a journal's first record
// measures the whole document to choose what its header holds.
void edit(Editor& editor) {
    constexpr int repeats = 1000;
    move_caret(editor, 0, editor.document.lines().count() / 2,
               {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    median_of("first_type", 1, editor, ActionCode::type_text, "x");
    HandOvers hand_overs;
    median_of("type", repeats, editor, ActionCode::type_text, "x", &hand_overs);
    median_of("enter", repeats, editor, ActionCode::new_line, "", &hand_overs);
    median_of("delete_line", repeats, editor, ActionCode::delete_line, "", &hand_overs);
    if (!hand_overs.pending.empty()) {
        print_median("write_pending", hand_overs.pending);
        print_median("on_disk", hand_overs.on_disk);
    }
    timed("undo_all", [&] {
        while (!editor.document.history().undo_list.empty()) run(editor, ActionCode::undo);
        return true;
    });
    timed("redo_all", [&] {
        while (!editor.document.history().redo_list.empty()) run(editor, ActionCode::redo);
        return true;
    });
}

// Keys on the first line of a long-line file with the caret at its start,
// middle and near its end: each key's median, the first edit (which copies a
// line still inside the loaded file), then undo and redo of the edits made
// there but Enter's, which are undone at once to keep the line whole.
void long_line(Editor& editor, int repeats) {
    const std::int32_t width = line_width(editor, 0);
    const std::int32_t lines = editor.document.lines().count();
    // Near the end rather than at it, so that Delete has a byte to take.
    const std::pair<const char*, std::int32_t> places[] = {{"start", 0}, {"middle", width / 2}, {"end", width - 64}};
    char name[64];
    for (const auto& [place, column] : places) {
        const auto go = [&] {
            move_caret(editor, column, 0, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
        };
        const auto key = [&](const char* what, ActionCode code, const char* text = "") {
            std::snprintf(name, sizeof name, "%s.%s", place, what);
            go();
            median_of(name, repeats, editor, code, text);
        };
        go();
        std::snprintf(name, sizeof name, "%s.first_type", place);
        median_of(name, 1, editor, ActionCode::type_text, "x");
        key("type", ActionCode::type_text, "x");
        key("enter", ActionCode::new_line);
        // The line goes back together, so the next keys find it whole.
        while (editor.document.lines().count() > lines) run(editor, ActionCode::undo);
        key("backspace", ActionCode::backspace);
        key("delete", ActionCode::delete_forward);
        key("right", ActionCode::right);
        key("left", ActionCode::left);
        key("end", ActionCode::line_end);
        key("home", ActionCode::line_start);
        key("shift_end", ActionCode::shift_line_end);
        std::snprintf(name, sizeof name, "%s.undo_all", place);
        timed(name, [&] {
            while (!editor.document.history().undo_list.empty()) run(editor, ActionCode::undo);
            return true;
        });
        std::snprintf(name, sizeof name, "%s.redo_all", place);
        timed(name, [&] {
            while (!editor.document.history().redo_list.empty()) run(editor, ActionCode::redo);
            return true;
        });
    }
}

// A window whose scroll bars keep their place as Win32's do, so that a view
// far right on a long line paints the cells it would show there.
class ScrollingWindow : public NoWindow {
public:
    bool has_scroll_bar(ScrollAxis) override { return true; }
    bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) override {
        state = bars_[static_cast<int>(axis)];
        return true;
    }
    void write_scroll_pos(ScrollAxis axis, int pos) override {
        ScrollBarState& s = bars_[static_cast<int>(axis)];
        s.pos = std::clamp(pos, s.min, std::max(s.min, s.max - std::max(s.page, 1) + 1));
    }
    void set_scroll_range(ScrollAxis axis, int max, int page) override {
        ScrollBarState& s = bars_[static_cast<int>(axis)];
        s.max = std::max(max, 0);
        s.page = std::clamp(page, 0, s.max + 1);
        write_scroll_pos(axis, s.pos);
    }

private:
    ScrollBarState bars_[2];
};

// Takes the cells the paint draws and keeps only their number.
class CountingCanvas : public Canvas {
public:
    void fill_rect(const Rect&, Rgb) override { ++calls; }
    void draw_glyph(int, int, std::uint8_t, Rgb, Rgb) override { ++calls; }
    void set_pixel(int, int, Rgb) override { ++calls; }
    void invert_rect(const Rect&) override { ++calls; }
    std::int64_t calls = 0;
};

// Moves on the first line of a long-line file with the caret at its start,
// middle and near its end, each with the repaint of the whole view that the
// window then does (status bar and caret included), and a click in the view.
bool long_line_moves(BenchPlatform& bench, const char* file, int repeats) {
    ScrollingWindow window;
    Platform platform{bench.heap, bench.files, bench.messages, window, bench.clock, bench.clipboard, bench.code_pages};
    Editor editor(platform);
    build_empty_document(editor);
    if (!load(editor, bench, file)) return false;
    CountingCanvas canvas;
    const Size view = window.edit_client_size();
    timed("first_width", [&] { return line_width(editor, 0) > 0; });
    const std::int32_t width = line_width(editor, 0);
    const std::pair<const char*, std::int32_t> places[] = {{"start", 0}, {"middle", width / 2}, {"end", width - 64}};
    char name[64];
    for (const auto& [place, column] : places) {
        const auto go = [&] {
            move_caret(editor, column, 0, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
        };
        const auto key = [&](const char* what, ActionCode code) {
            std::snprintf(name, sizeof name, "%s.%s", place, what);
            go();
            std::vector<double> times;
            for (int i = 0; i < repeats; ++i) {
                const auto start = std::chrono::steady_clock::now();
                run(editor, code);
                paint_edit_view(editor, canvas, {0, 0, view.width, view.height});
                times.push_back(seconds_since(start));
            }
            print_median(name, std::move(times));
        };
        key("right", ActionCode::right);
        key("left", ActionCode::left);
        key("end", ActionCode::line_end);
        key("home", ActionCode::line_start);
        key("shift_end", ActionCode::shift_line_end);
        std::snprintf(name, sizeof name, "%s.click", place);
        go();
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i) {
            const auto start = std::chrono::steady_clock::now();
            left_click(editor, {view.width / 2 + (i % 7) * 8, 5}, false);
            paint_edit_view(editor, canvas, {0, 0, view.width, view.height});
            times.push_back(seconds_since(start));
        }
        print_median(name, std::move(times));
    }
    return canvas.calls > 0;
}

// A command over the whole document, then its undo and redo; outdent first
// indents, untimed, so that every line has a TAB to lose.
bool whole_document(Editor& editor, const char* command) {
    run(editor, ActionCode::select_all);
    ActionCode code = ActionCode::make_uppercase;
    if (std::strcmp(command, "indent") == 0) {
        code = ActionCode::increase_indent;
    } else if (std::strcmp(command, "outdent") == 0) {
        run(editor, ActionCode::increase_indent);
        code = ActionCode::decrease_indent;
    } else if (std::strcmp(command, "uppercase") != 0) {
        return false;
    }
    timed(command, [&] { return run(editor, code) == 0; });
    timed("undo", [&] { return run(editor, ActionCode::undo) == 0; });
    timed("redo", [&] { return run(editor, ActionCode::redo) == 0; });
    return true;
}

// A check of the whole document, to tell that a recovery gave back what was
// edited.
std::uint32_t document_crc(const Document& document) {
    std::uint32_t crc = 0;
    for (std::int32_t i = 0; i < document.lines().count(); ++i) {
        const LineBytes line = document.lines().bytes(i);
        line.for_each_stretch(0, line.length, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t) {
            crc = crc32({bytes, static_cast<std::size_t>(count)}, crc);
        });
    }
    return crc;
}

std::string crc_path(const char* folder) { return std::string(folder) + "/document.crc"; }

// Ten thousand small edits spread over the loaded file, typing, Enter and
// Delete in turn, journalled as the program's timer would over a session.
// Then the process dies as in a crash: the journal stays, and the document's
// check goes beside it for the recovery to compare. Made from the top down,
// the edits move the line table's gap little; `scattered` over the file, each
// Enter and each joining Delete moves it across much of the table, in the
// session and in the replay alike.
[[noreturn]] void record_journal(Editor& editor, const char* folder, bool scattered) {
    constexpr int edits = 10000;
    // A step prime to the count visits each of the ten thousand places once.
    constexpr int scattering_step = 3967;
    timed("edits", [&] {
        for (int i = 0; i < edits; ++i) {
            const int place = scattered ? i * scattering_step % edits : i;
            const auto line = static_cast<std::int32_t>(std::int64_t{editor.document.lines().count()} * place / edits);
            move_caret(editor, 0, line, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
            switch (i % 4) {
                case 0: run(editor, ActionCode::type_text, "edited "); break;
                case 1: run(editor, ActionCode::new_line); break;
                case 2: run(editor, ActionCode::delete_forward); break;
                default: run(editor, ActionCode::type_text, "x"); break;
            }
            if ((i + 1) % 1000 == 0) editor.recovery.write_pending();
        }
        return true;
    });
    editor.recovery.flush();
    std::FILE* out = std::fopen(crc_path(folder).c_str(), "w");
    const bool written = out != nullptr && std::fprintf(out, "%08" PRIx32 "\n", document_crc(editor.document)) > 0;
    if (out != nullptr && std::fclose(out) != 0) std::_Exit(1);
    std::fflush(stdout);
    // Leaving without the Editor's destructor, which would end the journal.
    std::_Exit(written ? 0 : 1);
}

// The journal `record_journal` left recovered at start-up, answering Yes;
// false when the document it gives is not the one recorded.
bool recover_journal(Editor& editor, BenchPlatform& bench, const char* folder) {
    std::uint32_t expected = 0;
    std::FILE* in = std::fopen(crc_path(folder).c_str(), "r");
    if (in == nullptr) return false;
    const bool read = std::fscanf(in, "%" SCNx32, &expected) == 1;
    std::fclose(in);
    if (!read) return false;
    bench.messages.answer = MessageChoice::yes;
    if (!timed("recover", [&] { return offer_recovery(editor, std::nullopt); })) return false;
    return editor.document.modified() && document_crc(editor.document) == expected;
}

// A log of the file's size growing by a MiB a second: `appends` times a MiB
// of lines goes on the file's end, and each look of the follow timer that
// takes it in is timed, the caret at the end so that the view follows.
bool follow_appends(Editor& editor, BenchPlatform& bench, const char* file, int appends) {
    if (!load(editor, bench, file)) return false;
    editor.settings.follow = 1;
    run(editor, ActionCode::document_end);
    const std::string line(99, 'g');
    std::string piece;
    while (piece.size() < (1u << 20)) piece += line + "\n";
    std::vector<double> times;
    for (int i = 0; i < appends; ++i) {
        std::FILE* out = std::fopen(file, "ab");
        if (out == nullptr || std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) return false;
        std::fclose(out);
        const std::int32_t lines_before = editor.document.lines().count();
        const auto start = std::chrono::steady_clock::now();
        follow_file_end(editor);
        times.push_back(seconds_since(start));
        if (editor.document.lines().count() <= lines_before || bench.messages.shown != 0) return false;
    }
    const double slowest = *std::max_element(times.begin(), times.end());
    print_median("follow_append", times);
    std::printf("follow_append_max %.7f\n", slowest);
    return editor.selection.caret.line == editor.document.lines().count() - 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: lumaret-bench load FILE\n"
                 "       lumaret-bench save FILE OUT\n"
                 "       lumaret-bench edit-save FILE\n"
                 "       lumaret-bench find FILE TEXT\n"
                 "       lumaret-bench replace-all FILE FIND REPL [JOURNAL_FOLDER]\n"
                 "       lumaret-bench replace-all-word FILE FIND REPL\n"
                 "       lumaret-bench replace-all-regex FILE PATTERN REPL\n"
                 "       lumaret-bench find-regex FILE PATTERN\n"
                 "       lumaret-bench edit FILE [JOURNAL_FOLDER]\n"
                 "       lumaret-bench long-line FILE [REPEATS]\n"
                 "       lumaret-bench long-line-moves FILE [REPEATS]\n"
                 "       lumaret-bench indent|outdent|uppercase FILE\n"
                 "       lumaret-bench journal-record FILE JOURNAL_FOLDER [scattered]\n"
                 "       lumaret-bench journal-recover JOURNAL_FOLDER\n"
                 "       lumaret-bench follow FILE APPENDS\n"
                 "       lumaret-bench generate lines-1g|lines-100m|long-line-100m|short-lines-50m|tab-line-100m|\n"
                 "                         numbered-lines-1m OUT\n");
    return 2;
}

}  // namespace
}  // namespace lumaret::bench

int main(int argc, char** argv) {
    using namespace lumaret;
    using namespace lumaret::bench;
    if (argc < 3) return usage();
    if (std::strcmp(argv[1], "generate") == 0 && argc == 4) return generate_input(argv[2], argv[3]) ? 0 : 1;
    BenchPlatform bench;
    Editor editor(bench.platform);
    build_empty_document(editor);
    if (std::strcmp(argv[1], "load") == 0 && argc == 3) {
        return load(editor, bench, argv[2]) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "save") == 0 && argc == 4) {
        if (!load(editor, bench, argv[2])) return 1;
        editor.document.set_file_path(path_from(argv[3]));
        return timed("save", [&] { return save_file(editor); }) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "edit-save") == 0 && argc == 3) {
        // One key at the top, then Save over the file itself, which the
        // document of a large file reads its other lines from.
        if (!load(editor, bench, argv[2])) return 1;
        run(editor, ActionCode::type_text, "x");
        return timed("save", [&] { return save_file(editor); }) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "find") == 0 && argc == 4) {
        if (!load(editor, bench, argv[2])) return 1;
        run(editor, ActionCode::set_find_text, argv[3]);
        return timed("find", [&] { return find_next(editor, editor.search_texts, 1, {.silent = true}); }) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "find-regex") == 0 && argc == 4) {
        if (!load(editor, bench, argv[2])) return 1;
        // Match case, as grep searches.
        run(editor, ActionCode::match_case_on);
        run(editor, ActionCode::regex_on);
        run(editor, ActionCode::set_find_text, argv[3]);
        timed("find", [&] { return find_next(editor, editor.search_texts, 1, {.silent = true}); });
        return 0;
    }
    const bool whole_word = std::strcmp(argv[1], "replace-all-word") == 0;
    const bool regex = std::strcmp(argv[1], "replace-all-regex") == 0;
    if ((std::strcmp(argv[1], "replace-all") == 0 && (argc == 5 || argc == 6)) ||
        ((whole_word || regex) && argc == 5)) {
        if (argc == 6) start_journal(editor, bench, argv[5]);
        if (!load(editor, bench, argv[2])) return 1;
        // Match case, as sed and vim replace.
        run(editor, ActionCode::match_case_on);
        if (whole_word) run(editor, ActionCode::whole_word_on);
        if (regex) run(editor, ActionCode::regex_on);
        run(editor, ActionCode::set_find_text, argv[3]);
        run(editor, ActionCode::set_replace_text, argv[4]);
        timed("replace_all", [&] { return run(editor, ActionCode::replace_all) == 0; });
        // The next tick of the journal's timer: a change this large makes a
        // snapshot, the whole document written anew.
        if (editor.recovery.active()) {
            HandOvers hand_over;
            hand_over.hand_over(editor.recovery);
            std::printf("write_pending %.3f\non_disk %.3f\n", hand_over.pending[0], hand_over.on_disk[0]);
        }
        timed("undo", [&] { return run(editor, ActionCode::undo) == 0; });
        timed("redo", [&] { return run(editor, ActionCode::redo) == 0; });
        return 0;
    }
    if (std::strcmp(argv[1], "edit") == 0 && (argc == 3 || argc == 4)) {
        if (argc == 4) start_journal(editor, bench, argv[3]);
        if (!load(editor, bench, argv[2])) return 1;
        edit(editor);
        return 0;
    }
    if (std::strcmp(argv[1], "long-line") == 0 && (argc == 3 || argc == 4)) {
        if (!load(editor, bench, argv[2])) return 1;
        long_line(editor, argc == 4 ? std::atoi(argv[3]) : 101);
        return 0;
    }
    if (std::strcmp(argv[1], "long-line-moves") == 0 && (argc == 3 || argc == 4)) {
        return long_line_moves(bench, argv[2], argc == 4 ? std::atoi(argv[3]) : 101) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "journal-record") == 0 &&
        (argc == 4 || (argc == 5 && std::strcmp(argv[4], "scattered") == 0))) {
        start_journal(editor, bench, argv[3]);
        if (!load(editor, bench, argv[2])) return 1;
        record_journal(editor, argv[3], argc == 5);
    }
    if (std::strcmp(argv[1], "follow") == 0 && argc == 4) {
        return follow_appends(editor, bench, argv[2], std::atoi(argv[3])) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "journal-recover") == 0 && argc == 3) {
        start_journal(editor, bench, argv[2]);
        return recover_journal(editor, bench, argv[2]) ? 0 : 1;
    }
    if (argc == 3 && (std::strcmp(argv[1], "indent") == 0 || std::strcmp(argv[1], "outdent") == 0 ||
                      std::strcmp(argv[1], "uppercase") == 0)) {
        if (!load(editor, bench, argv[2])) return 1;
        return whole_document(editor, argv[1]) ? 0 : 1;
    }
    return usage();
}

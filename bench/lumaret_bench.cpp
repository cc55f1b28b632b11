// Times the core's real code paths on a given file; prints "NAME SECONDS".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "find/search.h"
#include "inputs.h"
#include "posix_platform.h"
#include "view/caret_motion.h"

namespace lumaret::bench {
namespace {

struct BenchPlatform {
    PosixHeap heap;
    PosixFiles files;
    ConsoleMessages messages;
    NoWindow window;
    NoClock clock;
    NoClipboard clipboard;
    Latin1CodePages code_pages;
    Platform platform{heap, files, messages, window, clock, clipboard, code_pages};
};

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

// Runs one action `repeats` times and prints the median time of one.
void median_of(const char* name, int repeats, Editor& editor, ActionCode code, const char* text = "") {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run(editor, code, text);
        times.push_back(seconds_since(start));
    }
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    // Microseconds: the targets of one edit lie well under a millisecond.
    std::printf("%s %.6f\n", name, times[static_cast<std::size_t>(repeats / 2)]);
}

// Typing, Enter and Delete Line at the middle line, then undoing them all and
// redoing them all.
void edit(Editor& editor) {
    constexpr int repeats = 1000;
    move_caret(editor, 0, editor.document.lines().count() / 2,
               {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    median_of("type", repeats, editor, ActionCode::type_text, "x");
    median_of("enter", repeats, editor, ActionCode::new_line);
    median_of("delete_line", repeats, editor, ActionCode::delete_line);
    timed("undo_all", [&] {
        while (!editor.document.history().undo_list.empty()) run(editor, ActionCode::undo);
        return true;
    });
    timed("redo_all", [&] {
        while (!editor.document.history().redo_list.empty()) run(editor, ActionCode::redo);
        return true;
    });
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

int usage() {
    std::fprintf(stderr,
                 "usage: lumaret-bench load FILE\n"
                 "       lumaret-bench save FILE OUT\n"
                 "       lumaret-bench find FILE TEXT\n"
                 "       lumaret-bench replace-all FILE FIND REPL\n"
                 "       lumaret-bench replace-all-word FILE FIND REPL\n"
                 "       lumaret-bench edit FILE\n"
                 "       lumaret-bench indent|outdent|uppercase FILE\n"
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
    if (std::strcmp(argv[1], "find") == 0 && argc == 4) {
        if (!load(editor, bench, argv[2])) return 1;
        run(editor, ActionCode::set_find_text, argv[3]);
        return timed("find", [&] { return find_next(editor, editor.search_texts, 1, false, true); }) ? 0 : 1;
    }
    const bool whole_word = std::strcmp(argv[1], "replace-all-word") == 0;
    if ((std::strcmp(argv[1], "replace-all") == 0 || whole_word) && argc == 5) {
        if (!load(editor, bench, argv[2])) return 1;
        // Match case, as sed and vim replace.
        run(editor, ActionCode::match_case_on);
        if (whole_word) run(editor, ActionCode::whole_word_on);
        run(editor, ActionCode::set_find_text, argv[3]);
        run(editor, ActionCode::set_replace_text, argv[4]);
        timed("replace_all", [&] { return run(editor, ActionCode::replace_all) == 0; });
        timed("undo", [&] { return run(editor, ActionCode::undo) == 0; });
        timed("redo", [&] { return run(editor, ActionCode::redo) == 0; });
        return 0;
    }
    if (std::strcmp(argv[1], "edit") == 0 && argc == 3) {
        if (!load(editor, bench, argv[2])) return 1;
        edit(editor);
        return 0;
    }
    if (argc == 3 && (std::strcmp(argv[1], "indent") == 0 || std::strcmp(argv[1], "outdent") == 0 ||
                      std::strcmp(argv[1], "uppercase") == 0)) {
        if (!load(editor, bench, argv[2])) return 1;
        return whole_document(editor, argv[1]) ? 0 : 1;
    }
    return usage();
}

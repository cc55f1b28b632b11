/*
 * Splits a command line into tokens and picks out the file to open, the line to go to and the
 * journal to recover. All the lookups share one token reader, and each starts again from the whole
 * text and passes over the program's path first. Opening runs in two steps: the name is matched
 * against the disk, then the file is loaded and the caret moved through the executor's Go To Line
 * action.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstring>

#include "app/editor.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "common/text.h"

namespace lumaret {
namespace {

bool is_blank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

// Reads one token from `at`, leaving `at` after it.
WideString read_token(const WideString& text, std::size_t& at) {
    while (at < text.size() && is_blank(text[at])) ++at;
    WideString token;
    bool quoted = false;
    while (at < text.size()) {
        const char16_t c = text[at];
        if (c == u'"') {
            // The pair is tested before the single quote, inside and outside quotes alike, so
            // "a""b" reads as a"b and the quoting state stays as it was.
            if (at + 1 < text.size() && text[at + 1] == u'"') {
                token += u'"';
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        // A blank ends the token only outside quotes; a quote left open runs to the end of the
        // text.
        if (!quoted && is_blank(c)) break;
        token += c;
        ++at;
    }
    return token;
}

bool is_recover_switch(const WideString& token) {
    const WideString word = u"/recover";
    // Equal lengths keep token[i] in range below and rule out longer words that merely begin with
    // the switch.
    if (token.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Only A to Z are folded, by adding 32: 'R' (82) becomes 'r' (114).
        const char16_t c = token[i] >= u'A' && token[i] <= u'Z' ? static_cast<char16_t>(token[i] + 32) : token[i];
        if (c != word[i]) return false;
    }
    return true;
}

// Calls `take` with each token after the program's path, in order.
template <typename Take>
void for_each_argument(const WideString& command_line, Take take) {
    std::size_t at = 0;
    read_token(command_line, at);
    for (;;) {
        while (at < command_line.size() && is_blank(command_line[at])) ++at;
        // Blanks are skipped before this test, so trailing ones end the loop instead of yielding
        // an empty token.
        if (at >= command_line.size()) return;
        take(read_token(command_line, at));
    }
}

}  // namespace

std::optional<std::int32_t> line_switch(const WideString& token) {
    // At least one digit is needed, so a bare "-n" is no switch and counts as a file name.
    if (token.size() < 3 || (token[0] != u'-' && token[0] != u'/') || (token[1] != u'n' && token[1] != u'N')) {
        return std::nullopt;
    }
    std::int64_t line = 0;
    for (std::size_t i = 2; i < token.size(); ++i) {
        if (token[i] < u'0' || token[i] > u'9') return std::nullopt;
        // Any line past the last is the last, so a huge number only saturates.
        line = std::min<std::int64_t>(line * 10 + (token[i] - u'0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(line);
}

WideString file_argument(const WideString& command_line) {
    std::optional<WideString> file;
    for_each_argument(command_line, [&](WideString token) {
        if (!file && !line_switch(token)) file = std::move(token);
    });
    return file.value_or(WideString());
}

std::optional<std::int32_t> line_to_open(const WideString& command_line) {
    std::optional<std::int32_t> line;
    for_each_argument(command_line, [&](const WideString& token) {
        // Each later switch overwrites the earlier one, so "-n5 -n9" gives 9.
        if (const auto asked = line_switch(token)) line = asked;
    });
    return line;
}

std::optional<WideString> journal_to_recover(const WideString& command_line) {
    std::size_t at = 0;
    read_token(command_line, at);
    // A switch with no name after it still gives a value, an empty string; nothing is returned
    // only when the first argument is another word.
    if (!is_recover_switch(read_token(command_line, at))) return std::nullopt;
    return read_token(command_line, at);
}

WideString command_line_argument(const WideString& command_line) {
    std::size_t at = 0;
    read_token(command_line, at);
    return read_token(command_line, at);
}

std::optional<WideString> file_to_open(Editor& editor, const WideString& command_line) {
    if (is_recover_switch(command_line_argument(command_line))) return std::nullopt;
    const WideString argument = file_argument(command_line);
    if (argument.empty()) return std::nullopt;
    // A name longer than a path buffer holds is passed on whole, so the system
    // refuses it rather than opening a shortened name.
    const std::optional<WideString> found =
        argument.size() > max_text_length ? std::nullopt : editor.platform.files.find_first(argument);
    // With no match on the disk the name goes on as typed, so load_file decides what becomes of
    // it.
    if (!found) return argument;
    // The match replaces only the part after the last backslash: for "C:\a\FOO.txt" and a match
    // "foo.txt" the folder is "C:\a\" and the result "C:\a\foo.txt".
    const std::size_t slash = argument.rfind(u'\\');
    const WideString folder = slash == WideString::npos ? WideString() : argument.substr(0, slash + 1);
    return limit_text(folder + *found);
}

void open_named_file(Editor& editor, const WideString& path, const WideString& command_line) {
    load_file(editor, path);
    const std::optional<std::int32_t> line = line_to_open(command_line);
    // The document carries this path only if the load took effect; otherwise the caret would move
    // in whatever document is still open.
    if (!line || editor.document.file_path() != path) return;
    // Go To Line takes the line's index and clamps it to the document.
    const std::int32_t index = *line > 0 ? *line - 1 : 0;
    // The action takes its index as raw bytes in the machine's own order: "-n120" sends 119, and
    // both "-n0" and "-n1" send 0.
    std::uint8_t payload[sizeof index];
    std::memcpy(payload, &index, sizeof index);
    execute_action(editor, ActionCode::go_to_line, payload, sizeof payload);
}

void open_from_command_line(Editor& editor, const WideString& command_line) {
    if (const auto path = file_to_open(editor, command_line)) open_named_file(editor, *path, command_line);
}

}  // namespace lumaret

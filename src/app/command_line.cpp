#include "app/command_line.h"

#include "app/editor.h"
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
            if (at + 1 < text.size() && text[at + 1] == u'"') {
                token += u'"';
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        if (!quoted && is_blank(c)) break;
        token += c;
        ++at;
    }
    return token;
}

bool is_recover_switch(const WideString& token) {
    const WideString word = u"/recover";
    if (token.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char16_t c = token[i] >= u'A' && token[i] <= u'Z' ? static_cast<char16_t>(token[i] + 32) : token[i];
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<WideString> journal_to_recover(const WideString& command_line) {
    std::size_t at = 0;
    read_token(command_line, at);
    if (!is_recover_switch(read_token(command_line, at))) return std::nullopt;
    return read_token(command_line, at);
}

WideString command_line_argument(const WideString& command_line) {
    std::size_t at = 0;
    read_token(command_line, at);
    return read_token(command_line, at);
}

std::optional<WideString> file_to_open(Editor& editor, const WideString& command_line) {
    const WideString argument = command_line_argument(command_line);
    if (argument.empty() || is_recover_switch(argument)) return std::nullopt;
    // A name longer than a path buffer holds is passed on whole, so the system
    // refuses it rather than opening a shortened name.
    const std::optional<WideString> found =
        argument.size() > max_text_length ? std::nullopt : editor.platform.files.find_first(argument);
    if (!found) return argument;
    const std::size_t slash = argument.rfind(u'\\');
    const WideString folder = slash == WideString::npos ? WideString() : argument.substr(0, slash + 1);
    return limit_text(folder + *found);
}

void open_from_command_line(Editor& editor, const WideString& command_line) {
    if (const auto path = file_to_open(editor, command_line)) load_file(editor, *path);
}

}  // namespace lumaret

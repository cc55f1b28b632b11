/*
 * Keeps the list of recent paths in the editor's settings, newest first, and builds the menu texts
 * for it. Paths are made full before they are listed, and are then compared by spelling alone,
 * without asking the disk. Opening an entry goes through the executor's open action, and the
 * document's path afterwards tells whether it worked.
 */
#include "app/recent_files.h"

#include <algorithm>
#include <cstdint>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "settings/settings.h"

namespace lumaret {
namespace {

char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool same_file_name(const WideString& a, const WideString& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

// A path as the open action takes it: UTF-16 with its NUL, as bytes.
std::vector<std::uint8_t> path_payload(const WideString& path) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((path.size() + 1) * 2);
    for (const char16_t c : path) {
        // Low byte first: u'A' (0x0041) becomes 41 00.
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

bool is_missing(ErrorCode error) { return error == error_code::file_not_found || error == 3; }

}  // namespace

void add_recent_file(std::vector<WideString>& recent, const WideString& path) {
    if (path.empty()) return;
    // Removing the old entry first moves a reopened file to the front instead of listing it twice,
    // and the newest spelling wins.
    remove_recent_file(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > max_recent_files) recent.resize(max_recent_files);
}

void remove_recent_file(std::vector<WideString>& recent, const WideString& path) {
    std::erase_if(recent, [&](const WideString& listed) { return same_file_name(listed, path); });
}

WideString shorten_path(const WideString& path, std::size_t length) {
    static constexpr char16_t dots[] = u"...";
    constexpr std::size_t dots_length = 3;
    if (path.size() <= length) return path;
    if (length <= dots_length) return path.substr(0, length);
    const std::size_t slash = path.rfind(u'\\');
    const std::size_t name_length = slash == WideString::npos ? 0 : path.size() - slash;
    // The start shows the drive or share, the name which file it is; a few
    // characters of the start at least, or the cut goes through the name.
    constexpr std::size_t least_start = 3;
    // The name's length includes its backslash. "C:\projects\lumaret\notes.txt" cut to 20 has a
    // name of 10, leaving 7 for the start: "C:\proj...\notes.txt".
    if (name_length > 0 && name_length + dots_length + least_start <= length) {
        return path.substr(0, length - dots_length - name_length) + dots + path.substr(slash);
    }
    const std::size_t kept = length - dots_length;
    // The start gets the odd character: a length of 10 keeps 7, 4 in front and 3 at the end.
    const std::size_t head = (kept + 1) / 2;
    return path.substr(0, head) + dots + path.substr(path.size() - (kept - head));
}

WideString recent_menu_text(std::size_t index, const WideString& path) {
    WideString text = u"&";
    text += static_cast<char16_t>(u'1' + index);
    text += u' ';
    // Shortened before the doubling, so the cut can't split a doubled "&"; the menu text may thus
    // be longer than the limit.
    for (const char16_t c : shorten_path(path, recent_menu_path_length)) {
        text += c;
        if (c == u'&') text += u'&';
    }
    return text;
}

void remember_recent_file(Editor& editor, const WideString& path) {
    // A name from the command line may leave out the folder it was given in.
    const WideString full = editor.platform.files.full_path(path);
    add_recent_file(editor.settings.recent_files, full);
    if (editor.recent_documents != nullptr) editor.recent_documents->add_recent_document(full);
}

void open_recent_file(Editor& editor, std::size_t index) {
    if (index >= editor.settings.recent_files.size()) return;
    // A copy, because remove_recent_file compares against the path while it erases from this same
    // list.
    const WideString path = editor.settings.recent_files[index];
    if (!confirm_discard_changes(editor)) return;
    const std::vector<std::uint8_t> payload = path_payload(path);
    execute_action(editor, ActionCode::open_path, payload.data(), static_cast<std::int32_t>(payload.size()));
    if (editor.document.file_path() == path) return;
    FileStamp stamp;
    // Only a missing file loses its entry; one that failed to open for another reason stays listed
    // and can be tried again.
    if (is_missing(editor.platform.files.stamp_of(path, stamp))) {
        remove_recent_file(editor.settings.recent_files, path);
    }
}

}  // namespace lumaret

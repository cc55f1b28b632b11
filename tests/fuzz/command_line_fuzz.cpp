// Any UTF-16 text as a command line: reading its file name neither crashes
// nor reads past the text, the second token without quotes is the second
// blank-separated field, a name quoted with its quotes doubled comes back
// unchanged, a line switch is never the name, and opening what it names
// either loads that file, with the caret on the line asked for, or shows the
// "Failed to open" box over an untitled document.
#include <cstdint>
#include <string>

#include "app/command_line.h"
#include "app/document_session.h"
#include "app/editor.h"
#include "support/document_check.h"
#include "support/fake_platform.h"
#include "support/memory_files.h"

namespace lumaret::fuzzing {
namespace {

bool is_blank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

// The second run of non-blank units, for text without quotes.
WideString second_field(const WideString& text) {
    std::size_t at = 0;
    for (int field = 0; field < 2; ++field) {
        while (at < text.size() && is_blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !is_blank(text[at])) ++at;
        if (field == 1) return text.substr(start, at - start);
    }
    return {};
}

WideString quoted(const WideString& name) {
    WideString out = u"\"";
    for (const char16_t c : name) out += c == u'"' ? WideString(u"\"\"") : WideString(1, c);
    return out + u"\"";
}

}  // namespace
}  // namespace lumaret::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret;
    using namespace lumaret::fuzzing;
    WideString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);

    const WideString argument = command_line_argument(text);
    require(argument.size() <= text.size(), "the name is no longer than the command line");
    if (text.find(u'"') == WideString::npos) {
        require(argument == second_field(text), "without quotes the name is the second field");
    }
    // Quoting cannot carry a name that is empty or starts with a quote: its
    // opening quote and the first doubled one would read as a pair.
    if (!text.empty() && text[0] != u'"') {
        require(command_line_argument(u"lumaret.exe " + quoted(text) + u" more") == text,
                "a quoted name comes back as it was");
    }

    const WideString name = journal_to_recover(text) ? WideString() : file_argument(text);
    require(name.empty() || !line_switch(name), "a line switch is never the name");

    testing::FakePorts ports;
    testing::MemoryFiles files;
    Editor editor(ports.with(files));
    const std::vector<testing::ShownMessage>& shown = ports.messages.shown;
    require(build_empty_document(editor), "the first document builds");
    // The name itself exists when it is short enough for the system's paths.
    if (!name.empty() && name.size() < 260) files.contents[name] = "named file\n";
    open_from_command_line(editor, text);
    check_document(editor);
    if (name.empty()) {
        require(shown.empty() && !editor.document.file_path(), "no name opens nothing");
    } else if (name.size() < 260) {
        require(shown.empty() && editor.document.file_path() == name, "an existing name opens");
        require(document_bytes(editor) == "named file\n", "the named file's bytes are the document");
        const std::optional<std::int32_t> line = line_to_open(text);
        require(editor.selection.caret.line == (line && *line > 1 ? 1 : 0), "the caret is on the line asked for");
    } else {
        require(shown.size() == 1 && shown[0].caption == "Failed to open",
                "a name the system cannot hold fails to open");
        require(!editor.document.file_path() && document_bytes(editor).empty(),
                "a failed open leaves an untitled document");
    }
    return 0;
}

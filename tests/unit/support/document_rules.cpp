#include "support/document_rules.h"

#include "app/editor_invariants.h"

namespace lumaret::testing {

std::string document_bytes(const Editor& editor) {
    std::string out;
    // Read where the bytes lie, so that reading leaves a line gap open.
    const LineTable& lines = editor.document.lines();
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        lines.bytes(i).for_each_stretch(
            0, lines.length(i), [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t) {
                out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
            });
    }
    return out;
}

const char* broken_document_rule(const Editor& editor) { return check_invariants(editor); }

}  // namespace lumaret::testing

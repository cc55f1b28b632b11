#include "support/document_check.h"

#include <cstdio>
#include <cstdlib>

#include "support/document_rules.h"

namespace lumaret::fuzzing {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

std::string document_bytes(const Editor& editor) {
    std::string out;
    for (std::int32_t i = 0; i < editor.state.line_count; ++i) {
        const Line& line = *editor.state.lines[i];
        if (line.length > 0) out.append(reinterpret_cast<const char*>(line.data), static_cast<std::size_t>(line.length));
    }
    return out;
}

void check_document(const Editor& editor) {
    const char* broken = testing::broken_document_rule(editor);
    require(broken == nullptr, broken);
}

}  // namespace lumaret::fuzzing

/*
 * Ends the process at the first check that fails, after printing its text to stderr.
 */
#include "support/document_check.h"

#include <cstdio>
#include <cstdlib>

namespace lumaret::fuzzing {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void check_document(const Editor& editor) {
    const char* broken = testing::broken_document_rule(editor);
    // Null means no broken rule, and require returns before it would print it.
    require(broken == nullptr, broken);
}

}  // namespace lumaret::fuzzing

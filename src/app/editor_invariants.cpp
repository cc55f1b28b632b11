/*
 * Finds the first broken rule of the editor's state and, in checking builds, passes it to a
 * replaceable report after an action.
 */
#include "app/editor_invariants.h"

#include <cstdio>
#include <cstdlib>

#include "app/editor.h"

namespace lumaret {
namespace {

[[noreturn]] void abort_on_broken_rule(const Editor&, std::int32_t code, const char* rule) {
    std::fprintf(stderr, "action %d broke a rule: %s\n", static_cast<int>(code), rule);
    std::abort();
}

BrokenRuleReport broken_rule_report = &abort_on_broken_rule;

}  // namespace

// The document comes first, because the selection is checked against its lines.
const char* check_invariants(const Editor& editor) {
    if (const char* broken = editor.document.check_invariants()) return broken;
    if (const char* broken = editor.document.check_column_extent(editor.settings.tab_size)) return broken;
    return check_invariants(editor.selection, editor.document.lines());
}

// Null brings back the aborting report, so the pointer can be called without a test.
void set_broken_rule_report(BrokenRuleReport report) {
    broken_rule_report = report != nullptr ? report : &abort_on_broken_rule;
}

#ifdef LUMARET_CHECK_INVARIANTS
void check_after_action(const Editor& editor, std::int32_t code) {
    if (const char* broken = check_invariants(editor)) broken_rule_report(editor, code, broken);
}
#endif

}  // namespace lumaret

// The rules the editor's state keeps between commands, and the check that
// test and fuzz builds (LUMARET_CHECK_INVARIANTS) make after every one.
#pragma once

#include <cstdint>

namespace lumaret {

class Editor;

// The first rule the document, its column extent at the tab size in use or
// the selection break, or null when they keep every one. Changes nothing.
const char* check_invariants(const Editor& editor);

// Told of the rule an executor call with `code` left broken.
using BrokenRuleReport = void (*)(const Editor& editor, std::int32_t code, const char* rule);
// Replaces the report, which without one writes the rule out and aborts.
void set_broken_rule_report(BrokenRuleReport report);

#ifdef LUMARET_CHECK_INVARIANTS
void check_after_action(const Editor& editor, std::int32_t code);
#else
// The program does not pay for the check.
inline void check_after_action(const Editor&, std::int32_t) {}
#endif

}  // namespace lumaret

// At start-up: the journals of programs that ended before they saved, and
// the question whether to recover the newest of them.
#pragma once

#include <optional>

#include "platform/types.h"

namespace lumaret {

class Editor;

// Asks about each of this user's journals that no running program holds,
// newest first, one question after the other. The first Yes makes the
// document what its journal held at its last flush; a later one opens its
// journal in a new window. `named_file` is the file the command line opens:
// a journal of another file waits for a start that names none. True when
// the document now holds a recovered journal.
bool offer_recovery(Editor& editor, const std::optional<WideString>& named_file);

// A start after an update's restart or a crash takes the journal it was
// given by name (no folder), and that one alone, without a question unless
// the file changed since. True when the document now holds it.
bool recover_named_journal(Editor& editor, const WideString& journal_name);

}  // namespace lumaret

// At start-up: the journals of programs that ended before they saved, and
// the question whether to recover the newest of them.
#pragma once

#include <optional>

#include "platform/types.h"

namespace lumaret {

class Editor;

// Asks about the newest journal no running program holds, if any, and on
// Yes makes the document what it held at its last flush. `named_file` is the
// file the command line opens: a journal of another file waits for a start
// that names none. True when the document now holds a recovered journal.
bool offer_recovery(Editor& editor, const std::optional<WideString>& named_file);

}  // namespace lumaret

// The shell's Save As dialog, which the core runs when the user answers Yes
// to saving an untitled document.
#pragma once

namespace lumaret {

class SaveAsDialogPort {
public:
    virtual ~SaveAsDialogPort() = default;
    // Saves under the name the user chooses; true only when that save
    // succeeded.
    virtual bool run_save_as_dialog() = 0;
};

}  // namespace lumaret

// This run of the program as the recovery journal sees it: whose it is, on
// which computer, and how the system starts it again.
#pragma once

#include "platform/types.h"

namespace lumaret {

class InstancePort {
public:
    virtual ~InstancePort() = default;

    // The user the program runs as, as an SID string ("S-1-5-21-..."), and
    // the computer's name; empty when the system cannot tell.
    virtual WideString user_sid() = 0;
    virtual WideString computer_name() = 0;

    // Asks the system to start the program with `arguments` after an
    // update's restart or a crash, in place of what was asked before; a
    // system that cannot only loses that restart.
    virtual void register_restart(const WideString& arguments) = 0;
    virtual void unregister_restart() = 0;

    // Starts another run of the program with `arguments`; false when it
    // cannot.
    virtual bool start_program(const WideString& arguments) = 0;
};

}  // namespace lumaret

// This run of the program through advapi32 and kernel32: the user's SID, the
// computer's name, the restart Windows gives it and another run started.
#pragma once

#include <optional>

#include "platform/instance_port.h"

namespace lumaret::win32 {

class Win32Instance : public InstancePort {
public:
    WideString user_sid() override;
    WideString computer_name() override;
    void register_restart(const WideString& arguments) override;
    void unregister_restart() override;
    bool start_program(const WideString& arguments) override;

    // Tests stand in for the program another run starts and look at the
    // restart asked for, as Wine never restarts a program.
    void set_program_path(WideString path) { program_override_ = std::move(path); }
    const std::optional<WideString>& registered_restart() const { return registered_; }

private:
    std::optional<WideString> program_override_;
    std::optional<WideString> registered_;
};

}  // namespace lumaret::win32

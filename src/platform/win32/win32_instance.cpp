#include "platform/win32/win32_instance.h"

#include <windows.h>
// sddl.h after windows.h, which it needs.
#include <sddl.h>

#include <vector>

#include "platform/win32/long_paths.h"
#include "platform/win32/wide.h"

namespace lumaret::win32 {

// The token's user comes in a buffer whose size the first call answers with
// ERROR_INSUFFICIENT_BUFFER; any other failure leaves the SID unknown, and
// then no journal is taken for this user's.
WideString Win32Instance::user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    std::vector<std::uint8_t> buffer;
    if (!GetTokenInformation(token, TokenUser, nullptr, 0, &size) && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.resize(size);
    }
    const bool got = !buffer.empty() && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!got) return {};
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
    WideString sid = from_wide(text);
    LocalFree(text);
    return sid;
}

// A name longer than the buffer fails with ERROR_BUFFER_OVERFLOW and answers
// the size it needs.
WideString Win32Instance::computer_name() {
    std::vector<wchar_t> name(MAX_COMPUTERNAME_LENGTH + 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(name.size());
        if (GetComputerNameW(name.data(), &size))
            return WideString(reinterpret_cast<const char16_t*>(name.data()), size);
        if (GetLastError() != ERROR_BUFFER_OVERFLOW || size <= name.size()) return {};
        name.resize(size);
    }
    return {};
}

// A failure (a command line over RESTART_MAX_CMD_LINE, E_FAIL) only loses the
// restart; the journal is offered at the next start all the same.
void Win32Instance::register_restart(const WideString& arguments) {
    registered_ = arguments;
    RegisterApplicationRestart(wide_ptr(arguments), 0);
}

void Win32Instance::unregister_restart() {
    registered_.reset();
    UnregisterApplicationRestart();
}

bool Win32Instance::start_program(const WideString& arguments) {
    const WideString program = program_override_ ? *program_override_ : module_path(nullptr);
    if (program.empty()) return false;
    // CreateProcessW may write into the command line, so it gets a copy.
    WideString line = u"\"" + program + u"\" " + arguments;
    std::vector<wchar_t> command(line.begin(), line.end());
    command.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wide_ptr(program), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace lumaret::win32

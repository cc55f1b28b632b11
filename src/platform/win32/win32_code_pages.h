// Code page conversions through MultiByteToWideChar and WideCharToMultiByte.
#pragma once

#include "platform/code_pages.h"

namespace lumaret::win32 {

class Win32CodePages : public CodePages {
public:
    WideString to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t code_page) override;
    std::string to_bytes(const WideString& text, std::int32_t code_page) override;
};

}  // namespace lumaret::win32

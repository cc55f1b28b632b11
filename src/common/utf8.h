// UTF-16 to UTF-8 and back, for text the program keeps as UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace lumaret {

// Unpaired surrogates become U+FFFD.
std::string wide_to_utf8(const WideString& text);

// Each byte that does not start a well-formed sequence (a stray continuation
// byte, an overlong form, an encoded surrogate, a value past U+10FFFF, a cut
// sequence) becomes one U+FFFD, so any bytes decode and no unpaired surrogate
// comes out.
WideString utf8_to_wide(std::string_view bytes);

}  // namespace lumaret

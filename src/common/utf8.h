// UTF-16 to UTF-8, for text the program writes as bytes.
#pragma once

#include <string>

#include "platform/types.h"

namespace lumaret {

// Unpaired surrogates become U+FFFD.
std::string wide_to_utf8(const WideString& text);

}  // namespace lumaret

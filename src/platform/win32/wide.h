// The core's UTF-16 strings as Win32's wide strings.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace lumaret::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* wide_ptr(const WideString& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline const wchar_t* wide_ptr(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline WideString from_wide(const wchar_t* text) { return WideString(reinterpret_cast<const char16_t*>(text)); }

}  // namespace lumaret::win32

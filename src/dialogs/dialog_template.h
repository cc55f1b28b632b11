// The one in-memory dialog template every hand-built dialog starts from: an
// extended template with no controls and no size, whose procedure creates the
// controls itself.
#pragma once

#include <array>
#include <cstdint>

namespace lumaret {

// The block is this large and zeroed; the header fills its first 64 bytes.
inline constexpr std::size_t dialog_template_size = 104;
using DialogTemplateBlock = std::array<std::uint8_t, dialog_template_size>;

// The modal dialogs: a modal frame that is also a control parent, and a
// visible popup with caption and system menu using the 8-point shell font.
inline constexpr std::uint32_t modal_dialog_ex_style = 0x00010001;
inline constexpr std::uint32_t modal_dialog_style = 0x96C800CC;

// Writes the header (version 1, the extended signature, the styles, no
// controls, menu, class or title, 8-point normal "MS Shell Dlg") into a
// zeroed block, little-endian as the system reads it.
void build_dialog_template(DialogTemplateBlock& block, std::uint32_t ex_style = modal_dialog_ex_style,
                           std::uint32_t style = modal_dialog_style);

}  // namespace lumaret

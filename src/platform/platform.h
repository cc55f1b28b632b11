// Everything the core asks of the system, gathered for one editor.
#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/message_box.h"
#include "platform/window_port.h"

namespace lumaret {

struct Platform {
    Heap& heap;
    Files& files;
    MessageBoxPort& messages;
    WindowPort& window;
    Clock& clock;
    ClipboardPort& clipboard;
    CodePages& code_pages;
};

}  // namespace lumaret

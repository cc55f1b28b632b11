// The edit window's UI Automation element, called through its COM interfaces
// as a screen reader's requests reach it: the text, the selection, a point,
// the caret's rectangle and a selection made through it. Then, through
// stand-ins for the system's calls: the events raised inside a drag and a
// dialog, every WM_GETOBJECT handed on during a load too, and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "app/executor.h"
#include "automation/win32/uia_declarations.h"
#include "view/editor_positions.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Takes over a COM reference and gives it up at the end of the scope.
template <typename Interface>
struct Held {
    // Tests pass &p as the out parameter of a call, so it has to be null until then: a reference
    // already in it would be overwritten without a release.
    Interface* p = nullptr;
    // p stays null when the call that should fill it failed, and then there is nothing to give
    // back. Do not copy a Held: both copies would release the one reference.
    ~Held() {
        if (p != nullptr) p->Release();
    }
    Interface* operator->() const { return p; }
};

// A max_length of -1 asks GetText for the whole range. The length is taken from SysStringLen, not
// from a terminator, so a null character inside the text would not cut the result. A null BSTR
// gives an empty string, and SysFreeString accepts null too.
std::wstring text_of(uia::ITextRangeProvider* range, int max_length = -1) {
    BSTR text = nullptr;
    EXPECT_EQ(range->GetText(max_length, &text), S_OK);
    std::wstring result = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return result;
}

// The first range of a SAFEARRAY of ranges, with a reference of its own.
uia::ITextRangeProvider* first_range(SAFEARRAY* ranges) {
    // If the element cannot be read, unknown stays null and so does the returned range, which
    // callers have to check.
    LONG index = 0;
    IUnknown* unknown = nullptr;
    // Getting an interface element out of a SAFEARRAY adds a reference, so unknown outlives the
    // array destroyed on the next line.
    SafeArrayGetElement(ranges, &index, &unknown);
    SafeArrayDestroy(ranges);
    uia::ITextRangeProvider* range = nullptr;
    if (unknown != nullptr) {
        // The query gives the caller a second reference, of the right type; the IUnknown one is
        // then released.
        unknown->QueryInterface(uia::text_range_provider_iid, reinterpret_cast<void**>(&range));
        unknown->Release();
    }
    return range;
}

// Starts the program on a three-line file, asks its edit window for the automation element and
// keeps the element's text pattern for the tests. The constructor cannot use ASSERT, so each test
// checks element or text for null before using it. The element pointer is borrowed and not
// released here, while text owns a reference. Member order matters: path needs folder, and on
// destruction text is released first, then the program ends, then the folder goes.
class Automation : public ::testing::Test {
protected:
    Automation() {
        // Binary mode keeps the stream from turning each \r\n into \r\r\n. The second line has a
        // control byte and a TAB, to show how the element reads such bytes as text.
        std::ofstream(path.c_str(), std::ios::binary) << "first line\r\n\x01 two\tx\r\nthird";
        running.emplace(L"lumaret.exe \"" + path + L"\"");
        // Points into the RunningApp held by running, so it is valid only until running is reset.
        windows = &running->windows();
        const LRESULT answer = SendMessageW(windows->edit_window, WM_GETOBJECT, 0, uia::root_object_id);
        answered = answer != 0;
        element = running->app().edit_automation().element();
        if (element != nullptr) {
            IUnknown* pattern = nullptr;
            // The pattern comes back as a plain IUnknown. It is queried for ITextProvider2 because
            // GetCaretRange is not part of the first ITextProvider. If either step fails, text
            // stays null.
            element->GetPatternProvider(uia::text_pattern_id, &pattern);
            if (pattern != nullptr) {
                pattern->QueryInterface(uia::text_provider2_iid, reinterpret_cast<void**>(&text.p));
                pattern->Release();
            }
        }
    }

    TempFolder folder;
    std::wstring path = folder.path(L"read.txt");
    // Optional, so that the constructor can write the file before the program starts and the
    // shutdown test can destroy the program before the fixture ends.
    std::optional<RunningApp> running;
    const ShellWindows* windows = nullptr;
    bool answered = false;
    IRawElementProviderSimple* element = nullptr;
    Held<uia::ITextProvider2> text;
};

TEST_F(Automation, TheDocumentElementReadsTheWholeText) {
    EXPECT_TRUE(answered) << "WM_GETOBJECT for UI Automation answers with the element";
    ASSERT_NE(element, nullptr);
    ASSERT_NE(text.p, nullptr);
    VARIANT value;
    ASSERT_EQ(element->GetPropertyValue(uia::control_type_property_id, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, uia::document_control_type_id);
    // The same VARIANT can be filled again without clearing, because the VT_I4 before it owns no
    // memory. The BSTR it holds now does, hence the VariantClear below.
    ASSERT_EQ(element->GetPropertyValue(uia::name_property_id, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    // The program was started with the full path, but the name leaves out the folder.
    EXPECT_EQ(std::wstring(value.bstrVal), L"read.txt");
    VariantClear(&value);

    Held<uia::ITextRangeProvider> document;
    ASSERT_EQ(text->get_DocumentRange(&document.p), S_OK);
    // Byte 01 reads as U+263A, the glyph it has in code page 437, while the line breaks and the
    // TAB come back as themselves.
    EXPECT_EQ(text_of(document.p), L"first line\r\n\x263A two\tx\r\nthird");
    // The limit cuts the text to its first five UTF-16 units, "first" out of "first line".
    EXPECT_EQ(text_of(document.p, 5), L"first");
}

TEST_F(Automation, TheSelectionAfterShiftEndAndTheCaretsRectangle) {
    ASSERT_NE(text.p, nullptr);
    // Down puts the caret at the start of the second line, and Shift+End then selects up to that
    // line's end. The text expected below therefore has no line break.
    press_key(*windows, VK_DOWN);
    press_key(*windows, VK_END, {VK_SHIFT});
    pump_messages();
    SAFEARRAY* ranges = nullptr;
    ASSERT_EQ(text->GetSelection(&ranges), S_OK);
    Held<uia::ITextRangeProvider> selection{first_range(ranges)};
    ASSERT_NE(selection.p, nullptr);
    EXPECT_EQ(text_of(selection.p), L"\x263A two\tx");

    // Home without Shift drops the selection and puts the caret back at column 0, the cell worked
    // out below.
    press_key(*windows, VK_HOME);
    pump_messages();
    BOOL active = FALSE;
    Held<uia::ITextRangeProvider> caret;
    ASSERT_EQ(text->GetCaretRange(&active, &caret.p), S_OK);
    SAFEARRAY* rectangles = nullptr;
    ASSERT_EQ(caret->GetBoundingRectangles(&rectangles), S_OK);
    ASSERT_NE(rectangles, nullptr);
    // UI Automation gives rectangles as one flat array of doubles, four to a rectangle: left, top,
    // width and height. One caret needs exactly four.
    std::vector<double> values(4);
    for (LONG i = 0; i < 4; ++i) SafeArrayGetElement(rectangles, &i, &values[static_cast<std::size_t>(i)]);
    SafeArrayDestroy(rectangles);
    const FontMetrics& font = running->app().editor().font;
    POINT cell{font.text_area_left, font.cell_height};  // column 0 of the second line
    // The element answers in screen coordinates, so the expected corner has to be converted from
    // client ones. The caret's range is expected to cover one whole cell, not a thin bar.
    ClientToScreen(windows->edit_window, &cell);
    EXPECT_EQ(values,
              (std::vector<double>{static_cast<double>(cell.x), static_cast<double>(cell.y),
                                   static_cast<double>(font.cell_width), static_cast<double>(font.cell_height)}));
}

TEST_F(Automation, APointFindsItsCellAndSelectMovesTheRealSelection) {
    ASSERT_NE(text.p, nullptr);
    const FontMetrics& font = running->app().editor().font;
    POINT point{font.text_area_left + 2 * font.cell_width + 1, 2 * font.cell_height + 1};  // "i" of "third"
    ClientToScreen(windows->edit_window, &point);
    Held<uia::ITextRangeProvider> range;
    ASSERT_EQ(text->RangeFromPoint(uia::UiaPoint{static_cast<double>(point.x), static_cast<double>(point.y)}, &range.p),
              S_OK);
    // A range from a point is empty, so it has to grow to a character before it has text to
    // compare.
    ASSERT_EQ(range->ExpandToEnclosingUnit(uia::TextUnit_Character), S_OK);
    EXPECT_EQ(text_of(range.p), L"i");

    ASSERT_EQ(range->ExpandToEnclosingUnit(uia::TextUnit_Line), S_OK);
    ASSERT_EQ(range->Select(), S_OK);
    // This is the editor's own selection, so the checks show that Select changed the document's
    // state and not just the range.
    const Selection& selection = running->app().editor().selection;
    EXPECT_EQ(selection.start, (BytePos{0, 2}));
    EXPECT_EQ(selection.end, (BytePos{5, 2}));
    // Adding a second selection beside the first is refused with an error, not ignored.
    EXPECT_EQ(range->AddToSelection(), uia::invalid_operation);
}

// What the element raised, heard through stand-ins for the system's calls,
// and whether each came while `inside` said so (a drag, a message box).
std::vector<int> raised_events;
// The events of raised_events that came while inside() was true. The lists outlive a test, so each
// test clears them before it counts.
std::vector<int> raised_inside;
// A test sets this to its own condition and puts the plain false back before it ends. One of the
// conditions refers to a local variable, which must not be read after its test is over.
std::function<bool()> inside = [] { return false; };
// Answers for the system that a client is listening, whether or not a screen reader runs on the
// machine.
BOOL WINAPI always_listening() { return TRUE; }
// Asks inside() during the call itself. Looking at the state afterwards could not tell an event
// raised in a drag from one raised after it.
HRESULT WINAPI record_event(IRawElementProviderSimple*, int event) {
    raised_events.push_back(event);
    if (inside()) raised_inside.push_back(event);
    return S_OK;
}

// Runs the program's own loop, which tells the element what each message
// changed, until the queue is quiet.
void run_program_loop(Application& app) {
    // Quiet means five empty looks at the queue in a row, 10 ms apart, so about 50 ms without a
    // message. Each message starts the count again, which gives real key presses time to arrive.
    for (int quiet = 0; quiet < 5;) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            app.handle_loop_message(message);
            quiet = 0;
        } else {
            Sleep(10);
            ++quiet;
        }
    }
}

TEST_F(Automation, AnEditAndAMacrosPlaybackRaiseOneTextChangedEach) {
    ASSERT_NE(element, nullptr);
    EditAutomation& automation = running->app().edit_automation();
    // Works on a copy of the current table, so that the entries not replaced here keep the calls
    // they had.
    UiaFunctions functions = automation.uia_functions();
    functions.clients_are_listening = always_listening;
    functions.raise_automation_event = record_event;
    automation.replace_uia_functions(functions);
    const auto count = [](int event) { return std::count(raised_events.begin(), raised_events.end(), event); };

    // The keys are sent as real input and go to whichever window has the focus. Events from
    // activating the window are run through the loop and cleared before counting starts.
    SetForegroundWindow(windows->main_window);
    SetFocus(windows->edit_window);
    run_program_loop(running->app());
    raised_events.clear();
    send_keys({VK_END});
    run_program_loop(running->app());
    // End only moves the caret, so it counts as a change of selection and not of text.
    EXPECT_EQ(count(uia::text_selection_changed_event_id), 1);
    EXPECT_EQ(count(uia::text_changed_event_id), 0);

    raised_events.clear();
    send_keys({'R'}, {VK_CONTROL, VK_SHIFT});  // record a macro of three typed keys
    run_program_loop(running->app());
    send_keys({'A', 'B', 'C'});
    run_program_loop(running->app());
    // The same shortcut ends the recording. The count of 3 below takes in both presses of it, so
    // it also shows that starting and stopping raise no text change.
    send_keys({'R'}, {VK_CONTROL, VK_SHIFT});
    run_program_loop(running->app());
    EXPECT_EQ(count(uia::text_changed_event_id), 3) << "each key is a message of its own";

    raised_events.clear();
    send_keys({'P'}, {VK_CONTROL, VK_SHIFT});  // play it: one message, one event
    run_program_loop(running->app());
    EXPECT_EQ(count(uia::text_changed_event_id), 1);
    EXPECT_EQ(count(uia::text_selection_changed_event_id), 1);
    // The ten characters of "first line" are followed by "abc" twice, once typed and once played:
    // 16 in all.
    EXPECT_EQ(document_bytes(running->app().editor()).substr(0, 16), "first lineabcabc");
}

// Hears the events as a listening client would, from a quiet start with the
// edit window focused.
void listen(RunningApp& running) {
    EditAutomation& automation = running.app().edit_automation();
    UiaFunctions functions = automation.uia_functions();
    functions.clients_are_listening = always_listening;
    functions.raise_automation_event = record_event;
    automation.replace_uia_functions(functions);
    SetForegroundWindow(running.windows().main_window);
    SetFocus(running.windows().edit_window);
    run_program_loop(running.app());
    raised_events.clear();
    raised_inside.clear();
}

// Packs a point one pixel inside the given cell as mouse messages carry it, x in the low word and
// y in the high word. Column and line count from 0.
LPARAM client_point(const FontMetrics& font, int column, int line) {
    return MAKELPARAM(font.text_area_left + column * font.cell_width + 1, line * font.cell_height + 1);
}

TEST_F(Automation, ADragTellsTheSelectionAsItGrows) {
    ASSERT_NE(element, nullptr);
    listen(*running);
    const HWND edit = windows->edit_window;
    // The edit window holding the mouse capture is taken as the sign that the button is still
    // down.
    inside = [edit] { return GetCapture() == edit; };
    const FontMetrics& font = running->app().editor().font;
    PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, client_point(font, 1, 0));
    PostMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, client_point(font, 4, 1));
    PostMessageW(edit, WM_LBUTTONUP, 0, client_point(font, 4, 1));
    run_program_loop(running->app());
    inside = [] { return false; };

    EXPECT_EQ(column_position(running->app().editor(), running->app().editor().selection.end), (TextPos{4, 1}));
    // At least one event, not exactly one: the test fixes when the selection is told, not how
    // often.
    EXPECT_GE(std::count(raised_inside.begin(), raised_inside.end(), uia::text_selection_changed_event_id), 1)
        << "told while the button is still held";
}

TEST_F(Automation, ASelectionMadeWhileADialogIsOpenIsToldBeforeItCloses) {
    ASSERT_NE(element, nullptr);
    listen(*running);
    // While Go To Line's own loop runs, a message it dispatches (a timer
    // here) selects the whole document; the dialog is then cancelled.
    bool dialog_open = false;
    inside = [&dialog_open] { return dialog_open; };
    // A TIMERPROC is a plain function pointer, so the lambda cannot capture the editor and reaches
    // it through a static.
    static Editor* select_in = nullptr;
    select_in = &running->app().editor();
    const TIMERPROC select_all = [](HWND, UINT, UINT_PTR timer, DWORD) {
        // A timer repeats until it is killed, and a second run would select again and might raise
        // another event. With no window given, the system chose the id, which the callback gets as
        // its argument.
        KillTimer(nullptr, timer);
        execute_action(*select_in, ActionCode::select_all);
    };
    const HWND main = windows->main_window;
    answering_message_boxes(IDCANCEL, [&] {
        // The timer is set before the dialog opens but can only fire once a loop dispatches
        // messages. SendMessageW does not return until the command is done, so that loop is the
        // dialog's own.
        SetTimer(nullptr, 0, 20, select_all);
        dialog_open = true;
        SendMessageW(main, WM_COMMAND, command::go_to_line, 0);
        dialog_open = false;
    });
    inside = [] { return false; };

    // Cancelling the dialog leaves the timer's selection alone: it still ends after the five
    // columns of "third".
    EXPECT_EQ(column_position(running->app().editor(), running->app().editor().selection.end), (TextPos{5, 2}));
    EXPECT_EQ(std::count(raised_inside.begin(), raised_inside.end(), uia::text_selection_changed_event_id), 1);
}

// Stands in for UiaReturnRawElementProvider, hearing what it is handed.
struct ProviderRequest {
    HWND window;
    WPARAM wparam;
    LPARAM lparam;
    IRawElementProviderSimple* element;
};
std::vector<ProviderRequest> provider_requests;
constexpr LRESULT provider_answer = 0x5A5A;
LRESULT WINAPI record_provider_request(HWND window, WPARAM wparam, LPARAM lparam, IRawElementProviderSimple* element) {
    provider_requests.push_back({window, wparam, lparam, element});
    return provider_answer;
}

TEST_F(Automation, EveryGetObjectIsHandedOnUnchangedDuringALoadToo) {
    ASSERT_NE(element, nullptr);
    EditAutomation& automation = running->app().edit_automation();
    UiaFunctions functions = automation.uia_functions();
    functions.return_raw_element_provider = record_provider_request;
    automation.replace_uia_functions(functions);
    Editor& editor = running->app().editor();
    const HWND edit = windows->edit_window;
    struct Case {
        WPARAM wparam;
        LONG object;
        bool loading;
    };
    // Three requests while idle, then two of them again during a load. wparam differs between
    // rows, so that one dropped or replaced on the way would show.
    const Case cases[] = {
        {0, uia::root_object_id, false}, {0x30, OBJID_CLIENT, false}, {0, OBJID_WINDOW, false},
        {0, uia::root_object_id, true},  {0x30, OBJID_CLIENT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "object " << c.object << (c.loading ? ", loading" : ""));
        provider_requests.clear();
        // Setting the flag stands for a real load, so no large file or timing is needed.
        editor.flags.loading = c.loading;
        // From another thread, as a client's request comes, into the loop that
        // a load runs: its look at the queue takes sent messages.
        std::atomic<LRESULT> answer{0};
        // Set after answer has been stored, so once the loop below sees it, the answer is there
        // too. Both are atomic because the client thread writes them.
        std::atomic<bool> answered_request{false};
        std::thread client([&] {
            answer = SendMessageW(edit, WM_GETOBJECT, c.wparam, static_cast<LPARAM>(c.object));
            answered_request = true;
        });
        // SendMessageW in the other thread blocks until this thread looks at its queue. The
        // deadline ends the polling after five seconds.
        for (const ULONGLONG deadline = GetTickCount64() + 5000; !answered_request && GetTickCount64() < deadline;) {
            editor.platform.window.cancel_requested_while_busy();
            Sleep(1);
        }
        // The thread refers to locals of this turn of the loop, so it has to end before they do.
        client.join();
        if (c.loading) {
            VARIANT value;
            // While loading, the window still hands on the element, but the element itself refuses
            // to read the document, both here and for the text range.
            EXPECT_EQ(element->GetPropertyValue(uia::name_property_id, &value), uia::element_not_available);
            Held<uia::ITextRangeProvider> document;
            EXPECT_EQ(text->get_DocumentRange(&document.p), uia::element_not_available);
        }
        // Cleared before the ASSERT below, which leaves the test when it fails and would otherwise
        // keep the editor in its loading state.
        editor.flags.loading = false;
        EXPECT_EQ(answer, provider_answer);
        ASSERT_EQ(provider_requests.size(), 1u);
        EXPECT_EQ(provider_requests[0].window, edit);
        EXPECT_EQ(provider_requests[0].wparam, c.wparam);
        // Object ids are 32-bit and can be negative, OBJID_CLIENT being -4. Comparing as LONG
        // leaves out how the upper half of a 64-bit LPARAM was filled.
        EXPECT_EQ(static_cast<LONG>(provider_requests[0].lparam), c.object);
        EXPECT_EQ(provider_requests[0].element, element);
    }
}

// What the stand-in for UiaDisconnectAllProviders saw when it was called.
struct DisconnectCall {
    bool windows_alive;
    bool in_sent_message;
};
std::vector<DisconnectCall> disconnect_calls;
HWND disconnect_watched_window = nullptr;
HRESULT WINAPI record_disconnect_all() {
    // InSendMessage is true while the thread handles a message sent from another thread. COM can
    // refuse outgoing calls at such a moment, so the disconnect has to come outside of one.
    disconnect_calls.push_back({IsWindow(disconnect_watched_window) != FALSE, InSendMessage() != FALSE});
    return S_OK;
}

TEST_F(Automation, ShutdownDisconnectsEveryProviderFirstAndKeepsTheLibrary) {
    ASSERT_NE(element, nullptr);
    EditAutomation& automation = running->app().edit_automation();
    UiaFunctions functions = automation.uia_functions();
    functions.disconnect_all_providers = record_disconnect_all;
    automation.replace_uia_functions(functions);
    disconnect_calls.clear();
    disconnect_watched_window = windows->edit_window;

    running->app().shutdown();
    // Destroys the program after its shutdown, and the single call expected below covers both
    // steps. From here on windows points at nothing and must not be used.
    running.reset();

    ASSERT_EQ(disconnect_calls.size(), 1u);
    EXPECT_TRUE(disconnect_calls[0].windows_alive) << "before the windows go";
    EXPECT_FALSE(disconnect_calls[0].in_sent_message);
    // Clients may still call into it. Pinned, it stays even when every
    // reference, the program's and any component's, is given back.
    const HMODULE library = GetModuleHandleW(L"uiautomationcore.dll");
    ASSERT_NE(library, nullptr);
    // Each FreeLibrary gives back one reference and fails once the library is gone. For a pinned
    // library it goes on succeeding, so the count of 100 is what ends the loop.
    for (int i = 0; i < 100 && FreeLibrary(library); ++i) {
    }
    EXPECT_EQ(GetModuleHandleW(L"uiautomationcore.dll"), library);
}

}  // namespace
}  // namespace lumaret::win32

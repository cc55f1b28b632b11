// Export as PNG in the real program: the file the Windows Imaging Component
// wrote decodes back to the cells the edit window shows at zoom 1.
#include <gtest/gtest.h>

#include <initguid.h>
#include <wincodec.h>

#include <thread>

#include "app/command_table.h"
#include "app/executor.h"
#include "dialog_script.h"
#include "platform/win32/wic_png.h"
#include "view/editor_positions.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// A PNG file decoded to top-down 0x00RRGGBB pixels; no pixels when it cannot be.
Pixels decode_png(const std::wstring& path) {
    Pixels pixels;
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICFormatConverter> converted;
    GUID container{};
    UINT width = 0, height = 0;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.put_void())) ||
        FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.put())) ||
        FAILED(decoder->GetContainerFormat(&container)) || !IsEqualGUID(container, GUID_ContainerFormatPng) ||
        FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(factory->CreateFormatConverter(converted.put())) ||
        FAILED(converted->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return pixels;
    }
    std::vector<std::uint32_t> data(static_cast<std::size_t>(width) * height);
    if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(data.size() * 4),
                                     reinterpret_cast<BYTE*>(data.data())))) {
        return pixels;
    }
    for (std::uint32_t& pixel : data) pixel &= 0xFFFFFF;
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.data = std::move(data);
    return pixels;
}

class PngExport : public ::testing::Test {
protected:
    PngExport() : running(L"lumaret.exe \"" + corpus_path("nfo\\rel_REV.NFO") + L"\"") {
        // Without the focus no caret is drawn.
        SetFocus(nullptr);
        pump_messages();
    }
    Editor& editor() { return running.app().editor(); }
    const ShellWindows& windows() const { return running.windows(); }
    Pixels screen() {
        InvalidateRect(windows().edit_window, nullptr, FALSE);
        UpdateWindow(windows().edit_window);
        pump_messages();
        return capture_client(windows().edit_window);
    }

    TempFolder folder;
    RunningApp running;
};

TEST_F(PngExport, TheFileDecodesToTheCellsTheWindowShowsAtZoomOne) {
    const Pixels shown = screen();
    // Zoomed, the export still draws the cells of zoom 1.
    for (int i = 0; i < 2; ++i) SendMessageW(windows().main_window, WM_COMMAND, command::zoom_in, 0);
    ASSERT_EQ(editor().font.zoom, 3);
    const std::wstring path = folder.path(L"rev.png");
    const std::string payload = path_payload(path);
    ASSERT_EQ(
        execute_action(editor(), ActionCode::export_png_path, reinterpret_cast<const std::uint8_t*>(payload.data()),
                       static_cast<std::int32_t>(payload.size())),
        1);

    // Beside the screenshots, to be looked at.
    CreateDirectoryW(L"screenshots", nullptr);
    copy_file(path, L"screenshots\\exported_rel_REV.png");
    const Pixels image = decode_png(path);
    std::int32_t widest = 0;
    for (std::int32_t line = 0; line < editor().document.lines().count(); ++line) {
        widest = std::max(widest, line_width(editor(), line));
    }
    ASSERT_EQ(image.width, 8 * widest);
    ASSERT_EQ(image.height, 16 * editor().document.lines().count());
    // The window shows the top left of the document from x = 2 on.
    const int width = std::min(image.width, shown.width - 2);
    const int height = std::min(image.height, shown.height);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) differing += image.at(x, y) != shown.at(2 + x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "of " << width << " x " << height << " pixels";
    // Light grey ink on navy, nothing else.
    for (const std::uint32_t pixel : image.data) ASSERT_TRUE(pixel == 0xC0C0C0 || pixel == 0x000080) << pixel;
}

// The menu item asks for a name in a dialog titled as the item, offering the
// document's name as a .png, and writes the picture there.
TEST_F(PngExport, TheMenuItemAsksWhereAndWritesThere) {
    const std::wstring path = folder.path(L"chosen.png");
    std::wstring title, offered;
    ASSERT_TRUE(run_dialog(windows().main_window,
                           [&] { SendMessageW(windows().main_window, WM_COMMAND, command::export_png, 0); },
                           {[&](HWND d) {
                               title = window_text(d);
                               offered = window_text(GetFocus());
                               SetWindowTextW(GetFocus(), path.c_str());
                               send_keys({VK_RETURN});
                           }}));
    EXPECT_EQ(title, L"Export as PNG");
    EXPECT_EQ(offered, L"rel_REV.png");
    const Pixels image = decode_png(path);
    EXPECT_EQ(image.height, 16 * editor().document.lines().count());
}

// A thread whose COM is in the multithreaded apartment answers the writer's
// request for a single-threaded one with RPC_E_CHANGED_MODE: COM is there to
// use, and must still be there afterwards.
TEST(WicPngWriter, WorksOnAThreadOfTheOtherApartmentAndLeavesItInitialised) {
    HRESULT first = E_FAIL, begun = E_FAIL, written = E_FAIL, finished = E_FAIL, again = E_FAIL;
    std::string bytes;
    std::thread([&] {
        first = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            WicPngWriter writer;
            begun = writer.begin(4, 2);
            const BYTE rows[2][12 + 4] = {};
            if (SUCCEEDED(begun)) written = writer.write_rows(2, 16, &rows[0][0]);
            if (SUCCEEDED(written)) finished = writer.finish(bytes);
        }
        again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(again)) CoUninitialize();
        if (SUCCEEDED(first)) CoUninitialize();
    }).join();
    ASSERT_EQ(first, S_OK);
    EXPECT_EQ(begun, S_OK);
    EXPECT_EQ(written, S_OK);
    EXPECT_EQ(finished, S_OK);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(again, S_FALSE) << "the writer took the thread's COM away";
}

}  // namespace
}  // namespace lumaret::win32

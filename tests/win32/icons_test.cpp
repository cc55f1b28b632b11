// The program's icons: an image for every size Windows draws, and a small
// window icon of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resource_ids.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

#pragma pack(push, 2)
// Two-byte packing matters for the entry below: its fields add up to 14 bytes, and natural
// alignment would round that to 16, so the second entry would be read two bytes late.
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bits_per_pixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Returns null and leaves `*bytes` alone when the module has no such resource, so callers set the
// size to zero first. The pointer leads into the loaded module and is not freed.
const void* resource_data(int id, LPCWSTR type, DWORD* bytes) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return nullptr;
    *bytes = SizeofResource(module, found);
    return LockResource(LoadResource(module, found));
}

struct IconImage {
    int size;
    bool png;
};

// The images of an icon group as the resource compiler stored them.
std::vector<IconImage> group_images(int group) {
    DWORD bytes = 0;
    const auto* data = static_cast<const BYTE*>(resource_data(group, RT_GROUP_ICON, &bytes));
    if (data == nullptr || bytes < sizeof(GroupIconHeader)) return {};
    GroupIconHeader header;
    std::memcpy(&header, data, sizeof header);
    std::vector<IconImage> images;
    // An entry is read if it lies wholly inside the resource: after the 6-byte header, eight
    // entries need 6 + 8 * 14 = 118 bytes. A count larger than the data gives a shorter list, not
    // a read past the end.
    for (WORD i = 0; i < header.count && sizeof header + (i + 1u) * sizeof(GroupIconEntry) <= bytes; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, data + sizeof header + i * sizeof entry, sizeof entry);
        DWORD image_bytes = 0;
        const auto* image = static_cast<const BYTE*>(resource_data(entry.id, RT_ICON, &image_bytes));
        const bool png = image != nullptr && image_bytes >= 8 && std::memcmp(image, "\x89PNG\r\n\x1a\n", 8) == 0;
        // A width of 256 does not fit in a byte, so the format stores it as 0.
        images.push_back({entry.width == 0 ? 256 : entry.width, png});
    }
    return images;
}

int icon_width(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    // GetIconInfo hands over new bitmaps that the caller must delete. A black-and-white icon has
    // no colour bitmap, but its mask is just as wide.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

TEST(Icons, EachGroupHoldsEverySizeWindowsDrawsWithTheLargestAsPng) {
    const std::vector<int> sizes{16, 20, 24, 32, 40, 48, 64, 256};
    for (int group : {IDI_LUMARET, IDI_DOCUMENT}) {
        const std::vector<IconImage> images = group_images(group);
        std::vector<int> found;
        for (const IconImage& image : images) {
            found.push_back(image.size);
            EXPECT_EQ(image.png, image.size == 256) << "group " << group << " size " << image.size;
        }
        // Comparing whole lists also catches a duplicate size or a changed order.
        EXPECT_EQ(found, sizes) << "group " << group;
        // The system decodes the compressed image, not only lists it.
        HICON largest = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(group), IMAGE_ICON, 256, 256, LR_DEFAULTCOLOR));
        EXPECT_EQ(icon_width(largest), 256) << "group " << group;
        // Loaded without LR_SHARED, so the icon is the test's to destroy.
        if (largest != nullptr) DestroyIcon(largest);
    }
}

TEST(Icons, TheMainWindowHasASmallIconOfTheSmallSize) {
    RunningApp running(L"lumaret.exe");
    HWND main = running.windows().main_window;
    // Both handles stay with the window class, so they are read but not destroyed.
    const auto large = reinterpret_cast<HICON>(GetClassLongPtrW(main, GCLP_HICON));
    const auto small = reinterpret_cast<HICON>(GetClassLongPtrW(main, GCLP_HICONSM));
    EXPECT_EQ(icon_width(large), GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(icon_width(small), GetSystemMetrics(SM_CXSMICON));
}

}  // namespace
}  // namespace lumaret::win32

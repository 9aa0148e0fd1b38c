// The window icons are the installed PNGs compiled in, so the window and the desktop show one
// picture; both come from one drawing through tools/make-icons.sh.

#include "AppIcons.h"
#include "support/GuiTest.h"

#include <string>
#include <wx/bitmap.h>
#include <wx/image.h>

namespace
{

TEST(Icons, WindowIconsArePixelForPixelTheInstalledPictures)
{
    // Made before the test registers a PNG handler: the window's icons need none.
    const wxIconBundle icons = MakeAppIcons();
    ASSERT_EQ(icons.GetIconCount(), 3u);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    const int sizes[] = {16, 32, 64};
    for (int size : sizes)
    {
        SCOPED_TRACE(size);
        const std::string png = std::string(TUNDRAVIK_ICONS_DIR) + "/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps/example.varnholt.Tundravik.png";
        wxImage installed;
        ASSERT_TRUE(installed.LoadFile(png, wxBITMAP_TYPE_PNG)) << png;
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk());
        const wxImage window = wxBitmap(icon).ConvertToImage();
        ASSERT_EQ(window.GetSize(), wxSize(size, size));
        ASSERT_TRUE(installed.HasAlpha());
        ASSERT_TRUE(window.HasAlpha());
        int opaque = 0, differing = 0, shaded = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const int alpha = installed.GetAlpha(x, y);
                opaque += alpha == 255;
                shaded += alpha > 0 && alpha < 255;
                differing += alpha != window.GetAlpha(x, y) ||
                             (alpha > 0 && (installed.GetRed(x, y) != window.GetRed(x, y) ||
                                            installed.GetGreen(x, y) != window.GetGreen(x, y) ||
                                            installed.GetBlue(x, y) != window.GetBlue(x, y)));
            }
        EXPECT_EQ(differing, 0);
        // A blank or nearly blank picture would match itself; the thermometer covers a good part,
        // and its edges are shaded rather than cut.
        EXPECT_GT(opaque, size * size / 8);
        EXPECT_GT(shaded, 0);
    }
}

} // namespace

// The window icons are compiled in as XPM; the desktop shows the installed PNGs. Both come from
// one drawing through tools/make-icons.sh: a drawing changed without running it shows here.

#include <gtest/gtest.h>
#include <string>
#include <wx/image.h>
#include <wx/init.h>

#include "icons/thermometer16.xpm"
#include "icons/thermometer32.xpm"
#include "icons/thermometer64.xpm"

namespace
{

TEST(Icons, WindowIconsArePixelForPixelTheInstalledPictures)
{
    wxInitializer initializer;
    wxImage::AddHandler(new wxPNGHandler);
    const struct
    {
        int size;
        const char* const* xpm;
    } cases[] = {{16, thermometer16_xpm}, {32, thermometer32_xpm}, {64, thermometer64_xpm}};
    for (const auto& icon : cases)
    {
        SCOPED_TRACE(icon.size);
        const std::string png = std::string(TUNDRAVIK_ICONS_DIR) + "/" + std::to_string(icon.size) + "x" +
                                std::to_string(icon.size) + "/apps/example.varnholt.Tundravik.png";
        wxImage installed;
        ASSERT_TRUE(installed.LoadFile(png, wxBITMAP_TYPE_PNG)) << png;
        const wxImage window(icon.xpm);
        ASSERT_TRUE(window.IsOk());
        ASSERT_EQ(window.GetSize(), wxSize(icon.size, icon.size));
        ASSERT_EQ(installed.GetSize(), window.GetSize());
        ASSERT_TRUE(installed.HasAlpha());
        int opaque = 0, differing = 0;
        for (int y = 0; y < icon.size; ++y)
            for (int x = 0; x < icon.size; ++x)
            {
                // XPM keeps a pixel whole or not at all: those more than half covered.
                const bool covered = installed.GetAlpha(x, y) >= 128;
                const bool shown = !window.IsTransparent(x, y);
                const bool sameColour = installed.GetRed(x, y) == window.GetRed(x, y) &&
                                        installed.GetGreen(x, y) == window.GetGreen(x, y) &&
                                        installed.GetBlue(x, y) == window.GetBlue(x, y);
                opaque += covered;
                differing += covered != shown || (covered && !sameColour);
            }
        EXPECT_EQ(differing, 0);
        // A blank or nearly blank picture would match itself; the thermometer covers a good part.
        EXPECT_GT(opaque, icon.size * icon.size / 5);
    }
}

} // namespace

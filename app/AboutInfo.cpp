#include "AboutInfo.h"

#include "ChartTitle.h"
#include "TundravikVersion.h"

#include <wx/intl.h>

namespace
{

// The maker's notice and the domains named in the description; the web address is the one
// every chart's title shows. The addresses are under the reserved .example domain, so that
// no real site is named until the maker's own address is set here.
const char* const ownerNotice = "(C) 2013-2024 Varnholt";
const char* const makerDomain = "varnholt.example";
const char* const instituteDomain = "klimainstitutt.example";
const char* const serviceDomain = "obsidra.example";

} // namespace

wxAboutDialogInfo MakeAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName(_("Tundravik"));
    info.SetVersion(_(kTundravikVersionLabel));
    info.SetCopyright(ownerNotice);
    info.SetWebSite(kMakerWebAddress, kMakerWebAddress);
    info.SetDescription(
        wxString("This software is offered to you as a freedom of information act by") + "\n" + makerDomain +
        " (which is not affiliated with " + instituteDomain + " or " + serviceDomain + ")." +
        "\n\nIn place of a legal notice, here is a blessing:" + "\n\nMay you do good and not evil." +
        "\nMay you find forgiveness for yourself and forgive others." +
        "\nMay you share freely, never taking more than you give.\n");
    return info;
}

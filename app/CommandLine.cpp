/*
 * Describes the program's arguments to wxWidgets' parser and settles the cases that end before a
 * window opens. The same description serves the early check in AnswerCommandLine and any parser
 * later handed to DatabaseToOpen, so both accept the same arguments. The early check writes only
 * to the streams it is given and reports its outcome through the return value and `status`.
 */
#include "CommandLine.h"

#include "FilePath.h"
#include "TundravikVersion.h"

#include <wx/cmdline.h>
#include <wx/filename.h>

namespace
{

const char* const programName = "tundravik";

} // namespace

void DescribeCommandLine(wxCmdLineParser& parser)
{
    static const wxCmdLineEntryDesc entries[] = {
        {wxCMD_LINE_SWITCH, "h", "help", "show this help and exit", wxCMD_LINE_VAL_NONE,
         wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_SWITCH, nullptr, "version", "show the version and exit", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "FILE.clo", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        wxCMD_LINE_DESC_END};
    parser.SetDesc(entries);
    parser.SetLogo("Tundravik: temperature records of Norwegian weather stations as charts.\n"
                   "Opens the climate observations database FILE.clo when one is given.");
}

std::string DatabaseToOpen(const wxCmdLineParser& parser)
{
    if (parser.GetParamCount() == 0)
        return std::string();
    // The recent-file list must still find the file when the program starts elsewhere.
    wxFileName file(parser.GetParam(0));
    file.MakeAbsolute();
    return FilePathBytes(file.GetFullPath());
}

// After a true return `status` is 0, as it is for --help and --version; wrong arguments give 2.
bool AnswerCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int& status)
{
    wxCmdLineParser parser(argc, argv);
    DescribeCommandLine(parser);
    const wxString usage = parser.GetUsageString();
    wxString errors;
    {
        // The parser tells its errors through the message output; keep them for `err`.
        class Collect : public wxMessageOutput
        {
        public:
            explicit Collect(wxString& text) : text_(text) {}

        protected:
            void Output(const wxString& text) override { text_ += text; }

        private:
            wxString& text_;
        } collect(errors);
        // The message output is global and `collect` lives only in this block, so the previous one
        // must be back in place before the block ends, or later messages would go to a destroyed
        // object.
        wxMessageOutput* previous = wxMessageOutput::Set(&collect);
        // False keeps the parser from showing the usage itself. The result is -1 for --help, 0 for
        // a good line and positive for a wrong one.
        status = parser.Parse(false);
        wxMessageOutput::Set(previous);
    }
    if (status == -1)
    {
        out << usage.utf8_string();
        status = 0;
        return false;
    }
    if (status != 0)
    {
        err << errors.utf8_string() << usage.utf8_string();
        status = 2;
        return false;
    }
    if (parser.Found("version"))
    {
        out << programName << " " << kTundravikVersionLabel << "\n";
        return false;
    }
    return true;
}

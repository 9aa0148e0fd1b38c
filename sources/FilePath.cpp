/*
 * Converts file names between wxString and bytes, passing lengths explicitly in both directions.
 */
#include "FilePath.h"

std::string FilePathBytes(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    return std::string(bytes.data(), bytes.length());
}

wxString FilePathText(const std::string& path)
{
    return wxString(path.data(), *wxConvFileName, path.size());
}

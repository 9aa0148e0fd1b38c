#pragma once

// cairo hands a file's bytes over piece by piece, to one of these writers: into an output file
// (a piece not written whole ends the drawing, and the file keeps the reason) or into a string
// (an SVG gathered whole, so that its texts can go in before its end).

#include "OutputFile.h"

#include <cairo.h>
#include <string>

inline cairo_status_t AppendToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return static_cast<OutputFile*>(closure)->Append(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

inline cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

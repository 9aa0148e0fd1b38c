/*
 * Builds SVG text elements from laid-out texts and splices them into a finished SVG document.
 * InsertSvgTexts finds the place, SvgTextElements writes the markup, and strings taken from the
 * caller pass through XmlEscaped on the way, so a quote or a "<" in a name cannot break the file.
 */
#include "SvgText.h"

#include <cmath>
#include <cstdio>

namespace
{

std::string SvgNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    // Works byte by byte, so an "&" that an entity brings in is not escaped again. The bytes of a
    // multi-byte UTF-8 character are 0x80 or more and are copied as they are.
    for (char c : text)
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\t':
        case '\n':
        case '\r': escaped += c; break;
        default:
            // The other control characters cannot stand in an XML file, not even as references:
            // a name holding one would make the whole file unreadable.
            if (static_cast<unsigned char>(c) < 0x20)
                escaped += "\xEF\xBF\xBD"; // U+FFFD, the replacement character
            else
                escaped += c;
        }
    return escaped;
}

std::string SvgTextElements(const std::vector<SvgText>& texts)
{
    std::string elements;
    for (const SvgText& text : texts)
    {
        elements += "<text x=\"" + SvgNumber(text.x) + "\" y=\"" + SvgNumber(text.y) + "\" font-family=\"" +
                    XmlEscaped(text.family) + "\" font-size=\"" + SvgNumber(text.size) + "\"";
        if (text.bold)
            elements += " font-weight=\"bold\"";
        elements += " fill=\"" + XmlEscaped(text.fill) + "\"";
        if (text.opacity < 1)
            elements += " fill-opacity=\"" + SvgNumber(text.opacity) + "\"";
        if (text.width > 0)
            elements += " textLength=\"" + SvgNumber(text.width) + "\" lengthAdjust=\"spacingAndGlyphs\"";
        // SVG turns clockwise in degrees, hence the minus sign: an angle of pi/2 at (10, 20) gives
        // rotate(-90.00 10.00 20.00).
        if (text.angle != 0)
            elements += " transform=\"rotate(" + SvgNumber(-text.angle * 180.0 / M_PI) + " " + SvgNumber(text.x) + " " +
                        SvgNumber(text.y) + ")\"";
        elements += " xml:space=\"preserve\">" + XmlEscaped(text.text) + "</text>\n";
    }
    return elements;
}

bool InsertSvgTexts(std::string& svg, const std::vector<SvgText>& texts)
{
    // The last closing tag is the outermost one; texts put before it are painted over the drawing.
    const std::string::size_type end = svg.rfind("</svg>");
    if (end == std::string::npos)
        return false;
    svg.insert(end, SvgTextElements(texts));
    return true;
}

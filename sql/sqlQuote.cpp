#include "sqlQuote.h"

std::string sql_quote(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (char c : text)
    {
        if (c == '\'')
        {
            quoted += '\'';
        }
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

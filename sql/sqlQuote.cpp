/*
 * Encloses text for use in SQL, as a literal or as an identifier, through one routine that doubles
 * the enclosing mark: it's becomes 'it''s'.
 */
#include "sqlQuote.h"

namespace
{

/// `text` between two `mark`s, every `mark` inside doubled.
std::string enclosed(const std::string& text, char mark)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += mark;
    for (char c : text)
    {
        if (c == mark)
        {
            quoted += mark;
        }
        quoted += c;
    }
    quoted += mark;
    return quoted;
}

// Compares ASCII ranges directly, so the locale has no influence. An empty name is not plain and
// gets enclosed too.
bool plain_identifier(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
    {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

} // namespace

std::string sql_quote(const std::string& text)
{
    return enclosed(text, '\'');
}

std::string sql_identifier(const std::string& name)
{
    return plain_identifier(name) ? name : enclosed(name, '"');
}

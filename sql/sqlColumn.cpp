/*
 * Keeps a separate field for each value type, and type_ tells which one counts. A constructor
 * given a value takes the type from its argument. The setters check type_ but never change it, and
 * to_string() reads the field it selects.
 */
#include "sqlColumn.h"

#include <sstream>

// No value is given, so until a setter runs the column reads as 0, 0.0 or empty.
sqlColumn::sqlColumn(const std::string& name, sqlType type, int key) : name_(name), type_(type), key_(key) {}

sqlColumn::sqlColumn(const std::string& name, std::int32_t value, int key)
    : name_(name), type_(SQL_INTEGER), integer_(value), key_(key)
{
}

sqlColumn::sqlColumn(const std::string& name, std::int64_t value, int key)
    : name_(name), type_(SQL_INTEGER), integer_(value), key_(key)
{
}

sqlColumn::sqlColumn(const std::string& name, double value, int key)
    : name_(name), type_(SQL_REAL), real_(value), key_(key)
{
}

sqlColumn::sqlColumn(const std::string& name, const std::string& value, int key)
    : name_(name), type_(SQL_TEXT), text_(value), key_(key)
{
}

sqlColumn::sqlColumn(const std::string& name, const sqlBlob& value, int key)
    : name_(name), type_(SQL_BLOB), blob_(value), key_(key)
{
}

bool sqlColumn::set_integer(std::int32_t value)
{
    return set_integer64(value);
}

bool sqlColumn::set_integer64(std::int64_t value)
{
    // Nothing is converted: an SQL_REAL column refuses 3 here, while set_real(3) stores 3.0.
    if (type_ != SQL_INTEGER)
    {
        return false;
    }
    integer_ = value;
    return true;
}

bool sqlColumn::set_real(double value)
{
    if (type_ != SQL_REAL)
    {
        return false;
    }
    real_ = value;
    return true;
}

bool sqlColumn::set_text(const std::string& value)
{
    if (type_ != SQL_TEXT)
    {
        return false;
    }
    text_ = value;
    return true;
}

bool sqlColumn::set_blob(const sqlBlob& value)
{
    if (type_ != SQL_BLOB)
    {
        return false;
    }
    blob_ = value;
    return true;
}

std::string sqlColumn::type_name() const
{
    switch (type_)
    {
    case SQL_INTEGER:
        return "INTEGER";
    case SQL_REAL:
        return "REAL";
    case SQL_TEXT:
        return "TEXT";
    // SQL_NONE and unlisted codes end here too, though to_string() tells them apart from a blob.
    default:
        return "BLOB";
    }
}

std::string sqlColumn::to_string() const
{
    switch (type_)
    {
    case SQL_INTEGER:
        return std::to_string(integer_);
    case SQL_REAL:
    {
        std::ostringstream out;
        // The stream's default precision keeps six significant digits: 1234.5678 becomes 1234.57.
        out << real_;
        return out.str();
    }
    case SQL_TEXT:
        return text_;
    case SQL_BLOB:
        return "**BLOB**";
    default:
        return "**UNKNOWN**";
    }
}

#pragma once

#include "sqlBlob.h"

#include <cstdint>
#include <string>

/// Type codes of a column: SQLite's fundamental datatype codes, so that they compare directly
/// with what SQLite reports for a stored value. Any other code means "no value type".
enum sqlType : int
{
    SQL_INTEGER = 1,
    SQL_REAL = 2,
    SQL_TEXT = 3,
    SQL_BLOB = 4,
    SQL_NONE = 5,
};

/// A named, typed value; as part of a definition row it also carries the primary-key flag
/// (0 not a key, 1 the first key column, 2 a further key column).
class sqlColumn
{
public:
    sqlColumn() = default;
    sqlColumn(const std::string& name, sqlType type, int key);
    sqlColumn(const std::string& name, std::int32_t value, int key);
    sqlColumn(const std::string& name, std::int64_t value, int key);
    sqlColumn(const std::string& name, double value, int key);
    sqlColumn(const std::string& name, const std::string& value, int key);
    sqlColumn(const std::string& name, const sqlBlob& value, int key);

    const std::string& name() const { return name_; }
    int type() const { return type_; }
    int key() const { return key_; }

    const std::string& text() const { return text_; }
    std::int64_t integer() const { return integer_; }
    /// The low 32 bits of the integer value, as a signed number.
    std::int32_t integer32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(integer_)); }
    double real() const { return real_; }
    const sqlBlob& blob() const { return blob_; }

    // The setters refuse (false, nothing changed) a value of another type than the column's.
    bool set_integer(std::int32_t value);
    bool set_integer64(std::int64_t value);
    bool set_real(double value);
    bool set_text(const std::string& value);
    bool set_blob(const sqlBlob& value);
    void set_key(int key) { key_ = key; }

    /// The type word used in CREATE TABLE.
    std::string type_name() const;
    /// The value as text ("**BLOB**" for a blob, "**UNKNOWN**" without a value type).
    std::string to_string() const;

private:
    std::string name_;
    int type_ = SQL_NONE;
    std::string text_;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    sqlBlob blob_;
    int key_ = 0;
};

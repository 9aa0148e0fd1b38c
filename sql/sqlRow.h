#pragma once

#include "sqlColumn.h"
#include "sqlRef.h"

#include <map>
#include <string>

/// Named columns in ascending byte-wise order of their names. The same type serves as a
/// table's column definitions and as the values of one row; the order is the order of the
/// columns in every SQL text and in the binding of a statement.
class sqlRow
{
public:
    using Columns = std::map<std::string, sqlColumn>;

    sqlRow() = default;
    sqlRow(const sqlRow&) = default;
    sqlRow& operator=(const sqlRow&) = default;
    virtual ~sqlRow() = default;

    void clear() { columns_.clear(); }
    /// Adds the column, replacing one of the same name.
    bool add_column(const sqlColumn& column);
    /// Takes over type and value of an existing column of that name, keeping its key flag.
    bool set_value(const sqlColumn& column);
    /// The column of that name; an empty column is added under the name if there is none.
    sqlColumn& column(const std::string& name);
    /// The column of that name, or null.
    const sqlColumn* find(const std::string& name) const;

    Columns::const_iterator begin() const { return columns_.begin(); }
    Columns::const_iterator end() const { return columns_.end(); }
    Columns::iterator begin() { return columns_.begin(); }
    Columns::iterator end() { return columns_.end(); }
    std::size_t size() const { return columns_.size(); }
    bool empty() const { return columns_.empty(); }

    /// True when every column of `other` is here under the same name with the same type code.
    bool fits(const sqlRow& other) const;

    std::string column_list() const;
    std::string create_sql(const std::string& table_name) const;
    std::string insert_sql(const sqlRef& ref) const;
    std::string update_sql(const sqlRef& ref) const;
    std::string delete_sql(const sqlRef& ref) const;
    /// The text that reads the row `ref` names.
    std::string select_sql(const sqlRef& ref) const;

private:
    Columns columns_;
};

#pragma once

#include "sqlRef.h"
#include "sqlRow.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class sqlDatabase;
class sqlRowReader;

/// Adds one column of a table's definition to `columns`: its name, the type code of its
/// declared type and its key flag; `key` carries the flag given last over a table's columns.
void add_table_column(sqlRow& columns, const char* name, const char* declared, bool primary_key, int& key);

/// One table of the file: its column definitions, read from the file when first asked for,
/// and the row operations on it. Owned by its sqlDatabase.
class sqlTable
{
public:
    sqlTable(sqlDatabase* database, const std::string& name);
    sqlTable(const sqlTable&) = delete;
    sqlTable& operator=(const sqlTable&) = delete;
    virtual ~sqlTable();

    sqlDatabase* database() const { return database_; }
    std::string name() const { return name_; }
    /// The column definitions (names, type codes, key flags) as read from the file.
    const sqlRow& columns() const;
    sqlRow::Columns::const_iterator begin() const { return columns().begin(); }
    sqlRow::Columns::const_iterator end() const { return columns().end(); }

    /// The new row, or an empty reference when the row does not fit or the insert failed.
    sqlRef insert_row(const sqlRow& row);
    /// The INSERT text for rows with the columns of `row`, built once for a run of rows alike.
    const std::string& insert_sql(const sqlRow& row);
    bool update_row(const sqlRef& ref, const sqlRow& row);
    bool delete_row(const sqlRef& ref);
    /// Fills the columns of `row` from the row `ref` names. True whenever `ref` is usable, even
    /// when no row has that id (then `row` keeps its values).
    bool read_row(const sqlRef& ref, sqlRow& row);
    /// Appends the rows matching `where_text` (empty, or starting with WHERE) in SQLite's order;
    /// true when at least one was appended.
    bool select_rows(const std::string& where_text, std::vector<sqlRef>& refs);

private:
    /// What inserting rows of one shape takes: whether the table has their columns, and the text.
    struct InsertShape
    {
        bool known = false;
        std::vector<std::pair<std::string, int>> columns; // names and type codes, in row order
        bool fits = false;
        std::string sql;
    };

    void load_columns() const;
    /// The shape of `row`, worked out again only when it differs from the last row inserted.
    const InsertShape& insert_shape(const sqlRow& row);
    /// The reader kept for rows of the shape of `row`; null when the table already keeps as
    /// many as it will.
    sqlRowReader* kept_reader(const sqlRow& row);

    sqlDatabase* database_;
    std::string name_;
    // Read on first use: opening a file of a thousand tables reads none of them.
    mutable sqlRow columns_;
    mutable bool columns_read_ = false;
    // One per row shape read from this table: the stored classes each read with one shape.
    std::vector<std::unique_ptr<sqlRowReader>> readers_;
    // An import inserts row after row of one shape.
    InsertShape insert_shape_;
};

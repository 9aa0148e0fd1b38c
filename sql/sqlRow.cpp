/*
 * Keeps columns in a map ordered by name and builds the SQL texts from it. Insert and update texts
 * walk that map just as sqlStatement::bind does, so the n-th placeholder meets the n-th value
 * bound. Update, delete and select texts pick their row by the row id written into them.
 */
#include "sqlRow.h"

#include "sqlQuote.h"
#include "sqlTable.h"

namespace
{

// Without a table the name is empty, and SQLite rejects the resulting text as a syntax error when
// it is prepared.
std::string table_name_of(const sqlRef& ref)
{
    return ref.table != nullptr ? sql_identifier(ref.table->name()) : std::string();
}

} // namespace

bool sqlRow::add_column(const sqlColumn& column)
{
    columns_.insert_or_assign(column.name(), column);
    return true;
}

bool sqlRow::set_value(const sqlColumn& column)
{
    auto it = columns_.find(column.name());
    if (it == columns_.end())
    {
        return false;
    }
    // The assignment overwrites the whole column, so the key flag is saved first and put back
    // after it.
    const int key = it->second.key();
    it->second = column;
    it->second.set_key(key);
    return true;
}

// The returned reference stays valid while other columns are added, because std::map does not move
// its elements.
sqlColumn& sqlRow::column(const std::string& name)
{
    auto it = columns_.find(name);
    if (it == columns_.end())
    {
        it = columns_.emplace(name, sqlColumn(name, SQL_NONE, 0)).first;
    }
    return it->second;
}

const sqlColumn* sqlRow::find(const std::string& name) const
{
    auto it = columns_.find(name);
    return it == columns_.end() ? nullptr : &it->second;
}

// Extra columns here do not matter, and an empty `other` fits any row.
bool sqlRow::fits(const sqlRow& other) const
{
    for (const auto& [name, wanted] : other.columns_)
    {
        const sqlColumn* have = find(name);
        if (have == nullptr || have->type() != wanted.type())
        {
            return false;
        }
    }
    return true;
}

std::string sqlRow::column_list() const
{
    std::string text;
    text.reserve(12 * columns_.size());
    for (auto it = columns_.begin(); it != columns_.end(); ++it)
    {
        if (it != columns_.begin())
        {
            text += ", ";
        }
        text += it->first;
    }
    return text;
}

// Key columns are gathered during the walk because their clause follows the column list: keys a
// and b end the text with ", PRIMARY KEY (a, b));".
std::string sqlRow::create_sql(const std::string& table_name) const
{
    std::string text = "CREATE TABLE " + sql_identifier(table_name);
    std::string keys;
    bool first = true;
    for (const auto& [name, column] : columns_)
    {
        text += first ? " (" : ", ";
        first = false;
        text += name + " " + column.type_name();
        if (column.key() != 0)
        {
            keys += (keys.empty() ? "" : ", ") + name;
        }
    }
    if (!keys.empty())
    {
        text += ", PRIMARY KEY (" + keys + ")";
    }
    text += ");";
    return text;
}

// Columns a and b of table t give "INSERT INTO t (a,b)  VALUES (?,?) ;". Key columns are included,
// so binding must supply a value or null for them.
std::string sqlRow::insert_sql(const sqlRef& ref) const
{
    // Built once per inserted row, so in one buffer rather than from temporaries.
    const std::string table = table_name_of(ref);
    std::string text;
    text.reserve(32 + table.size() + 12 * columns_.size());
    text += "INSERT INTO ";
    text += table;
    text += " (";
    for (auto it = columns_.begin(); it != columns_.end(); ++it)
    {
        if (it != columns_.begin())
        {
            text += ',';
        }
        text += it->first;
    }
    text += ")  VALUES (";
    for (std::size_t i = 0; i < columns_.size(); ++i)
    {
        text += i == 0 ? "?" : ",?";
    }
    text += ") ;";
    return text;
}

std::string sqlRow::update_sql(const sqlRef& ref) const
{
    std::string sets;
    for (const auto& [name, column] : columns_)
    {
        // Key columns get no placeholder, and sqlStatement::bind skips them for an update;
        // changing one side alone would shift values into the wrong columns. With key a and row id
        // 7, columns a, b and c give "SET b=?, c=? WHERE ROWID=7;".
        if (column.key() == 0)
        {
            sets += (sets.empty() ? "" : ", ") + name + "=?";
        }
    }
    return "UPDATE " + table_name_of(ref) + " SET " + sets + " WHERE ROWID=" + std::to_string(ref.rowid) +
           ";";
}

// Uses none of the columns, so there is nothing to bind.
std::string sqlRow::delete_sql(const sqlRef& ref) const
{
    return "DELETE FROM " + table_name_of(ref) + " WHERE ROWID=" + std::to_string(ref.rowid);
}

std::string sqlRow::select_sql(const sqlRef& ref) const
{
    return "SELECT " + column_list() + " FROM " + table_name_of(ref) +
           " WHERE ROWID=" + std::to_string(ref.rowid) + ";";
}

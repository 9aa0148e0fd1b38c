#pragma once

#include <cstdint>

class sqlTable;

/// One row of one table: the table and its SQLite row id (-1 names no row).
class sqlRef
{
public:
    sqlRef() = default;
    explicit sqlRef(sqlTable* table) : table(table) {}
    sqlRef(sqlTable* table, std::int64_t rowid) : table(table), rowid(rowid) {}
    sqlRef(const sqlRef&) = default;
    sqlRef& operator=(const sqlRef&) = default;
    virtual ~sqlRef() = default;

    /// True when the reference can be read, updated or deleted through.
    bool usable() const { return table != nullptr && rowid >= 1; }

    sqlTable* table = nullptr;
    std::int64_t rowid = -1;
};

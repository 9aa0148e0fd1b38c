#pragma once

#include "sqlObject.h"

#include <string>

class sqlRow;
class sqlTable;

/// A climate record. Its table is named after its class, so these names are part of the file
/// format; each class spells its own name out rather than relying on the compiler's type names.
class obObject : public sqlObject
{
public:
    using sqlObject::sqlObject;

    /// The table the record is stored in.
    virtual std::string table_name() const { return class_name(); }

protected:
    virtual const char* class_name() const = 0;

    /// The record's table, created from `definition` when the file lacks it; null when it can
    /// neither be found nor created.
    sqlTable* own_table(const sqlRow& definition);
    /// Inserts `values` into `table` and keeps the new row's reference (empty on failure).
    bool insert(sqlTable* table, const sqlRow& values);
    /// Reads the row `ref` names from the record's own table into `row` and keeps `ref`.
    bool read(const sqlRef& ref, sqlRow& row);
};

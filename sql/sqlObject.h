#pragma once

#include "sqlRef.h"

class sqlDatabase;

/// A record kept as one row of a table.
class sqlObject
{
public:
    explicit sqlObject(sqlDatabase* database) : database_(database) {}
    /// Takes the database from the reference's table.
    explicit sqlObject(const sqlRef& ref);
    virtual ~sqlObject() = default;

    /// Writes the object as a new row; true when a row id of at least 1 was obtained.
    virtual bool save() = 0;
    /// Fills the object from the row `ref` names.
    virtual bool load(const sqlRef& ref) = 0;
    virtual sqlRef get_ref() const { return ref_; }

    sqlDatabase* database() const { return database_; }
    /// Keeps `ref`; when it names a table, the database becomes that table's.
    void set_ref(const sqlRef& ref);

private:
    sqlDatabase* database_;
    sqlRef ref_;
};

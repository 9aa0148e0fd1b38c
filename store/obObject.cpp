#include "obObject.h"

#include "sqlDatabase.h"
#include "sqlTable.h"

sqlTable* obObject::own_table(const sqlRow& definition)
{
    if (database() == nullptr)
    {
        return nullptr;
    }
    const std::string name = table_name();
    if (sqlTable* table = database()->find_table(name))
    {
        return table;
    }
    return database()->create_table(name, definition);
}

bool obObject::insert(sqlTable* table, const sqlRow& values)
{
    const sqlRef ref = table->insert_row(values);
    set_ref(ref);
    return ref.rowid >= 1;
}

bool obObject::read(const sqlRef& ref, sqlRow& row)
{
    // The record's own table, whatever table `ref` names: a day of station A is never read
    // from station B's table.
    sqlTable* table = database() != nullptr ? database()->find_table(table_name()) : nullptr;
    if (table == nullptr || !ref.usable() || !table->read_row(sqlRef(table, ref.rowid), row))
    {
        return false;
    }
    set_ref(ref);
    return true;
}

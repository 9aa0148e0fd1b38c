/*
 * Keeps a record's row reference together with its database; a reference without a table leaves
 * the database of set_ref unchanged.
 */
#include "sqlObject.h"

#include "sqlTable.h"

sqlObject::sqlObject(const sqlRef& ref)
    : database_(ref.table != nullptr ? ref.table->database() : nullptr), ref_(ref)
{
}

void sqlObject::set_ref(const sqlRef& ref)
{
    ref_ = ref;
    if (ref.table != nullptr)
    {
        database_ = ref.table->database();
    }
}

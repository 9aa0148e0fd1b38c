#include "obFactory.h"

#include "sqlDatabase.h"

obFactory& obFactory::instance()
{
    static obFactory factory;
    return factory;
}

obFactory::~obFactory() = default;

sqlDatabase* obFactory::open(const std::string& file_name)
{
    close();
    database_ = sqlDatabase::open(file_name);
    return database_.get();
}

void obFactory::close()
{
    database_.reset();
}

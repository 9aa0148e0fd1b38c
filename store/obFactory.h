#pragma once

#include <memory>
#include <string>

class sqlDatabase;

/// The one process-wide owner of the open climate database.
class obFactory
{
public:
    static obFactory& instance();

    obFactory(const obFactory&) = delete;
    obFactory& operator=(const obFactory&) = delete;
    virtual ~obFactory();

    /// Closes the open database, then opens (or creates) `file_name`; null, with no database
    /// open, when the file cannot be opened.
    sqlDatabase* open(const std::string& file_name);
    void close();
    /// The open database; null means that none is open.
    sqlDatabase* database() const { return database_.get(); }

private:
    obFactory() = default;

    std::unique_ptr<sqlDatabase> database_;
};

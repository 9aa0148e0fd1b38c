#pragma once

#include <memory>
#include <string>

class sqlDatabase;

/// The one process-wide owner of the open climate database.
class obFactory
{
public:
    /// How long a statement waits for another program's lock on the file before it fails.
    static constexpr int busy_timeout_ms = 3000;

    static obFactory& instance();

    obFactory(const obFactory&) = delete;
    obFactory& operator=(const obFactory&) = delete;
    virtual ~obFactory();

    /// Closes the open database, then opens (or creates) `file_name`; null, with no database
    /// open, when the file cannot be opened or is a database of another kind (open_error()).
    sqlDatabase* open(const std::string& file_name);
    /// As open, taking over `connection`, one made already to the file that is to be opened
    /// (a file of a thousand tables is read once, not once per connection). With `fits`, the
    /// caller has just found nothing amiss through misfit() on this connection, which is not
    /// looked over a second time.
    sqlDatabase* open(std::unique_ptr<sqlDatabase> connection, bool fits = false);
    void close();
    /// The open database; null means that none is open.
    sqlDatabase* database() const { return database_.get(); }

    /// Why the last open returned null, when more is known than that SQLite refused the file:
    /// another program keeps it locked, or it is not a climate observations database. Empty
    /// after a successful open.
    const std::string& open_error() const { return open_error_; }
    /// True when the last open refused a database of another kind.
    bool open_refused_foreign() const { return foreign_; }

    /// What keeps `database` from being a climate observations database, read from the file
    /// as it is now: tables none of which is ours (another program's file), or a table of ours
    /// without one of our columns (by name and type). Empty when it fits; an empty file, extra
    /// columns and tables of its own beside ours are fine. Ours are the tables named "ob" and a
    /// capital letter, also those this program adds later.
    static std::string misfit(sqlDatabase& database);

private:
    obFactory() = default;
    /// The rest of an open once `database_` is connected: refuses a database of another kind.
    sqlDatabase* accept(bool fits = false);

    std::unique_ptr<sqlDatabase> database_;
    std::string open_error_;
    bool foreign_ = false;
};

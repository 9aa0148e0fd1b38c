#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class sqlRow;
class sqlTable;

/// One SQLite connection with a registry of one sqlTable per table of the file.
class sqlDatabase
{
public:
    using Tables = std::map<std::string, std::unique_ptr<sqlTable>>;

    /// Opens the file, creating it if it does not exist; null when SQLite refuses it, including
    /// a file that turns out on first read not to be a database or whose table list stays
    /// locked by another connection. Waits up to `busy_timeout_ms` for another connection's
    /// lock, here and in every later statement (0: fail at once). `result`, when given,
    /// receives SQLite's result code of the refusal (0 after a success).
    static std::unique_ptr<sqlDatabase> open(const std::string& file_name, int busy_timeout_ms = 0,
                                             int* result = nullptr);

    sqlDatabase(const sqlDatabase&) = delete;
    sqlDatabase& operator=(const sqlDatabase&) = delete;
    virtual ~sqlDatabase();

    sqlite3* handle() const { return handle_; }
    std::string file_name() const { return file_name_; }

    /// The registered table of that exact name, or null; the database keeps ownership.
    sqlTable* find_table(const std::string& name) const;
    /// The registered table, created first when the file lacks it; null when it cannot be
    /// created or an existing table lacks one of `columns` (by name and type).
    sqlTable* create_table(const std::string& name, const sqlRow& columns);
    /// Drops the table in the file and, only if that worked, forgets its object.
    void drop_table(const std::string& name);
    const Tables& tables() const { return tables_; }
    /// The column definitions of every table of the file as it holds them now, read with one
    /// query, as sqlTable::columns gives them. False, with `columns` empty, when that query
    /// fails (a table of a module this connection lacks): then read them table by table.
    bool read_columns(std::map<std::string, sqlRow>& columns);
    /// Forgets the registered tables the file does not hold (any more): a ROLLBACK undoes the
    /// CREATE TABLE of a table registered in its transaction.
    void forget_missing_tables();
    /// Brings the registry in line with the file as it is now, when its schema changed since the
    /// registry was read (another connection created or dropped tables): new tables are
    /// registered, gone ones forgotten, redefined ones read anew; the others keep their objects.
    /// Run inside a transaction, it reads the state the transaction sees. SQLite's result code.
    int refresh_tables();

    /// SQLite's extended result code of the last step the layer ran on this connection:
    /// 0 after a success, the failing call's code otherwise.
    int last_result() const { return last_result_; }
    void set_last_result(int code) { last_result_ = code; }
    /// True when the last step failed because the row broke a constraint (a duplicate key),
    /// as opposed to a write that could not be done at all (read-only, locked, disk full).
    bool last_failed_on_constraint() const;
    /// SQLite's English text for a result code ("database is locked", "constraint failed").
    static std::string result_text(int code);

private:
    friend class sqlPrepared;

    struct CachedStatement
    {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };

    sqlDatabase(sqlite3* handle, const std::string& file_name);
    /// The result code of reading the table list (0 when it was read).
    int load_tables();
    void clear_tables();
    void clear_statements();

    sqlite3* handle_ = nullptr;
    std::string file_name_;
    Tables tables_;
    // The CREATE text of each registered table as the file held it when it was registered
    // (empty for one this connection created), and the schema cookie the registry matches.
    std::map<std::string, std::string> table_sql_;
    long long schema_version_ = -1;
    // Prepared statements kept by SQL text, so that a statement run once per row is compiled once.
    std::unordered_map<std::string, CachedStatement> statements_;
    int last_result_ = 0;
};

#pragma once

class sqlDatabase;

/// Wraps a batch of writes in BEGIN IMMEDIATE / COMMIT; at the start, holding the write lock,
/// it brings the database's table registry up to date with the file. Both throw std::runtime_error on failure:
/// BEGIN from the constructor, COMMIT from the destructor. While the stack is unwinding
/// from another exception the destructor still commits but keeps a failure to itself,
/// since a second exception would end the program.
class sqlTransaction
{
public:
    explicit sqlTransaction(sqlDatabase* database);
    sqlTransaction(const sqlTransaction&) = delete;
    sqlTransaction& operator=(const sqlTransaction&) = delete;
    virtual ~sqlTransaction() noexcept(false);

    /// Undoes the writes of the transaction now (ROLLBACK); the destructor then ends nothing.
    void rollback();

private:
    void begin_transaction();
    void end_transaction();

    sqlDatabase* database_;
    int uncaught_at_start_;
};

#pragma once

class sqlDatabase;

/// Holds one read lock over a run of reads. Without it every single-row SELECT takes and drops
/// the file lock and checks the file for changes, which costs far more than the read itself.
/// Does nothing inside a transaction that is already open; never throws, as it writes nothing.
class sqlReadTransaction
{
public:
    explicit sqlReadTransaction(sqlDatabase* database);
    sqlReadTransaction(const sqlReadTransaction&) = delete;
    sqlReadTransaction& operator=(const sqlReadTransaction&) = delete;
    ~sqlReadTransaction();

private:
    sqlDatabase* database_ = nullptr;
};

#pragma once

#include "sqlPrepared.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class sqlColumn;
class sqlRow;
class sqlTable;

/// Reads rows of one table by row id, always the same columns. The SELECT is built and prepared
/// once, and its result columns are matched to the row's by position, so that a read of many
/// rows costs per row no more than the bind, the step and the value reads.
class sqlRowReader
{
public:
    /// `shape` names the columns to read, in its own order (its values are not used); those the
    /// table lacks are left out of the SELECT. With KEEP the prepared statement goes back to the
    /// connection's store when the reader goes, so that the next reader of the same text finds it.
    sqlRowReader(sqlTable* table, const sqlRow& shape, sqlPrepared::Reuse reuse);
    sqlRowReader(const sqlRowReader&) = delete;
    sqlRowReader& operator=(const sqlRowReader&) = delete;

    /// True when `row` has exactly the shape's column names, so that `read` may fill it.
    bool matches(const sqlRow& row) const;
    /// Fills the columns of `row` (of the reader's shape) whose stored value has the column's
    /// type; the others keep their values. False only for a row id below 1: like
    /// sqlTable::read_row it is true when no row has that id or the SELECT cannot be prepared.
    bool read(std::int64_t rowid, sqlRow& row);
    /// The same read for a shape of REAL columns into plain doubles: `values[k]` takes the k-th
    /// column of the shape when the stored value is REAL, and stays as it was otherwise.
    bool read_reals(std::int64_t rowid, double* values);

private:
    /// Binds the row id and steps once (a row id names at most one row); true when a row is ready.
    bool step(std::int64_t rowid);
    /// Makes the statement ready for the next row and records the outcome on the connection.
    void finish();

    sqlTable* table_;
    std::vector<std::string> names_;
    std::vector<int> types_;
    // Result column i is the shape's column positions_[i]; ascending, as the SELECT lists the
    // columns in the shape's order.
    std::vector<std::size_t> positions_;
    std::optional<sqlPrepared> statement_;
    int result_ = 0;
    // Where `read` puts result column i; kept to spare an allocation per row.
    std::vector<sqlColumn*> targets_;
};

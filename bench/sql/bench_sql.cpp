// Inserting 100,000 daily rows in one transaction and reading them back one by one by row id,
// through the layer and directly on the C API with one reused prepared statement.

#include "BenchFile.h"
#include "sqlDatabase.h"
#include "sqlQuery.h"
#include "sqlRow.h"
#include "sqlTable.h"
#include "sqlTransaction.h"

#include <algorithm>
#include <sqlite3.h>

namespace
{

// Times the same work through the sql layer and on the bare C API and compares the best run of
// each side. An insert fills the file that the read of its side opens afterwards, so it has to
// come first. Opening the file and making the table stay outside the timers. Both reads add up
// TAN, and main returns 1 when the two sums differ, whatever the times are.
constexpr int kRows = 100000;
constexpr int kRuns = 3;
// Has to describe the same table as definition(), or the two sides store different things. In
// SQLite a REAL primary key does not replace the row id, so JD gets an index of its own that every
// insert updates.
const char* const kCreate =
    "CREATE TABLE obTempDay_1 (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD));";

sqlRow definition()
{
    sqlRow row;
    row.add_column(sqlColumn("JD", SQL_REAL, 1));
    for (const char* name : {"TAM", "TAN", "TAX"})
    {
        row.add_column(sqlColumn(name, SQL_REAL, 0));
    }
    return row;
}

// Distinct for each i, as the primary key on JD demands: 0 gives 2440587.5 and 99,999 gives
// 2540586.5.
double day(int i)
{
    return 2440587.5 + i;
}

double layer_insert(const std::string& path)
{
    auto database = sqlDatabase::open(path);
    sqlTable* table = database->create_table("obTempDay_1", definition());
    return bench::time_ms(
        [&]
        {
            // Lives inside the timed lambda, so its destructor is timed too, as COMMIT is on the
            // direct side.
            sqlTransaction transaction(database.get());
            for (int i = 0; i < kRows; ++i)
            {
                // A fresh value row per day, as the records make them.
                sqlRow row = definition();
                row.set_value(sqlColumn("JD", day(i), 0));
                row.set_value(sqlColumn("TAM", 1.0 * i, 0));
                row.set_value(sqlColumn("TAN", -1.0 * i, 0));
                row.set_value(sqlColumn("TAX", 2.0 * i, 0));
                table->insert_row(row);
            }
        });
}

double direct_insert(const std::string& path)
{
    sqlite3* db = bench::open_direct(path);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    const double ms = bench::time_ms(
        [&]
        {
            // Without an open transaction SQLite would commit after each insert, and that cost
            // would drown the one measured.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO obTempDay_1 (JD,TAM,TAN,TAX)  VALUES (?,?,?,?) ;", -1,
                               &insert, nullptr);
            for (int i = 0; i < kRows; ++i)
            {
                sqlite3_bind_double(insert, 1, day(i));
                sqlite3_bind_double(insert, 2, 1.0 * i);
                sqlite3_bind_double(insert, 3, -1.0 * i);
                sqlite3_bind_double(insert, 4, 2.0 * i);
                sqlite3_step(insert);
                // A stepped statement has to be reset before it takes new bindings.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
    sqlite3_close(db);
    return ms;
}

double layer_read(const std::string& path, double& checksum)
{
    auto database = sqlDatabase::open(path);
    sqlTable* table = database->find_table("obTempDay_1");
    return bench::time_ms(
        [&]
        {
            checksum = 0;
            // SQLite numbers the rows of a fresh table from 1 in insertion order, so row i holds
            // day(i - 1) and its TAN is 1 - i.
            for (int i = 1; i <= kRows; ++i)
            {
                sqlRow row = definition();
                table->read_row(sqlRef(table, i), row);
                checksum += row.find("TAN")->real();
            }
        });
}

double direct_read(const std::string& path, double& checksum)
{
    sqlite3* db = bench::open_direct(path);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT JD, TAM, TAN, TAX FROM obTempDay_1 WHERE ROWID=?;", -1, &select, nullptr);
    const double ms = bench::time_ms(
        [&]
        {
            checksum = 0;
            for (int i = 1; i <= kRows; ++i)
            {
                sqlite3_bind_int64(select, 1, i);
                if (sqlite3_step(select) == SQLITE_ROW)
                {
                    // Result columns count from 0, so 2 is TAN, whereas bound parameters count
                    // from 1.
                    checksum += sqlite3_column_double(select, 2);
                }
                sqlite3_reset(select);
            }
        });
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ms;
}

} // namespace

int main()
{
    // The two sides take turns, each on a fresh file of its own, and each keeps its best run, so
    // that other work on the machine weighs on both alike.
    double insert_layer = 1e300, insert_direct = 1e300, read_layer = 1e300, read_direct = 1e300;
    double sum_layer = 0;
    double sum_direct = 0;
    for (int run = 0; run < kRuns; ++run)
    {
        bench::ScratchFile layer_file("bench_sql_layer");
        bench::ScratchFile direct_file("bench_sql_direct");
        insert_direct = std::min(insert_direct, direct_insert(direct_file.path()));
        insert_layer = std::min(insert_layer, layer_insert(layer_file.path()));
        read_direct = std::min(read_direct, direct_read(direct_file.path(), sum_direct));
        read_layer = std::min(read_layer, layer_read(layer_file.path(), sum_layer));
    }
    std::printf("%d daily rows, best of %d runs\n", kRows, kRuns);
    bench::report("insert in one transaction", insert_layer, insert_direct, 2.0);
    bench::report("read one by one by row id", read_layer, read_direct, 2.0);
    // Exact comparison works because the terms are whole numbers: -(0 + 1 + ... + 99,999) =
    // -4,999,950,000, which a double holds without rounding.
    if (sum_layer != sum_direct)
    {
        std::printf("read back different values: %g vs %g\n", sum_layer, sum_direct);
        return 1;
    }
    return 0;
}

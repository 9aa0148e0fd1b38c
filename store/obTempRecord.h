#pragma once

#include "SeriesQuery.h"
#include "obObject.h"
#include "obTimeSeries.h"
#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlQuote.h"
#include "sqlReadTransaction.h"
#include "sqlRow.h"
#include "sqlTable.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

/// One value column of a temperature table and the field of the values record it holds.
template <class Values> struct obValueColumn
{
    const char* name;
    double Values::*field;
};

/// A day or a month of one station's temperatures, stored in the table named after the class
/// and the station number. `Traits` gives the class name, the values record, its columns (JD,
/// the key, first) and the column each component code reads.
template <class Traits> class obTempRecord : public obObject
{
public:
    using Values = typename Traits::Values;

    obTempRecord(sqlDatabase* database, std::int32_t stno) : obObject(database), stno_(stno) {}
    /// Loads the row `ref` names from this station's own table.
    obTempRecord(std::int32_t stno, const sqlRef& ref) : obObject(ref), stno_(stno) { load(ref); }

    std::string table_name() const override
    {
        // Asked for at every save of an import: built in place, without temporaries.
        char number[16];
        char* end = std::to_chars(number, number + sizeof number, stno_).ptr;
        std::string name(Traits::class_name);
        name += '_';
        name.append(number, end);
        return name;
    }
    /// True when the station has a table of this kind.
    bool exists() const { return database() != nullptr && database()->find_table(table_name()) != nullptr; }

    /// Saves `values` as a new row; with `keep` the record also takes them over. A JD that the
    /// table already holds is refused and the stored row stays as it was.
    bool save_values(const Values& values, bool keep)
    {
        // One value row serves every save, as each save sets all its values before the insert
        // and nothing keeps the row afterwards: an import does not copy the definition per row.
        static sqlRow row = definition();
        sqlTable* table = own_table(row);
        if (table == nullptr)
        {
            return false;
        }
        // Every column of the definition is REAL, so setting the value in place is what
        // set_value with a double column would do, without a column made and copied per value.
        std::size_t k = 0;
        for (auto& [name, column] : row)
        {
            column.set_real(values.*fields()[k++]);
        }
        const bool saved = insert(table, row);
        if (keep)
        {
            values_ = values;
        }
        return saved;
    }
    bool save() override { return save_values(values_, false); }

    /// Saves rows of one station one after another, as save_values(values, false) saves each,
    /// with the station's table looked up (or created) and its INSERT prepared once for the lot
    /// rather than for every row. Lives inside one transaction: the table it found is only
    /// known to stay until the transaction ends.
    class Writer
    {
    public:
        Writer(sqlDatabase* database, std::int32_t stno) : record_(database, stno) {}

        /// As save_values: false, with the database's last result telling why, when the row
        /// was not stored (a JD the table holds already, a table that does not fit, a failed
        /// write).
        bool save(const Values& values)
        {
            sqlDatabase* database = record_.database();
            if (table_ == nullptr)
            {
                // Looked for again at the next row when it could not be made, as each save does.
                table_ = record_.own_table(definition());
                if (table_ == nullptr)
                {
                    return false;
                }
                fits_ = table_->columns().fits(definition());
            }
            if (!fits_)
            {
                database->set_last_result(SQLITE_MISMATCH);
                return false;
            }
            if (!insert_)
            {
                insert_.emplace(database, table_->insert_sql(definition()), sqlPrepared::KEEP);
            }
            sqlite3_stmt* statement = insert_->get();
            if (statement == nullptr)
            {
                const int result = insert_->result() != SQLITE_OK ? insert_->result() : SQLITE_MISUSE;
                insert_.reset();
                database->set_last_result(result);
                return false;
            }
            int index = 1;
            for (double Values::*field : fields())
            {
                sqlite3_bind_double(statement, index++, values.*field);
            }
            const int step = sqlite3_step(statement);
            const int result = step == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database->handle());
            sqlite3_reset(statement);
            database->set_last_result(result);
            return result == SQLITE_OK;
        }

    private:
        obTempRecord record_;
        sqlTable* table_ = nullptr;
        bool fits_ = false;
        std::optional<sqlPrepared> insert_;
    };
    bool load(const sqlRef& ref) override
    {
        // A value the row does not hold as a real (NULL, text, a column the table lacks) is
        // no value, as the importer stores one: never 0 degrees.
        sqlRow row = definition();
        for (auto& [name, column] : row)
        {
            if (column.key() == 0)
            {
                column.set_real(-9999.0);
            }
        }
        if (!read(ref, row))
        {
            return false;
        }
        std::size_t k = 0;
        for (const auto& [name, column] : row)
        {
            values_.*fields()[k++] = column.real();
        }
        return true;
    }

    std::int32_t stno() const { return stno_; }
    const Values& values() const { return values_; }

    /// Appends the rows of the station's table matching `where_text`; false when the table does
    /// not exist or nothing matched.
    static bool select(sqlDatabase* database, std::int32_t stno, const std::string& where_text,
                       std::vector<sqlRef>& refs)
    {
        sqlTable* table = obTempRecord(database, stno).own_table_if_any();
        return table != nullptr && table->select_rows(where_text, refs);
    }

    /// Appends the points of one component (a code 0 to 5) between the exclusive bounds, in
    /// day-number order; a bound of 0 or below is no bound. Values not above -273.15 are
    /// missing and left out. True when `series` holds a point afterwards.
    static bool read_series(sqlDatabase* database, std::int32_t stno, double from_jd, double to_jd,
                            int component, obTimeSeries& series)
    {
        const sqlReadTransaction one_lock(database);
        sqlTable* table = obTempRecord(database, stno).own_table_if_any();
        double Values::*field = Traits::component(component);
        const char* column = nullptr;
        for (const auto& known : Traits::columns)
        {
            if (known.field == field)
            {
                column = known.name;
            }
        }
        if (table == nullptr || field == nullptr)
        {
            return series.size() > 0;
        }
        // Points come in day-number order through the JD key's index; a table made elsewhere
        // without that key gives them in row-id order, as loading its records one by one does.
        // A column the table lacks is no value, as the record it would load holds it.
        const sqlColumn* jd = table->columns().find("JD");
        const bool keyed = jd != nullptr && jd->key() == 1;
        const std::string value = table->columns().find(column) != nullptr ? column : "NULL";
        // The whole table is what the registry reads, again and again: that text is kept on the
        // connection. A bounded read is made once.
        const std::string bounds = where_text(from_jd, to_jd);
        read_points(database,
                    "SELECT " + std::string(jd != nullptr ? "JD" : "0.0") + ", " + value + " FROM " +
                        sql_identifier(table->name()) + bounds +
                        (keyed ? " ORDER BY JD;" : " ORDER BY ROWID;"),
                    bounds.empty() ? sqlPrepared::KEEP : sqlPrepared::ONCE, series);
        return series.size() > 0;
    }

protected:
    const char* class_name() const override { return Traits::class_name; }

public:
    /// The columns every table of this kind has; made once, as it never changes.
    static const sqlRow& definition()
    {
        static const sqlRow row = []
        {
            sqlRow made;
            for (const auto& column : Traits::columns)
            {
                made.add_column(sqlColumn(column.name, SQL_REAL, column.field == &Values::jd ? 1 : 0));
            }
            return made;
        }();
        return row;
    }

private:
    static constexpr std::size_t kColumns = std::size(Traits::columns);

    /// The fields of the values record in the order of the definition row's columns (by name).
    static const std::array<double Values::*, kColumns>& fields()
    {
        static const std::array<double Values::*, kColumns> in_row_order = []
        {
            std::array<double Values::*, kColumns> made{};
            std::size_t k = 0;
            for (const auto& column : definition())
            {
                for (const auto& known : Traits::columns)
                {
                    if (column.first == known.name)
                    {
                        made[k] = known.field;
                    }
                }
                ++k;
            }
            return made;
        }();
        return in_row_order;
    }

    sqlTable* own_table_if_any() const
    {
        return database() != nullptr ? database()->find_table(table_name()) : nullptr;
    }

    static std::string where_text(double from_jd, double to_jd)
    {
        if (!(from_jd > 0) && !(to_jd > 0))
        {
            return "";
        }
        // Every digit of a bound counts: six significant digits would move a Julian day bound
        // by up to five days.
        std::ostringstream text;
        text << std::setprecision(std::numeric_limits<double>::max_digits10) << " WHERE";
        if (from_jd > 0)
        {
            text << " JD > " << from_jd;
        }
        if (to_jd > 0)
        {
            text << (from_jd > 0 ? " AND " : "") << " JD < " << to_jd;
        }
        return text.str();
    }

    std::int32_t stno_;
    Values values_;
};

// The report import as a stream: a first reading learns what the document holds (and lets
// the stream refuse it before anything is stored), a second stores its station list and its
// values table, a third only when that table comes before the station list. Every step is the
// one the whole-document reader takes, in the same order, with the same messages.

#include "ImportTransaction.h"
#include "ReportStream.h"
#include "wxImportXml.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "obFactory.h"

namespace
{

std::string Normalised(const char** attributes, const char* name, const char* fallback)
{
    const char* value = ReportStream::Attribute(attributes, name);
    return wxImportXml::Underscored(wxImportXml::Trimmed(value ? value : fallback));
}

// Where the first table of a name sits among the root's elements, and how many elements
// of interest it holds.
struct TableSeen
{
    int ordinal = -1;
    int count = 0;
};

// What the import needs to know before storing anything.
class Survey : public ReportEvents
{
public:
    explicit Survey(const std::map<std::string, int>& kinds) : kinds_(kinds) {}

    bool Open(int depth, const char* name, const char** attributes) override
    {
        if (depth == 1)
        {
            root = name;
            const auto found = kinds_.find(Normalised(attributes, "name", "UNKNOWN"));
            kind = found == kinds_.end() ? 0 : found->second;
            valuesName = kind == 1 ? "MONTHLY_VALUES" : "DAILY_VALUES";
        }
        else if (depth == 2)
        {
            const int ordinal = tables_++;
            current_ = nullptr;
            if (std::strcmp(name, "table") != 0)
                return false;
            const std::string table = Normalised(attributes, "name", "UNKNOWN");
            TableSeen* seen = table == "STATIONS"   ? &stations
                              : table == "ELEMENTS" ? &elements
                              : table == valuesName ? &values
                                                    : nullptr;
            if (seen && seen->ordinal < 0)
            {
                seen->ordinal = ordinal;
                current_ = seen;
            }
        }
        else if (depth == 3 && current_ == &stations)
            ++stations.count;
        else if (depth == 3 && current_ == &elements && std::strcmp(name, "Code") == 0)
        {
            // Only the codes of a kind count, however many the table lists.
            std::size_t count = 0;
            const char* const* known = wxImportXml::RowCodes(true, count);
            const std::string code = Normalised(attributes, "id", "UNKNOWN");
            if (std::find(known, known + count, code) != known + count)
                codes.insert(code);
        }
        else if (depth == 3 && current_ == &values && std::strcmp(name, "St.no") == 0)
            ++values.count;
        return false;
    }

    void Close(int depth, const char*, const std::string&) override
    {
        if (depth == 2)
            current_ = nullptr;
    }

    // The rows of the tables, below the stations and codes, are only read for their form.
    int Deepest() const override { return 3; }

    std::string root;
    int kind = 0;
    std::string valuesName;
    TableSeen stations;
    TableSeen elements;
    TableSeen values;
    std::set<std::string> codes;

private:
    const std::map<std::string, int>& kinds_;
    int tables_ = 0;
    TableSeen* current_ = nullptr;
};

} // namespace

// One reading that stores the station list, the values table or both.
class StreamPass : public ReportEvents
{
public:
    StreamPass(wxImportXml& importer, ReportStream& stream, sqlDatabase* database, bool monthly)
        : importer_(importer), stream_(stream), database_(database), monthly_(monthly),
          codes_(wxImportXml::RowCodes(monthly, codeCount_))
    {
    }

    ~StreamPass() override
    {
        // Only left open when the reading ended early by an exception, which is on its way.
        rows_.reset();
        try
        {
            delete transaction_;
        }
        catch (...)
        {
        }
    }

    StreamPass(const StreamPass&) = delete;
    StreamPass& operator=(const StreamPass&) = delete;

    int stationTable = -1; ///< ordinal of the station list to store, -1 for none
    int valuesTable = -1;  ///< ordinal of the values table to store, -1 for none
    int valueStations = 0;
    bool failed = false;   ///< the import ends false
    bool finished = false; ///< every table asked for was seen to its end

    bool Open(int depth, const char* name, const char** attributes) override
    {
        if (depth == 2)
        {
            const int ordinal = tables_++;
            table_ = ordinal == stationTable ? Table::Stations : ordinal == valuesTable ? Table::Values : Table::None;
            if (table_ == Table::Values)
            {
                importer_.position.stationList = false;
                importer_.position.station = 0;
                importer_.position.stations = importer_.valueStations = valueStations;
                importer_.valueStationsDone = 0;
            }
            return false;
        }
        if (table_ == Table::Stations)
            return OpenInStations(depth, name, attributes);
        if (table_ == Table::Values)
            return OpenInValues(depth, name, attributes);
        return false;
    }

    void Close(int depth, const char* name, const std::string& text) override
    {
        if (depth == 2)
        {
            const Table closed = table_;
            table_ = Table::None;
            if ((closed == Table::Stations && valuesTable < 0) || closed == Table::Values)
            {
                finished = true;
                stream_.Stop();
            }
            return;
        }
        if (table_ == Table::Stations)
            CloseInStations(depth, name, text);
        else if (table_ == Table::Values)
            CloseInValues(depth, name, text);
    }

private:
    enum class Table
    {
        None,
        Stations,
        Values
    };

    void Fail()
    {
        failed = true;
        stream_.Stop();
    }

    bool OpenInStations(int depth, const char*, const char** attributes)
    {
        if (depth == 3)
        {
            if (!importer_.GoOn())
            {
                Fail();
                return false;
            }
            const char* id = ReportStream::Attribute(attributes, "id");
            hasId_ = id != nullptr;
            id_ = id ? id : "";
            fields_.clear();
            return false;
        }
        return depth == 4;
    }

    void CloseInStations(int depth, const char* name, const std::string& text)
    {
        if (depth == 4)
            fields_[name] = wxImportXml::LatinCapitals(text);
        if (depth != 3)
            return;
        const bool written = importer_.InTransaction(
            database_, [&] { return importer_.SaveStation(database_, hasId_ ? id_.c_str() : nullptr, fields_); });
        if (!written)
            return Fail();
        ++importer_.position.station;
    }

    bool OpenInValues(int depth, const char* name, const char** attributes)
    {
        if (depth == 3)
        {
            inStation_ = std::strcmp(name, "St.no") == 0;
            if (!inStation_)
                return false;
            if (!importer_.GoOn())
            {
                Fail();
                return false;
            }
            written_ = true;
            transaction_ = new sqlTransaction(database_);
            stno_ = wxImportXml::StationNumber(ReportStream::Attribute(attributes, "id"));
            if (stno_)
                rows_.emplace(database_, *stno_, monthly_);
            return false;
        }
        if (!inStation_ || !stno_)
            return false;
        if (depth == 4)
        {
            const char* date = ReportStream::Attribute(attributes, monthly_ ? "Month" : "Date");
            date_ = date ? date : "";
            values_.fill(wxImportXml::missingValue);
            empty_ = true;
            return false;
        }
        if (depth == 5)
        {
            code_ = 0;
            while (code_ < codeCount_ && std::strcmp(codes_[code_], name) != 0)
                ++code_;
            return code_ < codeCount_;
        }
        return false;
    }

    void CloseInValues(int depth, const char*, const std::string& text)
    {
        if (!inStation_)
            return;
        if (depth == 3)
        {
            inStation_ = false;
            EndTransaction();
            importer_.position.station = ++importer_.valueStationsDone;
            return;
        }
        if (!stno_)
            return;
        if (depth == 5 && code_ < codeCount_)
        {
            if (const std::optional<double> value = wxImportXml::CellNumber(text))
            {
                values_[code_] = *value;
                empty_ = false;
            }
        }
        if (depth != 4 || empty_)
            return;
        const DayNumberMemo::Day& day =
            monthly_ ? importer_.dayNumbers.Monthly(date_.c_str()) : importer_.dayNumbers.Daily(date_.c_str());
        if (!day.jd)
        {
            ++importer_.summary.invalidDates;
            return;
        }
        if (!importer_.SaveRow(*rows_, database_, *stno_, day, values_.data()))
        {
            written_ = false;
            inStation_ = false;
            EndTransaction();
            Fail();
        }
    }

    // As a transaction ends in InTransaction: rolled back when stopped, and a failure to
    // commit told unless a failed write already ended it.
    void EndTransaction()
    {
        rows_.reset();
        sqlTransaction* transaction = transaction_;
        transaction_ = nullptr;
        try
        {
            if (importer_.stopped)
                transaction->rollback();
            delete transaction;
        }
        catch (const std::runtime_error&)
        {
            if (written_)
                throw;
        }
    }

    wxImportXml& importer_;
    ReportStream& stream_;
    sqlDatabase* database_;
    bool monthly_;
    std::size_t codeCount_ = 0;
    const char* const* codes_;

    int tables_ = 0;
    Table table_ = Table::None;
    // The station of the list in hand.
    bool hasId_ = false;
    std::string id_;
    std::map<std::string, std::string> fields_;
    // The values station in hand, its row and its cell.
    bool inStation_ = false;
    std::optional<int> stno_;
    sqlTransaction* transaction_ = nullptr;
    std::optional<wxImportXml::StationRows> rows_;
    bool written_ = true;
    std::string date_;
    std::array<double, 6> values_{};
    bool empty_ = true;
    std::size_t code_ = 0;
};

std::optional<bool> wxImportXml::ImportStream(sqlDatabase* database, const std::string& path)
{
    ReportStream stream;
    Survey survey(reportKinds);
    if (stream.Run(path, survey) != ReportStream::Outcome::Read)
        return std::nullopt;
    streamed = true;
    if (survey.root != "report" || survey.kind == 0)
    {
        errorText = "XML file is not an Obsidra file.";
        return false;
    }
    const bool monthly = survey.kind == 1;
    summary.monthly = monthly;
    std::size_t codeCount = 0;
    const char* const* codes = RowCodes(monthly, codeCount);
    bool detected = false;
    for (std::size_t code = 0; code < codeCount; ++code)
        detected = detected || survey.codes.count(codes[code]) != 0;

    valueStations = survey.values.count;
    position.stationList = true;
    position.station = 0;
    position.stations = survey.stations.count;
    // Stations first: a report that fails below keeps them stored.
    const bool valuesNext = detected && survey.values.ordinal >= 0;
    const auto pass = [&](int stationTable, int valuesTable)
    {
        StreamPass reading(*this, stream, database, monthly);
        reading.stationTable = stationTable;
        reading.valuesTable = valuesTable;
        reading.valueStations = survey.values.count;
        const bool read = stream.Run(path, reading) == ReportStream::Outcome::Read;
        if (reading.failed)
            return false;
        if (!read || !reading.finished)
        {
            errorText = "Cannot read file '" + path + "': it changed while it was imported.";
            return false;
        }
        return true;
    };
    const bool together =
        valuesNext && survey.stations.ordinal >= 0 && survey.values.ordinal > survey.stations.ordinal;
    if (survey.stations.ordinal >= 0 && !pass(survey.stations.ordinal, together ? survey.values.ordinal : -1))
        return false;
    if (!detected)
    {
        errorText = "No temperature components detected.";
        return false;
    }
    if (survey.values.ordinal < 0)
    {
        errorText = monthly ? "Could not find 'Monthly values'." : "Could not find 'Daily values'.";
        return false;
    }
    return together || pass(-1, survey.values.ordinal);
}

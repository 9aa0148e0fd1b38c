#pragma once

// Reads an XML climate report and stores its stations and values in the open climate
// database. One importer serves one file: make it, call Import once, read GetError().

#include "DayNumberMemo.h"
#include "ImportProgress.h"
#include "ImportSummary.h"
#include "obTempDay.h"
#include "obTempMon.h"

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>

class sqlDatabase;

class wxImportXml
{
public:
    /// Component code of the report's kind to whether "ELEMENTS" lists it.
    using Components = std::map<std::string, bool>;

    wxImportXml();
    virtual ~wxImportXml() = default;

    /// Imports the report at `path` into the open database; false with GetError() telling why
    /// (empty when the file could not be read as XML: the reason went to the log and to
    /// GetReadError()) or, after a stop asked for by the progress, with WasStopped() true.
    /// The report is read as a stream; one that the stream leaves alone (malformed, or with a
    /// document type of its own) is read whole, as ImportWhole does.
    bool Import(sqlDatabase* database, const std::string& path);
    /// Import, reading the whole document into memory first.
    bool ImportWhole(sqlDatabase* database, const std::string& path);
    std::string GetError() const { return errorText; }
    /// Why the last Import could not read its file, as bytes (paths as the file system has them).
    const std::string& GetReadError() const { return readError; }

    /// Tells `progress` (none: nobody) how far the next imports get, at `position` of a run.
    void SetProgress(ImportProgress* progress, const ImportPosition& position);
    /// True when the last Import ended because the progress asked it to stop.
    bool WasStopped() const { return stopped; }
    /// True when the last Import read its file as a stream rather than whole.
    bool WasStreamed() const { return streamed; }
    /// What the last Import stored, as far as it got.
    const ImportSummary& GetSummary() const { return summary; }
    /// The value stations the last Import finished and the number the report has.
    int StationsDone() const { return valueStationsDone; }
    int StationsInReport() const { return valueStations; }
    /// The "St.no" elements of a values table.
    static int StationElements(const pugi::xml_node& table);

    bool ImportDaily(const pugi::xml_node& root);
    bool ImportMonthly(const pugi::xml_node& root);

    /// 1 for a monthly report, 2 for a daily one, 0 for anything else.
    int ReportKind(const pugi::xml_node& root) const;
    /// Sets the flag of every code of `components` that the "ELEMENTS" table lists; true
    /// when there was at least one.
    bool DetectComponents(const pugi::xml_node& root, Components& components) const;
    /// The first child element `element` of `parent` whose normalised `attribute` is `value`.
    static pugi::xml_node FindChild(const pugi::xml_node& parent, const char* element, const char* attribute,
                                    const std::string& value);

    bool ImportStations(const pugi::xml_node& root);
    bool ImportDailyTable(const pugi::xml_node& table, const Components& components);
    bool ImportDailyStation(const pugi::xml_node& station, const Components& components);
    bool ImportMonthlyTable(const pugi::xml_node& table, const Components& components);
    bool ImportMonthlyStation(const pugi::xml_node& station, const Components& components);

    static std::string Trimmed(const std::string& text);
    /// Blanks and "/" as "_".
    static std::string Underscored(const std::string& text);
    /// UTF-8 capital Æ, Ø and Å as their single Latin-1 bytes; everything else unchanged.
    static std::string LatinCapitals(const std::string& text);
    /// The whole text (blanks around it allowed) as an int; throws std::invalid_argument.
    static int LexicalCast(const std::string& text);
    static int MonthIndex(int month) { return month - 1; }
    /// The number of a "St.no" element from its "id" attribute (null when it has none); none
    /// when it is not a whole decimal int.
    static std::optional<int> StationNumber(const char* id);
    /// The value of a cell's text; none for "NaN", text that is no number and values beyond
    /// the limits of a temperature.
    static std::optional<double> CellNumber(std::string text);
    /// The codes a row's cells are named by (3 daily, 6 monthly), in the order they are stored.
    static const char* const* RowCodes(bool monthly, std::size_t& count);
    /// What a row stores for a value it does not have.
    static constexpr double missingValue = -9999;

    /// Loads `path` as a report document the way every import reads it; on failure logs the
    /// reader's error through wxLogError, keeps it in `problem` when given, and returns false.
    static bool LoadDocument(const std::string& path, pugi::xml_document& document,
                             std::string* problem = nullptr);

private:
    friend class StreamPass;
    /// Readies an import of `path`; false when there is no database or the progress asks to stop.
    bool Start(sqlDatabase* database, const std::string& path);
    /// Reads the whole document at `path` and imports it into the open database.
    bool ImportDocument(const std::string& path);
    /// Import by streaming: none when the stream leaves the file to the whole-document reader.
    std::optional<bool> ImportStream(sqlDatabase* database, const std::string& path);
    /// Stores one station of the list from its "id" attribute (null when it has none) and
    /// its fields; false when the database could not be written at all.
    bool SaveStation(sqlDatabase* database, const char* id, const std::map<std::string, std::string>& fields);
    /// The writer of one values station's rows: made inside the station's transaction and
    /// dropped before it ends.
    struct StationRows
    {
        StationRows(sqlDatabase* database, int stno, bool monthly);
        std::optional<obTempDay::Writer> daily;
        std::optional<obTempMon::Writer> monthly;
    };
    /// Stores one row of values (3 daily or 6 monthly) of station `stno` through `rows`, and
    /// counts it; false when the import must end.
    bool SaveRow(StationRows& rows, sqlDatabase* database, int stno, const DayNumberMemo::Day& day,
                 const double* values);

    /// The rows of one "St.no" element of a daily or monthly values table, one transaction.
    bool ImportValuesStation(const pugi::xml_node& station, bool monthly);

    using TableImport = bool (wxImportXml::*)(const pugi::xml_node&, const Components&);
    using StationImport = TableImport;
    /// Goes through the "St.no" elements of a values table, one transaction each.
    bool ImportTable(const pugi::xml_node& table, const Components& components, StationImport importStation);
    /// The steps common to both kinds, with the kind's codes, values table and message.
    bool ImportKind(const pugi::xml_node& root, Components components, const char* tableName,
                    const char* noTableText, TableImport importTable);
    /// After a save that stored nothing: false when the store refused the row (already
    /// stored), true with errorText set when the database could not be written at all.
    bool WriteFailed(sqlDatabase* database, const char* what, int stno);
    /// Runs `writes` (true when they all worked) inside one transaction, which is rolled
    /// back instead when they stopped because the progress asked to.
    template <class Writes> bool InTransaction(sqlDatabase* database, Writes&& writes);
    /// Tells the progress where the import is; false (and stopped) when it asks to stop.
    bool GoOn();
    /// Counts a row the store took (`saved`) or refused; false when the database could not be
    /// written at all.
    bool CountRow(bool saved, const ImportSummary::Date& date, sqlDatabase* database, const char* what,
                  int stno);

    std::string errorText;
    std::map<std::string, int> reportKinds;

    std::string readError;
    ImportProgress* progress = nullptr;
    ImportPosition position;
    bool stopped = false;
    bool streamed = false;
    int valueStations = 0;
    int valueStationsDone = 0;
    ImportSummary summary;
    DayNumberMemo dayNumbers;
};

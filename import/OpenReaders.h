#pragma once

// The readers of open-data files behind ImportFile, one per format. Each reads its file line by
// line, stores every station whole through the writer and returns false with `error` set
// ("line 12: ...") when a line does not parse, or when the writer failed or was stopped.

#include "LineReader.h"
#include "OpenDataImport.h"
#include "OpenStation.h"

#include <optional>
#include <string>

struct ReadContext
{
    LineReader& lines;
    OpenStationWriter& writer;
    const OpenImportOptions& options;
    std::string error;

    /// Sets `error` to "line N: `what`" and returns false.
    bool Fail(const std::string& what);
    /// Hands a gathered station to the writer and starts a new one; false when it failed.
    bool Flush(OpenStation& station);
    /// Counts a value outside -90..+60 °C; true when `celsius` is within.
    bool InRange(double celsius);
    int stationsDone = 0;
    /// The mean and highest values of the station in hand as the file gives them, for a unit check.
    std::vector<double> unitSample;
};

bool ReadGhcnDaily(ReadContext& context);
bool ReadGhcnStations(ReadContext& context);
bool ReadEcadSeries(ReadContext& context);
bool ReadEcadStations(ReadContext& context);
bool ReadMetDownload(ReadContext& context);
bool ReadNoaaCsv(ReadContext& context);
bool ReadTable(ReadContext& context);

/// A whole number in `text` (blanks around it allowed); none for anything else.
std::optional<long> WholeNumberIn(const std::string& text);
/// A decimal number with `decimal` as its mark (blanks around it allowed); none otherwise.
std::optional<double> DecimalIn(const std::string& text, char decimal = '.');
/// True when the date exists in the Gregorian calendar (year 1 to 9999).
bool DateExists(int year, int month, int day);
/// `text` split at `separator`; with `quoted`, fields in double quotes may hold the separator
/// and "" stands for one quote.
std::vector<std::string> SplitFields(const std::string& text, char separator, bool quoted);
/// SplitFields into `fields`, reusing its strings.
void SplitFieldsInto(const std::string& text, char separator, bool quoted, std::vector<std::string>& fields);

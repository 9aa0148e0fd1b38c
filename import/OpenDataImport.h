#pragma once

// Imports station series of open data: GHCN-Daily `.dly` files and `ghcnd-stations.txt`,
// ECA&D series files and `stations.txt`, MET Norway's download, NOAA's Climate Data Online
// CSV and any delimited table whose columns the user has mapped. The format is read from the
// content, never from the file name.

#include "ImportProgress.h"
#include "ReportImport.h"

#include <string>
#include <vector>

class sqlDatabase;

enum class FileFormat
{
    Unknown,
    XmlReport,
    GhcnDaily,
    GhcnStations,
    EcadSeries,
    EcadStations,
    MetDownload,
    NoaaCsv,
    Table,
};

/// The name of a format for people ("GHCN-Daily .dly file").
const char* FormatName(FileFormat format);
/// The formats an import takes, for the message about a file of none of them.
std::string ExpectedFormats();

/// How the columns of a delimited table are read; a column is counted from 1, 0 for none.
struct TableLayout
{
    char separator = 0; ///< 0: found from the first line
    char decimal = 0;   ///< 0: found from the values
    /// "YYYY-MM-DD", "DD.MM.YYYY", "MM/DD/YYYY", "DD/MM/YYYY", "YYYYMMDD", "YYYY-MM"; empty: found
    std::string dateFormat;
    int dateColumn = 0;
    int tamColumn = 0;
    int tanColumn = 0;
    int taxColumn = 0;
    int headerLines = -1; ///< -1: one when the first line holds no date
    std::string station;  ///< the station's name, the user's choice

    bool Mapped() const { return dateColumn > 0 && (tamColumn > 0 || tanColumn > 0 || taxColumn > 0); }
};

struct OpenImportOptions
{
    bool keepFlagged = false; ///< keep values that failed the source's quality checks
    bool fahrenheit = false;  ///< NOAA's CSV and tables: the values are °F
    TableLayout table;        ///< used for files of no other format when it is mapped
};

/// What the first lines of a delimited table show: its separator, decimal mark and date format,
/// the cells of its first rows, and the layout the import would take.
struct TablePreview
{
    TableLayout layout;
    std::vector<std::vector<std::string>> rows;
    std::string error;
};
TablePreview PreviewTable(const std::string& path, const TableLayout& given, int rows = 8);

/// The format of the file at `path`; Unknown with `why` when it cannot be read or is none we know.
FileFormat DetectFormat(const std::string& path, std::string& why);

/// What importing one file of any format did.
struct FileOutcome : ReportOutcome
{
    FileFormat format = FileFormat::Unknown;
};

/// Imports one file of any format we know (XML reports through the report import).
FileOutcome ImportFile(sqlDatabase* database, const std::string& path, ImportProgress* progress,
                         const ImportPosition& position, const OpenImportOptions& options = {});

/// Station lists (`ghcnd-stations.txt`, ECA&D's `stations.txt`) after the series files, so that
/// a list given in the same import names the stations those files bring; otherwise in order.
std::vector<std::string> ImportOrder(const std::vector<std::string>& paths);

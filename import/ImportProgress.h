#pragma once

// How far an import has got, told to whoever shows it (a progress dialog, a line on a
// terminal), which may ask it to stop.

#include <string>

struct ImportPosition
{
    int report = 0;  ///< the report in hand, counted from 1
    int reports = 0; ///< reports in this run
    std::string path;
    bool stationList = false; ///< storing the report's list of stations rather than values
    int station = 0;          ///< stations finished so far in this stage
    int stations = 0;         ///< stations of this stage; 0 while the file is being read
    long rows = 0;            ///< value rows stored so far from this report
};

class ImportProgress
{
public:
    virtual ~ImportProgress() = default;

    /// Told now and then while an import works; false asks it to stop. The station in hand
    /// is then rolled back, what was committed before stays, and later reports are skipped.
    virtual bool Update(const ImportPosition& position) = 0;
};

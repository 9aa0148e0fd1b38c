#pragma once

// Collects the error messages of the framework's log for a while, for callers that show
// them themselves instead of in a log window (the command-line importer, tests).

#include <string>
#include <vector>
#include <wx/log.h>

class LogCapture : public wxLog
{
public:
    /// Becomes the active log target; the previous one comes back on destruction.
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Error messages logged since construction or the last Clear(), oldest first, as UTF-8.
    const std::vector<std::string>& Errors() const { return errors_; }
    void Clear() { errors_.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    wxLog* previous_;
    std::vector<std::string> errors_;
};

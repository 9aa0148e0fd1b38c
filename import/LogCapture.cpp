/*
 * Serves as the active log target and keeps errors and fatal errors, dropping milder messages.
 */
#include "LogCapture.h"

LogCapture::LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(previous_);
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&)
{
    if (level <= wxLOG_Error)
        errors_.push_back(message.utf8_string());
}

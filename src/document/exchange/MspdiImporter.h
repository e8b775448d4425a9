// Builds a plan from the records of a Microsoft Project XML file as they are read: its tasks and
// their tree as they come, the rest once all is read.
#pragma once

#include "document/exchange/MspdiImportReport.h"
#include "document/exchange/MspdiResourceImport.h"
#include "document/exchange/MspdiTaskRecord.h"
#include "document/exchange/XmlRecords.h"
#include "engine/Project.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnel {

class MspdiImporter {
public:
    // A field of the project itself (MinutesPerDay, StartDate, CalendarUID).
    void field(const XmlElement& field);
    // A record of a section (a task, a calendar, a resource, an assignment); a reason to refuse the
    // file, if any.
    std::optional<std::string> record(std::string_view section, XmlElement&& record);
    // The plan, its durations, dates, calendar, links and resources read, and the report.
    std::pair<Project, MspdiImportReport> finish();

private:
    Project m_project;
    MspdiImportReport m_report;
    std::string m_minutesPerDay;
    std::string m_startDate;
    std::string m_calendarUid;
    double m_secondsPerDay = workingMinutesPerDay * 60.0;
    std::vector<XmlElement> m_calendars;
    std::optional<std::pair<Day, Day>> m_span;   // first and last day the file's dates name
    MspdiTaskRecords m_records;
    MspdiResourceNames m_resourceNames;
    MspdiAssignments m_assignments;
    // The last task kept at each outline level, where the next deeper one goes.
    std::vector<std::pair<long long, Row*>> m_open;
    std::size_t m_taskRecords = 0;
    int m_summaries = 0;
    int m_nulls = 0;
    int m_inactive = 0;

    std::optional<std::string> addTask(const XmlElement& task);
    // Tracks the days the plan spans, for a week other than Monday to Friday.
    void widenSpan(const std::optional<MspdiMoment>& moment);
    // Fixed start and actual dates.
    void importDates(const MspdiTaskRecord& task);
    void importProjectCalendar();
};

} // namespace tarnel

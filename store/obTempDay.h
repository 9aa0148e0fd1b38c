#pragma once

#include "obTempRecord.h"
#include "obTempValues.h"

struct obTempDayTraits
{
    using Values = obTempDayValues;
    static constexpr const char* class_name = "obTempDay";
    static constexpr obValueColumn<Values> columns[] = {
        {"JD", &Values::jd}, {"TAM", &Values::tam}, {"TAN", &Values::tan}, {"TAX", &Values::tax}};
    /// The field a component code reads; null for the monthly-only codes and unknown ones.
    static double Values::*component(int code);
};

/// The temperatures of one day of one station, in table obTempDay_<station number>.
class obTempDay : public obTempRecord<obTempDayTraits>
{
public:
    using obTempRecord::obTempRecord;
};

#pragma once

#include "obTempRecord.h"
#include "obTempValues.h"

struct obTempMonTraits
{
    using Values = obTempMonValues;
    static constexpr const char* class_name = "obTempMon";
    static constexpr obValueColumn<Values> columns[] = {
        {"JD", &Values::jd},     {"TAM", &Values::tam}, {"TAMA", &Values::tama}, {"TAN", &Values::tan},
        {"TANM", &Values::tanm}, {"TAX", &Values::tax}, {"TAXM", &Values::taxm}};
    /// The field a component code reads; null for unknown codes.
    static double Values::*component(int code);
};

/// The temperatures of one month of one station, in table obTempMon_<station number>.
class obTempMon : public obTempRecord<obTempMonTraits>
{
public:
    using obTempRecord::obTempRecord;
};

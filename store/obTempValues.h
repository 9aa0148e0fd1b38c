#pragma once

/// The stored values of one day of one station.
struct obTempDayValues
{
    double jd = 0.0;
    double tam = 0.0;
    double tan = 0.0;
    double tax = 0.0;
};

/// The stored values of one month of one station.
struct obTempMonValues
{
    double jd = 0.0;
    double tam = 0.0;
    double tama = 0.0;
    double tan = 0.0;
    double tanm = 0.0;
    double tax = 0.0;
    double taxm = 0.0;
};

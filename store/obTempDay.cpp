/*
 * Maps component codes 0, 2 and 4 to a day's fields and instantiates the daily temperature record.
 */
#include "obTempDay.h"

double obTempDayValues::*obTempDayTraits::component(int code)
{
    switch (code)
    {
    case 0:
        return &obTempDayValues::tam;
    case 2:
        return &obTempDayValues::tan;
    case 4:
        return &obTempDayValues::tax;
    default:
        return nullptr;
    }
}

template class obTempRecord<obTempDayTraits>;

/*
 * Supplies the default by which a serie's line has no gaps.
 */
#include "XYDataset.h"

XYDataset::~XYDataset() = default;

bool XYDataset::IsJoinedToNext(std::size_t, std::size_t) const
{
    return true;
}

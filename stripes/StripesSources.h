#pragma once

#include "StripesModel.h"
#include "ViewEntries.h"

/// The stripes of the given entries against the normal period from `normalFirst`.
StripesModel MakeStripes(const std::vector<ViewEntry>& entries, int normalFirst);

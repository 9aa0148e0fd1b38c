/*
 * Reads 2 * `count` doubles from `data`: six for three points.
 */
#include "XYSerie.h"

XYSerie::XYSerie(const double* data, std::size_t count) : points_(data, data + 2 * count) {}

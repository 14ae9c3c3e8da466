// Square tables that drive a bare king to the edge (cornerTable) or, against bishop and knight,
// to a corner of the bishop's colour (kbnTable, for a bishop on dark squares). Shared by the
// three evaluations.
#pragma once
#include <cstdint>

extern const int16_t cornerTable[64];
extern const int16_t kbnTable[64];

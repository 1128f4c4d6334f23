// The start sequence: the wait message, the bell, and the catalogue.
#pragma once

#include "catalogue/catalogue.h"
#include "console/console.h"

// Graphics screen, "Accesing data...please wait." on row 1, one bell, then the program's
// catalogue, whose records were read when the program was compiled.
ElementCatalogue loadCatalogue(Console& console);

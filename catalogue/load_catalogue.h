// The start sequence: the wait message, the bell, and the catalogue filled from the records.
#pragma once

#include "catalogue/catalogue.h"
#include "console/console.h"

// Graphics screen, "Accesing data...please wait." on row 1, one bell before the first
// field is read, then every field of the records into its slot, element by element.
void loadCatalogue(Console& console, ElementCatalogue& catalogue, RecordReader& records);
// The same from the program's own 103 record lines.
void loadCatalogue(Console& console, ElementCatalogue& catalogue);

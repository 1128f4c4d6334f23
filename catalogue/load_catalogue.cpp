// The start sequence of the program.
#include "catalogue/load_catalogue.h"

#include "catalogue/element_records.h"

void loadCatalogue(Console& console, ElementCatalogue& catalogue, RecordReader& records) {
  console.setMode(ScreenMode::GraphicsMode);
  console.clearScreen();
  console.writeLine("Accesing data...please wait.");
  console.beep();
  fillCatalogue(catalogue, records);
}

void loadCatalogue(Console& console, ElementCatalogue& catalogue) {
  RecordReader records(ELEMENT_RECORDS);
  loadCatalogue(console, catalogue, records);
}

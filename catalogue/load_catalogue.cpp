// The start sequence of the program.
#include "catalogue/load_catalogue.h"

ElementCatalogue loadCatalogue(Console& console) {
  console.setMode(ScreenMode::GraphicsMode);
  console.clearScreen();
  console.writeLine("Accesing data...please wait.");
  console.beep();
  return programCatalogue();
}

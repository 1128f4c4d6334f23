// The report sheet of the element at foundIndex.
#include <array>

#include "lookup/drawing.h"
#include "lookup/lookup.h"

namespace {

// The cell frame around number, symbol and mass.
constexpr std::array<PixelLine, 4> CELL_FRAME = {{
    {280, 20, 360, 20},
    {360, 20, 360, 70},
    {360, 70, 280, 70},
    {280, 70, 280, 20},
}};

// The labelled lines in drawing order (not screen order: heat of fusion comes after the
// boiling point although it stands on row 11).
struct LabelledLine {
  int row, column;
  std::string_view label;
  ElementCatalogue::Column ElementCatalogue::*value;
  std::string_view unit;
};
// clang-format off
constexpr std::array<LabelledLine, 8> LABELLED_LINES = {{
    {11, 45, "Description: ", &ElementCatalogue::description, ""},
    {13, 7, "Atomic Radius: ", &ElementCatalogue::radius, " picometers"},
    {13, 45, "Density: ", &ElementCatalogue::density, " g/cm^3"},
    {15, 7, "Melting Point: ", &ElementCatalogue::meltingPoint, " deg. Celcius"},
    {15, 45, "Boiling Point: ", &ElementCatalogue::boilingPoint, " deg. Celcius"},
    {11, 7, "Heat of Fusion: ", &ElementCatalogue::fusionHeat, " kJ/mol"},
    {17, 7, "Major Oxidation States: ", &ElementCatalogue::oxidationStates, ""},
    {19, 7, "Electron Configuration: ", &ElementCatalogue::configuration, ""},
}};

// The column inside the cell for a value of each length; the first length that matches wins.
struct Placement {
  std::size_t length;
  int column;
};
constexpr std::array<Placement, 4> MASS_COLUMNS = {{{6, 38}, {7, 38}, {5, 39}, {3, 40}}};
// clang-format on
constexpr int MASS_COLUMN_OTHERWISE = 37;

int massColumn(std::size_t length) {
  for (const auto& p : MASS_COLUMNS)
    if (p.length == length) return p.column;
  return MASS_COLUMN_OTHERWISE;
}

// The symbol as the cell shows it: its first letter's code lowered by 32 (a capital),
// then the second letter, if any, unchanged.
std::string displaySymbolOf(const std::string& symbol) {
  std::string shown(1, static_cast<char>(symbol[0] - 32));
  if (symbol.size() != 1) shown += symbol[1];
  return shown;
}

}  // namespace

void LookupProgram::showReport() {
  const int i = foundIndex_;
  const ElementCatalogue& c = catalogue_;
  console_.clearScreen();
  const std::string displaySymbol = displaySymbolOf(c.symbol[i]);
  console_.writeText(c.name[i]);
  console_.writeLine("'s report sheet...");
  drawLines(console_, CELL_FRAME);

  console_.moveCursor(4, c.number[i].size() == 1 ? 41 : 40);
  console_.writeLine(c.number[i]);
  console_.moveCursor(6, displaySymbol.size() == 1 ? 41 : 40);
  console_.writeLine(displaySymbol);
  console_.moveCursor(8, massColumn(c.mass[i].size()));
  console_.writeLine(c.mass[i]);
  const std::size_t groupLength = c.group[i].size();
  console_.moveCursor(2, groupLength == 5 || groupLength == 4 ? 39 : 40);
  console_.writeLine(c.group[i]);

  for (const auto& line : LABELLED_LINES) {
    console_.moveCursor(line.row, line.column);
    console_.writeText(line.label);
    if (line.unit.empty()) {
      console_.writeLine((c.*line.value)[i]);
    } else {
      console_.writeText((c.*line.value)[i]);
      console_.writeLine(line.unit);
    }
  }
  console_.moveCursor(23, 33);
  console_.writeLine("Press any key...");
  waitAnyKey();
}

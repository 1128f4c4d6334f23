// The report sheet of the element at foundIndex.
#include <array>
#include <span>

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

// The value as stored.
std::string asStored(std::string_view value) { return std::string(value); }

// The column at which a value of a given length starts, to centre it in the cell.
struct Placement {
  std::size_t length;
  int column;
};

// The values in and above the cell, in drawing order. Each starts at the column of the
// first placement whose length is the length of the value as shown, else at `otherwise`.
struct CellValue {
  int row;
  ElementCatalogue::Column ElementCatalogue::*value;
  std::string (*shown)(std::string_view stored);
  std::span<const Placement> placements;
  int otherwise;
};
// clang-format off
constexpr std::array<Placement, 1> ONE_CHARACTER_PLACEMENTS = {{{1, 41}}};
constexpr std::array<Placement, 4> MASS_PLACEMENTS = {{{6, 38}, {7, 38}, {5, 39}, {3, 40}}};
constexpr std::array<Placement, 2> GROUP_PLACEMENTS = {{{5, 39}, {4, 39}}};

constexpr std::array<CellValue, 4> CELL_VALUES = {{
    {4, &ElementCatalogue::number, &asStored,    ONE_CHARACTER_PLACEMENTS, 40},
    {6, &ElementCatalogue::symbol, &shownSymbol, ONE_CHARACTER_PLACEMENTS, 40},
    {8, &ElementCatalogue::mass,   &asStored,    MASS_PLACEMENTS,          37},
    {2, &ElementCatalogue::group,  &asStored,    GROUP_PLACEMENTS,         40},
}};
// clang-format on

// The column a cell value of this length starts in, so that it sits centred in the cell frame.
int columnFor(const CellValue& cell, std::size_t length) {
  for (const auto& p : cell.placements)
    if (p.length == length) return p.column;
  return cell.otherwise;
}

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
// clang-format on

constexpr std::string_view TITLE_END = "'s report sheet...";
constexpr PlacedText PRESS_ANY_KEY = {23, 33, "Press any key..."};

}  // namespace

// The first letter's code lowered by 32 (a capital), then the second letter, if any, unchanged.
std::string shownSymbol(std::string_view symbol) {
  std::string shown(1, static_cast<char>(symbol[0] - 32));
  if (symbol.size() != 1) shown += symbol[1];
  return shown;
}

// The title starts where clearing the screen leaves the cursor, at row 1, column 1.
void LookupProgram::drawReport() {
  const int i = foundIndex_;
  console_.clearScreen();
  console_.writeText(catalogue_.name[i]);
  console_.writeLine(TITLE_END);
  drawLines(console_, CELL_FRAME);
  for (const auto& cell : CELL_VALUES) {
    const std::string shown = cell.shown((catalogue_.*cell.value)[i]);
    console_.moveCursor(cell.row, columnFor(cell, shown.size()));
    console_.writeLine(shown);
  }
  // Writing an empty text moves nothing, so an empty unit still ends the line at the value.
  for (const auto& line : LABELLED_LINES) {
    console_.moveCursor(line.row, line.column);
    console_.writeText(line.label);
    console_.writeText((catalogue_.*line.value)[i]);
    console_.writeLine(line.unit);
  }
}

void LookupProgram::showReport() {
  drawReport();
  writePlaced(console_, PRESS_ANY_KEY);
  waitAnyKey();
}

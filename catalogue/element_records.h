// The system's knowledge base as it is carried in the program: one text line per element.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Hydrogen (1) to lawrencium (103), one record line each.
inline constexpr std::size_t ELEMENT_COUNT = 103;

// Line k-1 describes the element with atomic number k: one blank, then 13 comma-separated
// fields in the order name, symbol, number, mass, group, description, configuration, radius,
// density, meltingPoint, boilingPoint, fusionHeat, oxidationStates. Code-page-437 text,
// printable ASCII but for the four 196 characters of an unknown value.
extern const std::array<std::string_view, ELEMENT_COUNT> ELEMENT_RECORDS;

struct ElementCatalogue;
// The catalogue of these records, built by the field rules when the program is compiled
// (catalogue/catalogue.h): loading the program is all it costs at the start.
ElementCatalogue programCatalogue();

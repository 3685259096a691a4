// impaginazione: a line or train file laid out as the built-in writer lays
// out its records (the blanks before each field, numbers right-aligned where
// the writer aligns them), every field's text kept as it stands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "loader/formato_testo.h"

namespace tracciato {

// testo with each line that holds exactly one whole record re-spaced. Only
// blanks change, and a comma may take the place of blanks between two
// numbers: the reader meets the same fields with the same values, so the file
// compiles to the same bytes. Every other line (headers, partial records,
// lines the reader does not take as a record) and every line end stay as they
// are. impagina(impagina(t)) == impagina(t).
std::string impagina(std::string_view testo, tipo_file file);

// How a record's fields are spaced: as the built-in writer spaces them (what
// impagina gives), or in the right-aligned columns of the files the
// decompiler recovers. Both are read from the one table of spacings.
enum class impaginatura : uint8_t { scrittore, colonne };

// One record of kind g on a line, with no line end: parola (the keyword as it
// is to be written), then each text of campi, one per field of the record,
// after its comma and blanks. Throws std::logic_error when campi does not
// hold one text per field.
std::string componi_voce(genere_voce g, std::string_view parola, std::span<const std::string> campi, impaginatura i);

}  // namespace tracciato

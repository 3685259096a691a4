// lettore_voci: a scenario text file as the compile reads it, cut into its
// records. The field reader (lettore_campi) reads a stream of fields and
// never resynchronises at a line end; this reader walks that stream as the
// loader's dispatch does (the field holding "[generale]", the sections of the
// line file, the fields with a '-' passed over, the keyword tests of the
// record table) and says, for every keyword field, the records it starts and
// where each of their fields was taken from. The loader reads through it;
// the tools read the records it hands out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/campi.h"
#include "loader/formato_testo.h"

namespace tracciato {

// One field as the reader took it.
struct campo_letto {
  uint32_t inizio = 0;  // its bytes [inizio, fine) in the text: a text without its trailing blanks
  uint32_t fine = 0;
  int32_t riga = 0;     // line and byte column of its first byte, 1-based
  int32_t colonna = 0;
  int32_t valore = 0;   // a number's value; 0 for a text, or for a field that does not read
  bool riga_dopo = false;          // on a later line than its record's keyword: the record ran on past its line end
  bool vuoto_a_fine_riga = false;  // empty and closed by a line end (a number reads 0)
  bool a_fine_riga = false;        // closed by a line end
  bool illeggibile = false;        // the field the read failed at

  std::string_view testo(std::string_view dati) const { return dati.substr(inizio, fine - inizio); }
};

// What a keyword field is to the reader.
enum class specie_voce : uint8_t {
  prima,     // a line's first field before the one holding "[generale]": passed over
  generale,  // the field holding "[generale]", from which the file is read
  record,    // a keyword field that starts a record of the table
  nulla,     // a keyword field that starts no record: passed over
};

// One keyword field and one record it starts (a field that starts several
// records is listed once per record, the later ones marked seguito).
struct voce_letta {
  specie_voce specie = specie_voce::nulla;
  genere_voce genere{};             // for a record
  bool generale = false;            // read in the line file's general section
  bool seguito = false;             // a further record of the same keyword field
  bool chiude_generale = false;     // a header that ends the line file's general section
  campo_letto parola;               // the keyword field
  uint32_t prima = 0;               // where the fields passed over before it (a '-' in each) begin; parola.inizio when none
  uint32_t primo_campo = 0;         // its fields: [primo_campo, primo_campo + n_campi) of the fields handed out with it
  uint16_t n_campi = 0;
  std::string guasto;               // a read failure: its reason (the compile stops there); empty when none

  // Whether fields with a '-' were passed over before the keyword field.
  bool passati() const { return prima < parola.inizio; }
};

// Reads the keyword fields, through a field reader positioned at the start
// of the text. curve: whether the line file's curves are records (they are
// while the track plan is drawn; otherwise their numbers are read as
// keyword fields that match nothing).
class lettore_voci {
 public:
  lettore_voci(lettore_campi& l, tipo_file file, bool curve = true) : l_(l), file_(file), curve_(curve) {}

  // Reads up to the field holding "[generale]". trovato: there is one;
  // ultimo: it is the file's last field, so nothing after it is read.
  enum class esito_generale { manca, ultimo, trovato };
  esito_generale cerca_generale(std::vector<campo_letto>* prime_di_riga = nullptr);

  // The next keyword field after the fields with a '-' passed over, its
  // section and the records it starts (kinds the reader passes over left
  // out). False at the end of the file, whose last field is never a keyword
  // field. Read failures throw guasto_lettura.
  struct parola {
    campo_letto campo;
    std::string_view testo;
    uint32_t prima = 0;
    bool generale = false;
    bool chiude_generale = false;  // a header field that ends the general section after its records
    riconosciuti tipi;
    bool ultimo_del_file = false;  // prossima is false, and campo is the file's last field, passed over
  };
  bool prossima(parola& p);

  lettore_campi& campi() { return l_; }
  tipo_file file() const { return file_; }

  // The field just read, as campo_letto; riga_parola: its keyword's line.
  campo_letto ultimo(int32_t valore, int32_t riga_parola) const;

 private:
  // The records a keyword field starts: a file repeats a dozen keywords on
  // every line, so each is tested once and then found among those seen.
  riconosciuti riconosci(bool generale, std::string_view t);

  lettore_campi& l_;
  tipo_file file_;
  bool curve_;
  bool generale_ = true;  // the line file's general section, until a header ends it
  struct gia_vista {
    std::string_view parola;  // in the text's bytes
    bool generale;
    riconosciuti tipi;
  };
  std::vector<gia_vista> gia_viste_;
  size_t ultima_ = 0;  // the last found
};

// A whole text's records in reading order, every field of each with its
// place. After a field that does not read, the compile stops; the reading
// here goes on from the line after the record's keyword, so that a tool
// sees the rest of the file.
struct lettura_voci {
  std::vector<voce_letta> voci;
  std::vector<campo_letto> campi;
  bool senza_generale = false;  // no field holds "[generale]": nothing is read
};

// Hands each record to fai(const voce_letta&, std::span<const campo_letto>)
// as it is read, holding one record's fields at a time.
class scorri_voci {
 public:
  scorri_voci(tipo_file file, std::string_view dati, bool curve = true);
  // The next record; false at the end. campi receives its fields (cleared first).
  bool prossima(voce_letta& v, std::vector<campo_letto>& campi);
  bool senza_generale() const { return stato_ == stato::senza_generale; }

 private:
  enum class stato { inizio, prime, parole, senza_generale, fine };
  bool leggi_record(voce_letta& v, std::vector<campo_letto>& campi);
  void dopo_guasto(voce_letta& v, std::vector<campo_letto>& campi, const guasto_lettura& g);

  std::string_view dati_;
  lettore_campi l_;
  lettore_voci r_;
  stato stato_ = stato::inizio;
  std::vector<campo_letto> prime_;
  size_t prossima_prima_ = 0;
  campo_letto generale_;
  lettore_voci::parola p_;
  int tipo_ = 0;  // the next of p_'s records
};

lettura_voci leggi_voci(tipo_file file, std::string_view dati, bool curve = true);

// Which file a text is by its records: the file whose record the first
// keyword field after "[generale]" that belongs to one file only starts;
// nullopt when none tells.
std::optional<tipo_file> file_dai_record(std::string_view dati);
// The same, else by the built-in file names: "*_linea.txt" a line file,
// "*-.txt" a train file (in any letter case); nullopt when neither tells.
std::optional<tipo_file> file_del_testo(std::string_view dati, std::string_view nome_file);

}  // namespace tracciato

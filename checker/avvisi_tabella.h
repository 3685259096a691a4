// Warning codes: the one table that gives every warning its code, meaning,
// texts and quick fix, as model/errori.h does for the fault numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tracciato {

// The two levels a problem can have. conta tallies problems by this value alone, and controlla
// treats any errore problem with a line number above 0 as marking that line, so the line-by-line
// warnings for the same file and line are dropped. Every row of tabella_avvisi below is an avviso.
enum class gravita { errore, avviso };

// The warnings by name; each one's number is its code ("W" and the number,
// as docs/faults.md lists them). Each one's row is in tabella_avvisi below.
enum numero_avviso : int32_t {
  // Also the default of voce_avviso::segue_da and guasto_seguente-free rows. avviso_di_sigla
  // returns it for an unknown code, and sigla_avviso gives it an empty code. togli_i_seguenti
  // treats a problem whose avviso is a_nessuno as a compile fault and matches it by its codice
  // instead.
  a_nessuno = 0,  // a problem that is no warning
  // The hundreds follow the table's groups: 1xx for the shape of the files, 2xx for values, 3xx
  // for the timetable, 4xx for the check itself and 5xx for the documents. Numbers must be unique;
  // the test checks this, and checks that the unused 104 finds no row.
  a_prima_di_generale = 101,
  // Its fix writes value {2}, the near keyword, over the header. The row's hint shows that same
  // {2}, as the test requires of any fix that writes a word.
  a_generale_storpiato = 102,
  // Takes fix parola from value {1}. The hint has a second form for when no keyword without the
  // '-' is offered.
  a_trattino = 103,
  // Both this row and a_commento_senza_parola take fix togli_riga, which deletes the whole line.
  a_sembra_commento = 105,
  a_piu_record = 106,
  a_virgola_nel_nome = 107,
  // The fix is virgola. The message and hint share values {0}..{4}: the field as written, what is
  // read, the stray rest, then the two whole numbers offered.
  a_virgola_decimale = 108,
  // Six message forms come in pairs, plural then singular: too many fields, the record completed
  // from the next line, and the same after a trailing comma. Its three hints are plural, singular
  // and the joined record {6}.
  a_campi_in_piu = 109,
  a_riga_da_numero = 110,
  a_commento_senza_parola = 111,
  a_record_altro_file = 112,
  // Fix in_sezione moves the record to the end of its own section.
  a_in_generale = 113,
  // Fix in_generale moves the record to the end of [generale].
  a_dopo_generale = 114,
  // Fix parola writes value {2}, the nearest keyword. The second hint serves when no keyword is
  // near.
  a_parola_ignota = 115,
  a_sezione_altrui = 116,
  a_parola_in_campo_in_piu = 117,
  a_bom = 201,
  a_testo_utf8 = 202,
  // Fix numero writes value {1}, the cell start where the item is already placed, into number
  // field 0 when the problem has no column past the keyword. For example, 1230 becomes 1200.
  a_fuori_griglia = 203,
  // Follows from a_lunghezza_in_km. When both are found, these are dropped and counted in that
  // warning's message.
  a_oltre_la_fine = 204,
  a_finisce_oltre = 205,
  a_primo_dopo_zero = 206,
  a_disordine = 207,
  a_lunghezza_zero = 208,
  // Five rows name this as their segue_da: 204, 205, 231, 236 and 403. guasti_seguenti adds fault
  // 15. With all five plus three fault-15 problems, seven are dropped and the message gains " (7
  // further problems that follow from it are not listed)".
  a_lunghezza_in_km = 209,
  a_flag_progressiva = 210,
  a_ripetizione_rovescia = 211,
  a_montagna_rovescia = 212,
  a_genere_montagna = 213,
  // Fix numero like a_fuori_griglia, but campo 1 points at the tunnel's end field rather than its
  // start.
  a_fine_montagna_griglia = 214,
  a_montagne_sovrapposte = 215,
  a_indicatore_negativo = 216,
  a_troppe_strisce = 217,
  a_cartello_vuoto = 218,
  // Two forms: the first for a curve read as left, the second as right. The hint's {2} and {3} are
  // the two keyword spellings offered.
  a_curva_mano = 219,
  a_curva_nulla = 220,
  // Fix numero writes value {1} into field 0, the start. a_curva_lunghezza after it has no fix,
  // because its {1} and {2} are both candidates.
  a_curva_griglia = 221,
  a_curva_lunghezza = 222,
  a_curve_sovrapposte = 223,
  a_vetture = 224,
  a_massa_frenata = 225,
  a_sabbia = 226,
  a_limite_nullo = 227,
  a_limite_eccessivo = 228,
  a_velocita_non_multipla = 229,
  // The second form adds {1}, the value as stored, for when it differs from what was written.
  a_aderenza = 230,
  a_segnale_in_fondo = 231,
  a_valori_segnale = 232,
  a_rallentamento_fermo = 233,
  a_rallentamento_nullo = 234,
  a_rallentamento_veloce = 235,
  a_stazione_in_fondo = 236,
  a_stazione_corta = 237,
  a_stazione_senza_nome = 238,
  a_capolinea_senza_ora = 239,
  a_senza_stazioni = 240,
  a_senza_fine = 241,
  a_genere_stazione = 242,
  a_fermata_senza_ora = 243,
  a_orologio_tardi = 244,
  // Two forms. The board form leaves out {0}, since a board has no text, and keeps {1} to {4}.
  a_sotto_la_stazione = 245,
  a_treno_vuoto = 246,
  a_treno_come_linea = 247,
  a_treno_senza_generale = 248,
  a_linea_come_treno = 249,
  a_stesso_file = 250,
  // Numbered out of table order at the end of the 2xx group. Its hint names --allow W251, so this
  // number must stay in step with that text.
  a_sopra_il_rallentamento = 251,
  a_orologio_fuori = 301,
  a_ora_fuori = 302,
  a_ora_non_dopo = 303,
  // Uses ten values, {0} to {9}, shared by the message and the hint. The hint repeats {5}, the
  // least running time, and names the metres {8} and {9}.
  a_orario_stretto = 304,
  // Raised by viste for a file over massimo_per_riga (8 MiB); such a file gets no line view. The
  // size is rounded up to whole MiB: 8 MiB plus one byte gives (8388609 + 1048575) >> 20 = 9.
  a_file_enorme = 401,
  // Added by controlla when the load pass reports carico_interrotto; its value {0} is the
  // context's giri.
  a_controllo_interrotto = 402,
  // Also follows from a_lunghezza_in_km. When a route length in kilometres is found, these are
  // dropped like the items past the end.
  a_guasto_seguente = 403,
  // Three forms: one station differs, the row counts differ, or the row counts differ and {2} is
  // the first station missing.
  a_scheda_diversa = 501,
  // Same three forms as a_scheda_diversa, for slowdown rows.
  a_ordine_diverso = 502,
};

// The quick fix a warning has, as byte edits of the file (checker/correzioni.h).
enum class correzione_avviso : uint8_t {
  // The default. The test requires valore_parola to stay -1 for any fix other than parola and
  // numero.
  nessuna,
  // Used by W102, W103 and W115. The value chosen by valore_parola must appear as its placeholder
  // in the first message or the first hint.
  parola,         // the keyword field becomes the problem's word (problema::parola)
  // Used by W203, W214 and W221, where campo selects the start or end field.
  numero,         // the number field at fault becomes the problem's word (a position on the grid)
  virgola,        // a decimal comma: the whole part alone, or the next whole number
  // Used by W105 and W111.
  togli_riga,     // the line is deleted
  in_sezione,     // the record moves to the end of its own section
  in_generale,    // the record moves to the end of the general section
};

// One warning. Its message and hint are built from the texts here, with
// "{0}", "{1}", ... standing for the values the check gives it (the same
// values for the message and the hint); a warning that is told in more than
// one way has more than one form of either, the first the usual one.
struct voce_avviso {
  // Unique across the table. cerca_avviso returns the address of this very row, and
  // avviso_di_sigla maps its code back to it.
  numero_avviso numero;
  // Every row below sets avviso.
  gravita livello;
  // Must not be empty (checked by the test).
  std::string_view significato;  // one line, as docs/faults.md gives it
  // Forms beyond those a row gives stay empty. messaggi[0] must not be empty, and which form is
  // used is chosen by the forma_avviso passed to crea_avviso.
  std::array<std::string_view, 6> messaggi;
  // Up to three forms, filled with the same values as the messages. suggerimenti[0] must not be
  // empty.
  std::array<std::string_view, 3> suggerimenti;
  // The warning this one follows from: when both are found, this one is not
  // listed, and the other says how many were left out.
  numero_avviso segue_da = a_nessuno;
  // What is written for that word depends on the kind. For example, a_fuori_griglia (fix numero,
  // valore_parola 1) writes the value it shows as the cell's start.
  correzione_avviso correzione = correzione_avviso::nessuna;
  // For parola and numero: which value is the word the fix writes, carried
  // by the problem as its parola; given fewer values, the problem has none
  // and no fix. For numero: which number field of the record is at fault
  // when the problem has no column past the keyword.
  int8_t valore_parola = -1;
  // 0 is the first number field, the position in the rows shown. a_fine_montagna_griglia sets 1,
  // the tunnel's end.
  int8_t campo = 0;
};

// A fault that follows from a warning: after the first, which stands for the
// rest, its faults are not listed while the warning is.
struct guasto_seguente {
  // togli_i_seguenti looks at this entry only when a problem with this warning is present;
  // otherwise every such fault is listed.
  numero_avviso da;
  // Compared with problema::codice of problems whose avviso is a_nessuno. The first one met is
  // kept in a set and stays listed; each later one with the same code is removed and counted.
  int32_t numero;
};

// Fault 15 follows from a_lunghezza_in_km. With that warning and three fault-15 problems present,
// the first fault stays and two are dropped, adding 2 to the count in the warning's message.
inline constexpr guasto_seguente guasti_seguenti[] = {{a_lunghezza_in_km, 15}};

// What the warning that others follow from adds to its message.
inline constexpr std::string_view testo_seguenti = " ({0} further problems that follow from it are not listed)";

// clang-format off
inline constexpr voce_avviso tabella_avvisi[] = {
    // The shape of the files.
    {a_prima_di_generale, gravita::avviso, "A line before `[generale]`: nothing before that line is read.",
     {"this line stands before the line \"[generale]\": nothing before it is read"},
     {"move it below \"[generale]\""}},
    {a_generale_storpiato, gravita::avviso, "The first header is not `[generale]` (a misspelling of it).",
     {"\"{0}\" is not \"[generale]\": the {1} is read only from a line \"[generale]\" on"},
     {"did you mean `{2}`?"}, a_nessuno, correzione_avviso::parola, 2},
    {a_trattino, gravita::avviso, "A keyword field holds a `-` (`indicatori-vmax`): the reader passes it over and the record is lost.",
     {"the keyword field {0} holds a '-': it is passed over, and its record is lost"},
     {"did you mean `{1}`?", "remove the '-' from the keyword"}, a_nessuno, correzione_avviso::parola, 1},
    {a_sembra_commento, gravita::avviso, "A line that looks like a comment holds a keyword: it is read as that record.",
     {"this line looks like a comment, but it is read as a `{0}` record"},
     {"this format has no comments: the record on this line is read; delete the line"}, a_nessuno, correzione_avviso::togli_riga},
    {a_piu_record, gravita::avviso, "One keyword field starts several records, each reading its own fields.",
     {"the keyword field {0} starts {1} records, one after the other, each reading its own fields"},
     {"write one keyword per record"}},
    {a_virgola_nel_nome, gravita::avviso, "A station name holds a comma: the name is cut there and the rest read as a keyword field.",
     {"the station name is cut at a comma: only {0} is kept, and {1} is read as a keyword field"},
     {"a name cannot hold a comma: write {2}"}},
    {a_virgola_decimale, gravita::avviso, "A decimal comma (`12,5`): the comma ends the field.",
     {"{0} is read as {1} and then a stray {2}: the comma ends the field"},
     {"write {3} or {4}: numbers are whole"}, a_nessuno, correzione_avviso::virgola},
    {a_campi_in_piu, gravita::avviso, "A record has fields missing or left over.",
     {"the `{0}` record has {1} fields too many: {2} is read as the next keyword field",
      "the `{0}` record has {1} field too many: {2} is read as the next keyword field",
      "the `{0}` record of line {1} ends its line, and the compile takes its other {2} fields from this line: {3}{4}",
      "the `{0}` record of line {1} ends its line, and the compile takes its other field from this line: {3}{4}",
      "the `{0}` record of line {1} ends its line with a comma: the empty field after it is read as {5}, and the compile takes its other {2} fields from this line: {3}{4}",
      "the `{0}` record of line {1} ends its line with a comma: the empty field after it is read as {5}, and the compile takes its other field from this line: {3}{4}"},
     {"a `{0}` record has {3} fields: {4}", "a `{0}` record has {3} field: {4}",
      "write the record whole on its line: {0}, {6}"}},
    {a_riga_da_numero, gravita::avviso, "A line begins with a number, not a keyword: its fields are read and skipped.",
     {"this line begins with a number, not a keyword: its fields are read and skipped"},
     {"begin the record with its keyword, or join the line to the record it belongs to"}},
    {a_commento_senza_parola, gravita::avviso, "A comment-looking line without a keyword: its fields are read as keyword fields.",
     {"this line looks like a comment: the format has none, and its fields are read as keyword fields"},
     {"this format has no comments: delete the line, or it is read as a record as soon as it holds a keyword"},
     a_nessuno, correzione_avviso::togli_riga},
    {a_record_altro_file, gravita::avviso, "A record of the other file: this file's reader skips it.",
     {"{0} is a record of the {1}: the {2} skips it"},
     {"{3} belong in the {1}"}},
    {a_in_generale, gravita::avviso, "A record of a later section stands in the general section.",
     {"{0} stands in the general section, where only general records are read"},
     {"move it below the header that ends [generale] (such as [curve])"}, a_nessuno, correzione_avviso::in_sezione},
    {a_dopo_generale, gravita::avviso, "A general record stands after the general section, where it is not read.",
     {"{0} stands after the general section, where general records are not read"},
     {"move it into the [generale] section, before its first header"}, a_nessuno, correzione_avviso::in_generale},
    {a_parola_ignota, gravita::avviso, "No keyword of this file (with \"did you mean\" when one is near).",
     {"{0} is no keyword of the {1}: the line is skipped"},
     {"did you mean `{2}`?", "the keywords are listed in docs/format.md"}, a_nessuno, correzione_avviso::parola, 2},
    {a_sezione_altrui, gravita::avviso, "A record under another kind's section header: it is read all the same, but most likely misplaced.",
     {"{0} stands under \"{1}\": {2} belong under \"{3}\""},
     {"move it under \"{3}\", in order of position"}},
    {a_parola_in_campo_in_piu, gravita::avviso, "A field too many holds a keyword (a name or sign text after a comma): it starts that record, which takes its fields from the lines that follow.",
     {"{0}, a field too many of the `{1}` record, holds `{2}`: it starts a `{2}` record, which takes its {3} fields from what follows"},
     {"a `{1}` record has {4} fields: {5}", "a `{1}` record has {4} field: {5}",
      "a text cannot hold a comma: join it to the text before it with a blank"}},

    // The values of the line and train files.
    {a_bom, gravita::avviso, "The file begins with a UTF-8 byte-order mark.",
     {"the file begins with a UTF-8 byte-order mark, which is read as part of the first field"},
     {"save the file as Windows-1252, or compile with `--input-encoding utf-8`"}},
    {a_testo_utf8, gravita::avviso, "The text is UTF-8; the simulator reads Windows-1252.",
     {"this text is UTF-8, but the simulator reads Windows-1252: \"{0}\" would be shown as \"{1}\""},
     {"save the file as Windows-1252, or compile with `--input-encoding utf-8`"}},
    {a_fuori_griglia, gravita::avviso, "A position off the 50 m grid: the item is placed as if at the cell's start.",
     {"{0} position not on the 50 m grid: it is placed as if at {1} m"},
     {"write {2} or {3}"}, a_nessuno, correzione_avviso::numero, 1, 0},
    {a_oltre_la_fine, gravita::avviso, "An item past the end of the route, in the run-out beyond it.",
     {"{0} past the end of the route ({1} m), in the {2} m run-out beyond it"},
     {"check the position, or the route length in the line file"}, a_lunghezza_in_km},
    {a_finisce_oltre, gravita::avviso, "A curve, tunnel, slowdown or signal repetition starts inside the route and ends past its end.",
     {"the {0} starts inside the route but ends at {1} m, past its end ({2} m)"},
     {"end it at {2} or before, or check the route length in the line file"}, a_lunghezza_in_km},
    {a_primo_dopo_zero, gravita::avviso, "The first record of a kind that fills cells stands after 0: the cells before it get 0.",
     {"the first of the {0} stands at {1} m: the cells before it get 0"},
     {"write the first record at position 0"}},
    {a_disordine, gravita::avviso, "Records out of order: each must follow the one before it.",
     {"{0} out of order: this one at {1} m follows the one at {2} m (line {3})"},
     {"list the records in increasing order of position"}},
    {a_lunghezza_zero, gravita::avviso, "The route length is 0 m.",
     {"the route length is 0 m"},
     {"give the line's length in metres"}},
    {a_lunghezza_in_km, gravita::avviso, "The route length looks like kilometres: lengths are in metres.",
     {"the route length is {0} m: lengths are in metres, so every item past it is off the route"},
     {"give the length in metres: {1} for {0} km"}},
    {a_flag_progressiva, gravita::avviso, "A chainage flag other than 0 or 1.",
     {"the chainage flag is {0}: only 1 adds the 100 m"},
     {"write 0 or 1"}},
    {a_ripetizione_rovescia, gravita::avviso, "A signal-repetition section ends before it starts.",
     {"the section with signal repetition ends ({0} m) before it starts"},
     {"write the start first, then the end"}},
    {a_montagna_rovescia, gravita::avviso, "A tunnel ends before it starts.",
     {"the tunnel ends ({0} m) before it starts"},
     {"write the start, then the end"}},
    {a_genere_montagna, gravita::avviso, "An unknown tunnel kind (1 or 2, plus 10 for markers).",
     {"tunnel kind {0} is no kind"},
     {"write 1 or 2, plus 10 for markers"}},
    {a_fine_montagna_griglia, gravita::avviso, "A tunnel's end off the 50 m grid.",
     {"the tunnel's end {0} m is not on the 50 m grid: it ends as if at {1} m"},
     {"write {2} or {3}"}, a_nessuno, correzione_avviso::numero, 1, 1},
    {a_montagne_sovrapposte, gravita::avviso, "Two tunnels overlap: the cells they share take the later one's kind.",
     {"this tunnel starts at {0} m, inside the tunnel of line {1} (to {2} m): the cells they share take this tunnel's kind"},
     {"make the tunnels one record, or start this one where the other ends or later"}},
    {a_indicatore_negativo, gravita::avviso, "A negative speed or stripe count on a speed board.",
     {"a speed or stripe count of the board is negative"},
     {"speeds and stripes are 0 or more"}},
    {a_troppe_strisce, gravita::avviso, "More than 9 stripes on a board: the two sides cannot be taken apart.",
     {"a stripe count above 9 cannot be taken apart from the other side's"},
     {"write 0 to 9 stripes"}},
    {a_cartello_vuoto, gravita::avviso, "A lineside sign with no text.",
     {"the sign has no text"},
     {"write its inscription, such as (F)"}},
    {a_curva_mano, gravita::avviso, "A curve keyword read as the other hand (`curva destra` is a left curve).",
     {"the keyword \"{0}\" is read as a curve to the left of class {1}: any 's' makes it a left-hand curve",
      "the keyword \"{0}\" is read as a curve to the right of class {1}: any 's' makes it a left-hand curve"},
     {"write `curva{2}{1}` or `curva{3}{1}`"}},
    {a_curva_nulla, gravita::avviso, "A curve of length 0 or less.",
     {"the curve's length is {0} m"},
     {"give the length of the curve in metres"}},
    {a_curva_griglia, gravita::avviso, "A curve's start off the 50 m grid.",
     {"the curve's start {0} m is not on the 50 m grid: it is placed as if at {1} m"},
     {"write {2} or {3}"}, a_nessuno, correzione_avviso::numero, 1, 0},
    {a_curva_lunghezza, gravita::avviso, "A curve's length not a multiple of 50 m.",
     {"the curve's length {0} m is not a multiple of 50 m: the curve covers whole 50 m cells only"},
     {"write {1} or {2}"}},
    {a_curve_sovrapposte, gravita::avviso, "A curve starts before the previous one ends.",
     {"this curve starts at {0} m, before the previous one ends ({1} m, line {2})"},
     {"list curves in increasing order, each starting where the one before ends or later"}},
    {a_vetture, gravita::avviso, "An implausible number of vehicles (1 to 50).",
     {"the train has {0} vehicles"},
     {"give 1 to 50 vehicles"}},
    {a_massa_frenata, gravita::avviso, "An implausible braked-mass percentage.",
     {"a braked mass of {0} % is not possible"},
     {"give the braked-mass percentage, such as 105"}},
    {a_sabbia, gravita::avviso, "A negative sand value.",
     {"the sand value is negative"},
     {"give 0 or more"}},
    {a_limite_nullo, gravita::avviso, "A speed limit of 0 or less, which stops the train.",
     {"a speed limit of {0} km/h stops the train"},
     {"give the line speed in km/h"}},
    {a_limite_eccessivo, gravita::avviso, "A speed limit beyond any line (over 300 km/h).",
     {"a speed limit of {0} km/h is beyond any line"},
     {"give the line speed in km/h, such as 120"}},
    {a_velocita_non_multipla, gravita::avviso, "A speed not a multiple of 5: it is kept in steps of 5.",
     {"speed {0} km/h is kept in steps of 5: it becomes {1} km/h"},
     {"write a multiple of 5"}},
    {a_aderenza, gravita::avviso, "An implausible adhesion percentage.",
     {"an adhesion of {0} % is not possible", "an adhesion of {0} % is not possible (it is stored as {1})"},
     {"give a percentage from 0 to 100"}},
    {a_segnale_in_fondo, gravita::avviso, "A signal at the route's end, where the train never passes it.",
     {"the signal stands at the route's end ({0} m), where the train never passes it"},
     {"place it before the end of the route"}, a_lunghezza_in_km},
    {a_valori_segnale, gravita::avviso, "Signal values that cannot be taken apart again from the cell.",
     {"the signal's values cannot be taken apart again from its cell"},
     {"keep sx 1 or 2, dx 0 to 2, and d1, d2, d3 within 0 to 9"}},
    {a_rallentamento_fermo, gravita::avviso, "A slowdown speed of 0 or less.",
     {"a slowdown at {0} km/h stops the train"},
     {"give its speed in km/h"}},
    {a_rallentamento_nullo, gravita::avviso, "A slowdown 0 m long.",
     {"the slowdown is 0 m long"},
     {"give its length in metres"}},
    {a_rallentamento_veloce, gravita::avviso, "A slowdown faster than the speed limit in force where it starts.",
     {"the slowdown allows {0} km/h, more than the limit of {1} km/h in force there (line {2})"},
     {"give a slowdown speed below the line's limit"}},
    {a_stazione_in_fondo, gravita::avviso, "A station at the route's end: its platform lies past it.",
     {"the station stands at the route's end ({0} m): its platform lies past the end"},
     {"place it at least half its length before the end"}, a_lunghezza_in_km},
    {a_stazione_corta, gravita::avviso, "A station (with a station cell) of length 0 or less.",
     {"the station's length is {0} m"},
     {"give its length in metres, a multiple of 100"}},
    {a_stazione_senza_nome, gravita::avviso, "A station with no name.",
     {"the station has no name"},
     {"write its name last"}},
    {a_capolinea_senza_ora, gravita::avviso, "The terminus has no scheduled time.",
     {"the terminus has no scheduled time: the run has no end time"},
     {"give the terminus its arrival time"}},
    {a_senza_stazioni, gravita::avviso, "The train file has no stations.",
     {"the train file has no stations: the run has no timetable"},
     {"list the stations under \"[stazioni]\", the origin first"}},
    {a_senza_fine, gravita::avviso, "The train file has no `[fine]`: it may be cut short.",
     {"the train file has no line \"[fine]\": it may be cut short"},
     {"end the train file with a line \"[fine]\""}},
    {a_genere_stazione, gravita::avviso, "A station kind the simulator is not known to use.",
     {"station kind {0} is none the simulator is known to use"},
     {"use a kind of the built-in train file: 2, 11, 12, 21, 22, 25 or 27"}},
    {a_fermata_senza_ora, gravita::avviso, "A stop (stop value 50 or 60) without a time.",
     {"the train stops here (stop value {0}) but the station has no scheduled time"},
     {"give its time as hours, minutes, seconds"}},
    {a_orologio_tardi, gravita::avviso, "The clock starts after the first departure.",
     {"the clock starts after the first departure (line {0})"},
     {"start the clock before the first station's time"}},
    {a_sotto_la_stazione, gravita::avviso, "A sign, board or signal lost under a station cell: the message names what took its place.",
     {"this sign \"{0}\" at {1} is lost: its cell is taken by the station cell of \"{2}\" ({3} line {4})",
      "this board at {1} is lost: its cell is taken by the station cell of \"{2}\" ({3} line {4})"},
     {"move it at least 50 m away from the station's end"}},
    {a_treno_vuoto, gravita::avviso, "The train file is empty.",
     {"the train file is empty: the scenario gets no train, stations or signals"},
     {"give the train file as --train; `tracciato sources` writes one to start from"}},
    {a_treno_come_linea, gravita::avviso, "The train file looks like a line file.",
     {"this looks like a line file (it gives a route length), not a train file"},
     {"give the train file as --train and the line file as --line"}},
    {a_treno_senza_generale, gravita::avviso, "The train file has no `[generale]`.",
     {"the train file has no line \"[generale]\": nothing in it is read"},
     {"begin the train file with a line \"[generale]\""}},
    {a_linea_come_treno, gravita::avviso, "The line file looks like a train file.",
     {"this looks like a train file (it has stations and no route length), not a line file"},
     {"give the line file as --line and the train file as --train"}},
    {a_stesso_file, gravita::avviso, "The same file given as line file and train file.",
     {"the same file is given as the line file and as the train file"},
     {"give the line file as --line and the train file as --train"}},
    {a_sopra_il_rallentamento, gravita::avviso, "A slowdown runs over a signal or a station cell: the train meets it inside the slowdown.",
     {"this slowdown, from {0} m to {1} m, runs over the signal at {2} m (line {3}, cell {4})",
      "this slowdown, from {0} m to {1} m, runs over the station cell of \"{2}\" (line {3}, cell {4})"},
     {"end the slowdown before it or start it after; if it is meant, check with --allow W251"}},

    // The timetable.
    {a_orologio_fuori, gravita::avviso, "The clock is no time of day.",
     {"the clock {0}:{1}:{2} is no time of day"},
     {"give hours 0 to 23, minutes and seconds 0 to 59"}},
    {a_ora_fuori, gravita::avviso, "A station time is no time of day.",
     {"the time {0}:{1}:{2} of {3} is no time of day"},
     {"give hours 0 to 23, minutes and seconds 0 to 59"}},
    {a_ora_non_dopo, gravita::avviso, "A time is not after the one before.",
     {"the time {0} of {1} is not after {2} of {3}"},
     {"times must increase along the run"}},
    {a_orario_stretto, gravita::avviso, "The timetable is faster than the least running time at the check's rates.",
     {"the timetable gives {0} from {1} ({2}) to {3} ({4}), but the speed limits allow no less than {5} ({6} m/s\xB2 accelerating, {7} m/s\xB2 braking)"},
     {"allow at least {5}, or check the speed limits between {8} and {9} m; --acceleration and --braking set the rates assumed"}},

    // The check itself.
    {a_file_enorme, gravita::avviso, "A file far beyond any real route: checked only for the compile's faults.",
     {"this file is {0} MiB, far beyond any real route: it is checked only for the faults the compile records, not line by line, and only up to the first fault that stops the load"},
     {"check that this is the right file: the line and train files of a 1000 km route are a few hundred kB"}},
    {a_controllo_interrotto, gravita::avviso, "The check stopped looking for faults after many faults that each stop the load.",
     {"the check stopped looking for faults after {0} faults that each stop the load: the records after the last of them were not checked for faults"},
     {"mend these faults and check again"}},
    {a_guasto_seguente, gravita::avviso, "The compile stops at this item only because of an earlier fault.",
     {"the compile stops the load at this item and reports fault {0} here, because of the fault {0} at line {1} of {2}"},
     {"mend that fault; nothing is wrong with this record"}, a_lunghezza_in_km},

    // The documents beside the binaries.
    {a_scheda_diversa, gravita::avviso, "The timetable card differs from the train file: a station's kilometre, name or time, or a station more or less.",
     {"station {0} reads \"{1}\"; the train file gives \"{2}\"",
      "the document has {0} station rows; the train file gives {1}",
      "the document has {0} station rows; the train file gives {1}, the first missing \"{2}\""},
     {"write the documents again with tracciato documents (or compile --documents)"}},
    {a_ordine_diverso, gravita::avviso, "The slowdown order differs from the train file: a slowdown's stations, kilometre, speed or length, or a slowdown more or less.",
     {"slowdown {0} reads \"{1}\"; the train file gives \"{2}\"",
      "the document has {0} slowdown rows; the train file gives {1}",
      "the document has {0} slowdown rows; the train file gives {1}, the first missing \"{2}\""},
     {"write the documents again with tracciato documents (or compile --documents)"}},
};
// clang-format on

// The row of warning n; nullptr for a number not in use.
const voce_avviso* cerca_avviso(int32_t n);

// The code a warning is shown with: "W" and its number ("W209"); empty for a_nessuno.
std::string sigla_avviso(numero_avviso n);

// The warning of a code such as "W209"; a_nessuno for none in the table.
numero_avviso avviso_di_sigla(std::string_view sigla);

// modello with "{0}", "{1}", ... replaced by the values of that index (a
// value is put in as it is, not read again); an index with no value stays.
std::string riempi(std::string_view modello, std::span<const std::string> valori);

}  // namespace tracciato

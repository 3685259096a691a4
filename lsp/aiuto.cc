/*
 * Answers an editor's hover, completion and outline requests for one document, building LSP JSON
 * by hand. Hover and the outline read the whole text through leggi_documento on each call and walk
 * the voci it yields. record_di views each record's slice of the shared field array. Completion
 * works on raw lines instead, taking the section from the headers above the cursor. Chainage text
 * comes from chilometrico: it reads only the line file's three progressiva records into an
 * otherwise empty scenario and orders them, so that chilometro or testo_luogo can name a route
 * position. No state survives between calls.
 */
#include "lsp/aiuto.h"

#include "regole/luogo.h"

#include <algorithm>
#include <optional>
#include <string>

#include "lsp/documento.h"
#include "loader/posa.h"
#include "regole/luogo.h"
#include "model/numeri.h"
#include "regole/regole.h"
#include "model/scenario.h"
#include "platform/testo.h"

namespace tracciato::lsp {
namespace {

using nlohmann::json;

json posizione_lsp(int64_t riga, int64_t colonna) {
  return {{"line", riga}, {"character", colonna}};
}

// A range on one line; both ends are byte columns, fine being the first byte after the span.
json intervallo_lsp(int64_t riga, size_t inizio, size_t fine) {
  return {{"start", posizione_lsp(riga, static_cast<int64_t>(inizio))},
          {"end", posizione_lsp(riga, static_cast<int64_t>(fine))}};
}

json markdown(const std::string& testo) { return {{"kind", "markdown"}, {"value", testo}}; }

// Unit and range appear only when the table gives them: a field x with unit m and a range reads
// `x` [m]: meaning (range).
std::string descrizione_campo(const campo_formato& c) {
  std::string s = "`" + std::string(c.nome) + "`";
  if (!c.unita.empty()) s += " [" + std::string(c.unita) + "]";
  s += ": " + std::string(c.significato);
  if (!c.intervallo.empty()) s += " (" + std::string(c.intervallo) + ")";
  return s;
}

// Bold keyword and description, then the field count, singular for exactly one. After a blank line
// come the fields, numbered from 1 in table order, one per line.
std::string descrizione_record(const record_formato& r) {
  std::string s = "**" + std::string(r.parola) + "**: " + std::string(r.descrizione) + ", " +
                  std::to_string(r.campi.size()) + (r.campi.size() == 1 ? " field\n" : " fields\n");
  for (size_t i = 0; i < r.campi.size(); ++i)
    s += "\n" + std::to_string(i + 1) + ". " + descrizione_campo(r.campi[i]);
  return s;
}

// Hours stay unpadded, while minutes and seconds get a leading zero below 10: orario(7, 5, 0)
// gives 7:05:00. A negative part is printed as it is, without padding.
std::string orario(int64_t h, int64_t m, int64_t s) {
  auto due = [](int64_t v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(h) + ":" + due(m) + ":" + due(s);
}

namespace cs = campo_stazione;

// Field k's value as the reader took it; nullopt for a text, a field that
// does not read, or one the record lacks.
std::optional<int64_t> valore(const record_letto& r, size_t k) {
  // The bound check comes first, so neither the read fields nor the schema is indexed past the
  // record's field count. A text-typed field gives nullopt whatever it holds.
  if (k >= r.campi.size() || r.campi[k].illeggibile || r.schema->campi[k].tipo == larghezza::testo)
    return std::nullopt;
  return r.campi[k].valore;
}

std::string_view testo_di(const record_letto& r, size_t k) {
  // An absent field reads as an empty view.
  return k < r.campi.size() ? r.campi[k].testo(r.dati) : std::string_view();
}

// The cell a station marks: the cell before the end of its extent (kinds below 25).
std::optional<int64_t> cella_della_stazione(const record_letto& r) {
  const auto p = valore(r, cs::posizione), tipo = valore(r, cs::tipo);
  const auto l = valore(r, cs::lunghezza), f3 = valore(r, cs::flag3);
  // All four fields must read as numbers, and the kind must be one that carries a station cell.
  // flag3 only matters as zero or non-zero.
  if (!p || !tipo || !l || !f3 || !con_cella_stazione(*tipo)) return std::nullopt;
  return cella_stazione_record(*tipo, *p, *l, *f3 != 0);
}

tipo_file file_di(std::string_view dati, genere_file genere) {
  // A known genre decides outright. An unknown one is guessed from the records, and a text that
  // gives no answer is read as a train file.
  if (genere == genere_file::linea) return tipo_file::linea;
  if (genere == genere_file::treno) return tipo_file::treno;
  return file_dai_record(dati).value_or(tipo_file::treno);
}

record_letto record_di(const lettura_voci& l, const voce_letta& v, std::string_view dati) {
  // The record's fields are the n_campi consecutive entries of the shared array from primo_campo.
  // The span points into l.campi, so l must outlive the returned record.
  return {&formato_di(v.genere), dati, std::span<const campo_letto>(l.campi).subspan(v.primo_campo, v.n_campi)};
}

}  // namespace

lettura_voci leggi_documento(std::string_view dati, genere_file genere) {
  return leggi_voci(file_di(dati, genere), dati);
}

// Builds the text in three parts: a header with the field's number and keyword, a value part when
// the field reads as a number, then the table's meaning and range.
std::string testo_hover_campo(const record_letto& rr, size_t k, std::string_view dati_linea) {
  const campo_formato& c = rr.schema->campi[k];
  std::string s = "field " + std::to_string(k + 1) + " of `" + std::string(rr.schema->parola) +
                  "`: " + std::string(c.nome);
  const auto v = valore(rr, k);
  if (v) {
    if (c.uso == uso_campo::posizione) {
      // Named as every tool names a place; the cell is the item's, placed by its first field.
      const bool stazione = rr.schema->cella == cella_voce::stazione;
      s += ", " + testo_luogo(chilometrico(dati_linea), *v,
                              k == 0 && !stazione ? rr.schema->cella : cella_voce::nessuna);
      if (const std::optional<int64_t> cella = k == 0 && stazione ? cella_della_stazione(rr) : std::nullopt)
        s += "; station cell " + std::to_string(*cella);
    } else {
      s += ", " + std::to_string(*v) + (c.unita.empty() ? "" : " " + std::string(c.unita));
    }
  }
  s += "\n\n" + std::string(c.significato);
  if (!c.intervallo.empty()) s += "; range: " + std::string(c.intervallo);
  if (rr.schema->genere == genere_voce::stazione && c.uso == uso_campo::testo) {
    const auto h = valore(rr, cs::ore), m = valore(rr, cs::minuti), sec = valore(rr, cs::secondi),
               fermata = valore(rr, cs::fermata);
    // Assigning rather than appending drops the header, value and meaning built above, leaving
    // only the name and time.
    s = "station **" + in_utf8(testo_di(rr, k)) + "**: ";
    // A time of all zeros counts as unscheduled, so 0:00:00 prints as no scheduled time; a part
    // that does not read does too.
    if (h && m && sec && (*h || *m || *sec))
      s += orario(*h, *m, *sec);
    else
      s += "no scheduled time";
    // The stop value is shown only when it reads and is non-zero.
    if (fermata && *fermata) s += " (stop value " + std::to_string(*fermata) + ")";
  }
  return s;
}

namespace {

// The keyword as a snippet, where the keyword itself holds a choice, and the
// number of tab stops it takes.
std::pair<std::string, int> parola_snippet(std::string_view parola) {
  // The returned count tells completamento where to start numbering the field tab stops. Keywords
  // matched by prefix here take two or one choice stops; any other keyword takes none.
  if (parola.substr(0, 5) == "curva") return {"curva${1|d,s|}${2|1,2,3,4,5,6|}", 2};
  if (parola.substr(0, 11) == "ripetizione") return {"ripetizione segnali ${1|4,9|} codici", 1};
  return {std::string(parola), 0};
}

// The records of the file that a section holds; every record of the file's
// later sections under a header the writer does not use.
bool nella_sezione(const record_formato& r, std::string_view sezione, tipo_file file) {
  // sezione is in lower case, as the headers of the table are.
  const auto note = intestazioni_file(file);
  // The lookup is an exact string match, so the caller passes the header bracketed and
  // lower-cased, as completamento builds it.
  if (std::find(note.begin(), note.end(), sezione) == note.end())
    return sezione_di(r.genere) != intestazione_generale;
  return sezione_di(r.genere) == sezione;
}

}  // namespace

std::string chilometro(std::string_view dati_linea, int64_t p) {
  const scenario s = chilometrico(dati_linea);
  bool usate = false;
  // The result is empty when every value in the slots from posto_progressiva_tre to
  // posto_progressiva_uno is zero, so callers can leave the kilometre out.
  for (int k = posto_progressiva_tre; k <= posto_progressiva_uno; ++k) {
    const voce_tabella& t = s.tabella[static_cast<size_t>(k)];
    usate = usate || t.valore1 != 0 || t.valore2 != 0 || t.valore3 != 0;
  }
  if (!usate) return {};
  return testo_chilometrica(chilometrica(s, p));
}

scenario chilometrico(std::string_view dati_linea) {
  // The references as the loader leaves them: read into their slots, then
  // ordered, a flagged one 100 m on.
  const lettura_voci l = leggi_voci(tipo_file::linea, dati_linea);
  scenario s;
  for (const voce_letta& x : l.voci) {
    // Non-record voci and records the reader marked with a fault are skipped, so a malformed
    // reference never reaches the table.
    if (x.specie != specie_voce::record || !x.guasto.empty()) continue;
    const int posto = x.genere == genere_voce::progressiva_tre   ? posto_progressiva_tre
                      : x.genere == genere_voce::progressiva_due ? posto_progressiva_due
                      : x.genere == genere_voce::progressiva_uno ? posto_progressiva_uno
                                                                 : 0;
    // Zero marks a kind that is not a reference. A later record of the same kind overwrites an
    // earlier one.
    if (posto == 0) continue;
    voce_tabella& t = s.tabella[static_cast<size_t>(posto)];
    // The first three fields are copied as read, without checking whether they read.
    t.valore1 = l.campi[x.primo_campo].valore;
    t.valore2 = l.campi[x.primo_campo + 1].valore;
    t.valore3 = l.campi[x.primo_campo + 2].valore;
  }
  progressive_ordina(s);
  return s;
}

json hover(std::string_view dati, genere_file genere, std::string_view dati_linea, int64_t riga,
           int64_t colonna) {
  const auto inizi = inizi_righe(dati);
  // A line outside the text, or a negative column, yields null, which LSP takes as no hover.
  if (riga < 0 || riga >= static_cast<int64_t>(inizi.size()) || colonna < 0) return nullptr;
  const size_t inizio = inizi[static_cast<size_t>(riga)];
  // A column past the end of the line is clamped to the line's end, so qui is always a byte offset
  // within the cursor's line.
  const size_t qui = inizio + std::min(static_cast<size_t>(colonna), fine_della_riga(dati, inizio) - inizio);
  // Whether the cursor is on the field (or just past it), and the field's range.
  const auto dentro = [&](const campo_letto& c) { return c.riga == riga + 1 && qui >= c.inizio && qui <= c.fine; };
  const auto intervallo = [](const campo_letto& c) {
    // The reader's columns are 1-based. The range spans the field's byte length from there: column
    // 5 and a 3-byte field give characters 4 to 7.
    const size_t da = static_cast<size_t>(c.colonna - 1);
    return intervallo_lsp(c.riga - 1, da, da + (c.fine - c.inizio));
  };
  const lettura_voci l = leggi_documento(dati, genere);
  for (const voce_letta& v : l.voci) {
    if (v.specie != specie_voce::record) continue;
    const record_letto r = record_di(l, v, dati);
    // The keyword is tested before the fields, and the first match in reading order is returned.
    if (dentro(v.parola))
      return {{"contents", markdown(descrizione_record(*r.schema))}, {"range", intervallo(v.parola)}};
    for (size_t k = 0; k < r.campi.size(); ++k)
      if (dentro(r.campi[k]))
        return {{"contents", markdown(testo_hover_campo(r, k, dati_linea))}, {"range", intervallo(r.campi[k])}};
  }
  return nullptr;
}

json completamento(std::string_view dati, genere_file genere, int64_t riga, int64_t colonna,
                  bool snippet) {
  json elementi = json::array();
  const auto righe = righe_di(dati);
  // An out-of-range position gives an empty list rather than null.
  if (riga < 0 || riga >= static_cast<int64_t>(righe.size()) || colonna < 0) return elementi;
  const std::string_view r = righe[riga];
  const size_t col = std::min(static_cast<size_t>(colonna), r.size());
  const std::string_view prima = r.substr(0, col);
  // Any comma before the cursor means the keyword field is already finished.
  if (prima.find(',') != std::string_view::npos) return elementi;  // past the keyword field
  size_t inizio = prima.find_first_not_of(" \t");
  // Leading blanks stay out of the replaced range. On a blank prefix inizio is col, so the range
  // is empty and the item is inserted. On '  curv' at column 6, inizio is 2, scritto is curv, and
  // characters 2 to 6 are replaced.
  if (inizio == std::string_view::npos) inizio = col;
  const std::string_view scritto = prima.substr(inizio);
  const json sostituisci = intervallo_lsp(riga, inizio, col);

  // The section the line stands in, and the headers the file already has.
  std::string sezione;
  std::vector<std::string> presenti;
  // Every header is bracketed and lower-cased for matching against the tables. The section is the
  // last header on a line strictly above the cursor, while presenti also counts headers below it.
  for (size_t i = 0; i < righe.size(); ++i)
    if (const auto h = intestazione(righe[i])) {
      std::string t = "[" + std::string(*h) + "]";
      for (char& c : t) c = static_cast<char>(minuscola(static_cast<unsigned char>(c)));
      if (static_cast<int64_t>(i) < riga) sezione = t;
      presenti.push_back(std::move(t));
    }

  std::vector<tipo_file> file;
  // An unknown genre offers the keywords and headers of both kinds.
  if (genere != genere_file::treno) file.push_back(tipo_file::linea);
  if (genere != genere_file::linea) file.push_back(tipo_file::treno);

  // Records, in a section that holds some; never while a header is being typed.
  if (!sezione.empty() && !scritto.starts_with("[")) {
    for (const record_formato& rec : formato_testo()) {
      // Records of a kind not offered, or not held by the cursor's section, are skipped.
      if (std::find(file.begin(), file.end(), rec.file) == file.end()) continue;
      if (!nella_sezione(rec, sezione, rec.file)) continue;
      auto aggiungi = [&](const std::string& etichetta, const std::string& testo, int formato) {
        elementi.push_back({{"label", etichetta},
                            {"kind", 14},  // Keyword
                            {"detail", rec.descrizione},
                            {"documentation", markdown(descrizione_record(rec))},
                            {"filterText", etichetta},
                            {"insertTextFormat", formato},
                            {"textEdit", {{"range", sostituisci}, {"newText", testo}}}});
      };
      if (snippet) {
        // Numbered tab stops in order: the keyword's choices first, then each field.
        auto [testo, n] = parola_snippet(rec.parola);
        for (const campo_formato& c : rec.campi)
          testo += ", ${" + std::to_string(++n) + ":" + std::string(c.nome) + "}";
        std::string etichetta(rec.parola);
        // Every keyword beginning with curva is labelled curva, its variant being chosen inside
        // the snippet.
        if (etichetta.starts_with("curva")) etichetta = "curva";
        aggiungi(etichetta, testo, 2 /* Snippet */);
        continue;
      }
      // Plain text: every spelling of the keyword, and the comma after it.
      for (std::string_view p : parole_del_file(rec.file))
        if (const riconosciuti v = riconosci_voci(rec.file, rec.generale, p); !v.empty() && v.front() == rec.genere)
          aggiungi(std::string(p), std::string(p) + ", ", 1 /* PlainText */);
    }
  }
  // Headers where a new section may start: after the one the line is in, in
  // the writer's order, and not in the file yet.
  if (!scritto.empty() && !scritto.starts_with("[")) return elementi;
  // Headers are gathered from both kinds, each offered once even when both tables hold it.
  std::vector<std::string_view> offerte;
  for (const tipo_file f : file) {
    const auto h = intestazioni_file(f);
    const auto qui = std::find(h.begin(), h.end(), sezione);
    // Before any header only the first may start; after one the writer does not use, none.
    const auto da = sezione.empty() ? h.begin() : qui == h.end() ? h.end() : qui + 1;
    const auto a = sezione.empty() ? h.begin() + 1 : h.end();
    for (auto it = da; it < a; ++it)
      if (std::find(presenti.begin(), presenti.end(), *it) == presenti.end() &&
          std::find(offerte.begin(), offerte.end(), *it) == offerte.end())
        offerte.push_back(*it);
  }
  // Headers replace the same range that keywords would, as plain text.
  for (std::string_view h : offerte)
    elementi.push_back({{"label", h},
                        {"kind", 9},  // Module
                        {"detail", "section header"},
                        {"filterText", h},
                        {"insertTextFormat", 1},
                        {"textEdit", {{"range", sostituisci}, {"newText", h}}}});
  return elementi;
}

json simboli(std::string_view dati, genere_file genere) {
  json sezioni = json::array();
  const auto righe = righe_di(dati);
  // The stations as the reader reads them, by their keyword's line.
  const lettura_voci l = leggi_documento(dati, genere);
  // Stations are indexed by their keyword's 0-based line. Only the first station with a readable
  // name on a line is kept, so a line yields at most one child.
  std::vector<const voce_letta*> stazioni(righe.size() + 1, nullptr);
  for (const voce_letta& v : l.voci)
    if (v.specie == specie_voce::record && v.genere == genere_voce::stazione && v.n_campi > cs::nome &&
        !l.campi[v.primo_campo + cs::nome].illeggibile && stazioni[static_cast<size_t>(v.parola.riga - 1)] == nullptr)
      stazioni[static_cast<size_t>(v.parola.riga - 1)] = &v;
  // Extends the last section to ultima, backing off over blank lines but never above its header
  // line, and ends it at that line's length.
  auto chiudi = [&](int64_t ultima) {
    if (sezioni.empty()) return;
    json& s = sezioni.back();
    const int64_t da = s["range"]["start"]["line"];
    int64_t a = ultima;
    while (a > da && righe[a].find_first_not_of(" \t") == std::string_view::npos) --a;
    s["range"]["end"] = posizione_lsp(a, static_cast<int64_t>(righe[a].size()));
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    const auto riga = static_cast<int64_t>(i);
    if (const auto nome = intestazione(righe[i])) {
      // The previous section ends on the line before this header.
      chiudi(riga - 1);
      const json r = intervallo_lsp(riga, 0, righe[i].size());
      sezioni.push_back({{"name", "[" + in_utf8(*nome) + "]"},
                         {"kind", 3},  // Namespace
                         {"range", r},
                         {"selectionRange", r},
                         {"children", json::array()}});
      continue;
    }
    // Stations above the first header are left out of the outline.
    if (stazioni[i] == nullptr || sezioni.empty()) continue;
    const record_letto rr = record_di(l, *stazioni[i], dati);
    // The detail is the position field's raw text plus ' m', followed by the time only when some
    // part of it is non-zero.
    std::string dettaglio = std::string(testo_di(rr, cs::posizione)) + " m";
    const auto h = valore(rr, cs::ore), m = valore(rr, cs::minuti), s = valore(rr, cs::secondi);
    if (h && m && s && (*h || *m || *s)) dettaglio += ", " + orario(*h, *m, *s);
    const campo_letto& nome = rr.campi[cs::nome];
    const std::string_view testo = nome.testo(dati);
    // The selection covers only the name, its 1-based column turned 0-based.
    const size_t da = static_cast<size_t>(nome.colonna - 1);
    sezioni.back()["children"].push_back(
        {{"name", testo.empty() ? "(no name)" : in_utf8(testo)},  // never empty
         {"detail", dettaglio},
         {"kind", 24},  // Event: a point of the timetable
         {"range", intervallo_lsp(riga, 0, righe[i].size())},
         {"selectionRange", intervallo_lsp(nome.riga - 1, da, da + testo.size())}});
  }
  // The last section runs to the last non-blank line of the text.
  chiudi(static_cast<int64_t>(righe.size()) - 1);
  return sezioni;
}

}  // namespace tracciato::lsp

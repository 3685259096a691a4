// The train file's records for the documents, and the cells they are drawn with.
#include <algorithm>
#include <cstdio>

#include "documenti/interno.h"
#include "loader/voci.h"
#include "regole/regole.h"
#include "platform/testo.h"

namespace tracciato {

treno_autore leggi_treno_autore(std::string_view treno) {
  // The records as the compile reads them; one whose read fails is left out.
  const lettura_voci l = leggi_voci(tipo_file::treno, treno);
  treno_autore t;
  for (const voce_letta& v : l.voci) {
    if (v.specie != specie_voce::record || !v.guasto.empty()) continue;
    // n(i) is the numeric value of the record's i-th field.
    const auto n = [&](size_t i) { return l.campi[v.primo_campo + i].valore; };
    switch (v.genere) {
      // A repeated record overwrites the earlier value; the last one in the file counts.
      case genere_voce::massa: t.massa_frenata = n(0); break;
      case genere_voce::vetture: t.vetture = n(0); break;
      // Speed limits are kept in file order as position and value pairs.
      case genere_voce::velocita: t.limiti.emplace_back(n(0), n(1)); break;
      case genere_voce::rallentamento: t.rallentamenti.push_back({n(0), n(1), n(2)}); break;
      case genere_voce::stazione: {
        namespace c = campo_stazione;
        stazione_autore st;
        st.posizione = n(c::posizione);
        st.tipo = n(c::tipo);
        st.lunghezza = n(c::lunghezza);
        st.terzo_flag = n(c::flag3) != 0;
        st.fermata = n(c::fermata);
        const int64_t h = n(c::ore), m = n(c::minuti), s = n(c::secondi);
        // A time of 0:00:00 is read as no time, so st.ora keeps its default. For example, 8:05:30
        // gives (8*60+5)*60+30 = 29130 s.
        if (h != 0 || m != 0 || s != 0) st.ora = (h * 60 + m) * 60 + s;
        st.nome = l.campi[v.primo_campo + c::nome].testo(treno);
        while (!st.nome.empty() && (st.nome.back() == ' ' || st.nome.back() == '\t')) st.nome.pop_back();
        t.stazioni.push_back(std::move(st));
        break;
      }
      default: break;
    }
  }
  // The stable sort keeps file order among slowdowns that start at the same point.
  std::stable_sort(t.rallentamenti.begin(), t.rallentamenti.end(),
                   [](const rallentamento_autore& a, const rallentamento_autore& b) { return a.inizio < b.inizio; });
  return t;
}

bool nella_stazione(const stazione_autore& st, int64_t p) {
  const estensione e = estensione_stazione(st.tipo, st.posizione, st.lunghezza, st.terzo_flag);
  // Both ends of the extent count as inside.
  return e.inizio <= p && p <= e.fine;
}

std::string disegno::cella(std::string_view t, size_t w, allinea a, std::string_view cosa) {
  // Widths are counted in bytes, which here are Windows-1252 characters; the warning quotes both
  // texts converted to UTF-8.
  if (t.size() > w) {
    avvisi_.push_back(std::string(cosa) + " \"" + a_utf8(t) + "\" is " + std::to_string(t.size()) +
                      " characters long and its cell holds " + std::to_string(w) + ": cut to \"" +
                      a_utf8(t.substr(0, w)) + "\"");
    t = t.substr(0, w);
  }
  const size_t resto = w - t.size();
  // Centred as on the built-in forms: the odd blank goes to the left.
  const size_t prima = a == allinea::sinistra ? 0 : a == allinea::destra ? resto : (resto + 1) / 2;
  return std::string(prima, ' ') + std::string(t) + std::string(resto - prima, ' ');
}

std::string chilometri(int64_t metri, char separatore) {
  // The sign is written separately so that m % 1000 is never negative: -1500 with ',' gives
  // "-1,500".
  const bool negativo = metri < 0;
  const int64_t m = negativo ? -metri : metri;
  char b[48];
  std::snprintf(b, sizeof b, "%s%lld%c%03lld", negativo ? "-" : "", static_cast<long long>(m / 1000), separatore,
                static_cast<long long>(m % 1000));
  return b;
}

std::string con_fine_riga(const std::vector<std::string>& righe) {
  std::string s;
  // CR LF follows every line, the last included; no lines give an empty string.
  for (const std::string& r : righe) s += r + "\r\n";
  return s;
}

}  // namespace tracciato

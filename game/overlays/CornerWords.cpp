/*
 * Holds the corner's wording in each supported language and picks one set by language code. The
 * table is constant and filled by position: a row pairs one or more codes with a full set of
 * words, and the lookup walks the rows from the top until a code matches. The first row doubles as
 * the answer for any code not listed, so a caller gets a usable set whatever it asks for. Adding a
 * language means adding a row; the lookup itself needs no change.
 */
#include "overlays/CornerWords.h"

#include <initializer_list>

namespace {

// Rows are written straight into the static table, which keeps the arrays behind their code lists
// alive as long as the table. A Row filled in by later assignment from a braced list would be left
// pointing at an array that is already gone, so new languages belong in the table's initializer.
struct Row {
    // Several codes may share one set, as "nb", "nn" and "no" do. A code should stand in one row
    // only: the search stops at its first match, so a second row with the same code would not be
    // reached.
    std::initializer_list<std::string_view> languages;
    // Filled by position, so the strings must keep the same order in each row; two swapped strings
    // still compile and just show in the wrong place. Mind the two pairs that look alike: off
    // comes before on, but yes comes before no, so Spanish has "No", "Sí" first and "Sí", "No"
    // further down. The "{n}" in the minutes text is a placeholder and has to survive translation
    // as it is.
    CornerWords words;
};

// Only letters the game's font holds (as the gate's question).
const Row kRows[] = {
    {{"en"}, {"Grown-ups", "Grown-ups' corner", "Sound", "Bedtime", "Calm", "Photos", "Privacy", "About",
              "Music", "Effects", "Voices", "Off", "On", "{n} min",
              "After this much play the game says goodnight.", "Characters keep still; no bright flashes.",
              "No photos yet.", "Open", "Share", "Delete", "Delete this photo?", "Yes", "No", "Back", "Goodnight!"}},
    {{"fr"}, {"Adultes", "Coin des adultes", "Son", "Dodo", "Calme", "Photos", "Confidentialité", "À propos",
              "Musique", "Effets", "Voix", "Non", "Oui", "{n} min",
              "Après ce temps de jeu, le jeu dit bonne nuit.", "Personnages immobiles ; pas de flash vif.",
              "Pas encore de photo.", "Ouvrir", "Partager", "Supprimer", "Supprimer cette photo ?", "Oui", "Non",
              "Retour", "Bonne nuit !"}},
    {{"de"}, {"Erwachsene", "Ecke für Erwachsene", "Ton", "Schlafenszeit", "Ruhe", "Fotos", "Datenschutz", "Info",
              "Musik", "Effekte", "Stimmen", "Aus", "An", "{n} Min.",
              "Nach so viel Spielzeit sagt das Spiel gute Nacht.", "Figuren bleiben still; kein greller Blitz.",
              "Noch keine Fotos.", "Öffnen", "Teilen", "Löschen", "Dieses Foto löschen?", "Ja", "Nein", "Zurück",
              "Gute Nacht!"}},
    {{"es"}, {"Adultos", "Rincón de adultos", "Sonido", "A dormir", "Calma", "Fotos", "Privacidad", "Acerca de",
              "Música", "Efectos", "Voces", "No", "Sí", "{n} min",
              "Tras este tiempo de juego, el juego dice buenas noches.", "Personajes quietos; sin destellos.",
              "Aún no hay fotos.", "Abrir", "Compartir", "Borrar", "¿Borrar esta foto?", "Sí", "No", "Volver",
              "¡Buenas noches!"}},
    {{"it"}, {"Adulti", "Angolo degli adulti", "Suono", "Nanna", "Calma", "Foto", "Privacy", "Info",
              "Musica", "Effetti", "Voci", "No", "Sì", "{n} min",
              "Dopo questo tempo di gioco, il gioco dice buonanotte.", "Personaggi fermi; niente lampi.",
              "Ancora nessuna foto.", "Apri", "Condividi", "Elimina", "Eliminare questa foto?", "Sì", "No",
              "Indietro", "Buonanotte!"}},
    {{"pt"}, {"Adultos", "Canto dos adultos", "Som", "Hora de dormir", "Calma", "Fotos", "Privacidade", "Sobre",
              "Música", "Efeitos", "Vozes", "Não", "Sim", "{n} min",
              "Depois deste tempo de jogo, o jogo diz boa noite.", "Personagens quietos; sem clarões.",
              "Ainda não há fotos.", "Abrir", "Partilhar", "Apagar", "Apagar esta foto?", "Sim", "Não", "Voltar",
              "Boa noite!"}},
    {{"nl"}, {"Volwassenen", "Hoek voor volwassenen", "Geluid", "Bedtijd", "Rustig", "Foto's", "Privacy", "Over",
              "Muziek", "Effecten", "Stemmen", "Uit", "Aan", "{n} min",
              "Na zoveel speeltijd zegt het spel welterusten.", "Figuren blijven stil; geen felle flits.",
              "Nog geen foto's.", "Openen", "Delen", "Wissen", "Deze foto wissen?", "Ja", "Nee", "Terug",
              "Welterusten!"}},
    {{"pl"}, {"Dorośli", "Kącik dorosłych", "Dźwięk", "Pora spać", "Spokój", "Zdjęcia", "Prywatność", "O grze",
              "Muzyka", "Efekty", "Głosy", "Wył.", "Wł.", "{n} min",
              "Po takim czasie gry gra mówi dobranoc.", "Postacie stoją; bez jasnych błysków.",
              "Nie ma jeszcze zdjęć.", "Otwórz", "Udostępnij", "Usuń", "Usunąć to zdjęcie?", "Tak", "Nie",
              "Wróć", "Dobranoc!"}},
    {{"cs"}, {"Dospělí", "Koutek pro dospělé", "Zvuk", "Spaní", "Klid", "Fotky", "Soukromí", "O hře",
              "Hudba", "Efekty", "Hlasy", "Vyp.", "Zap.", "{n} min",
              "Po takové době hry hra řekne dobrou noc.", "Postavy stojí; žádné jasné záblesky.",
              "Zatím žádné fotky.", "Otevřít", "Sdílet", "Smazat", "Smazat tuto fotku?", "Ano", "Ne", "Zpět",
              "Dobrou noc!"}},
    {{"sv"}, {"Vuxna", "Vuxenhörnan", "Ljud", "Läggdags", "Lugnt", "Foton", "Integritet", "Om",
              "Musik", "Effekter", "Röster", "Av", "På", "{n} min",
              "Efter så här mycket lek säger spelet god natt.", "Figurerna står still; inga starka blixtar.",
              "Inga foton än.", "Öppna", "Dela", "Radera", "Radera det här fotot?", "Ja", "Nej", "Tillbaka",
              "God natt!"}},
    {{"da"}, {"Voksne", "Voksenhjørnet", "Lyd", "Sengetid", "Roligt", "Fotos", "Privatliv", "Om",
              "Musik", "Effekter", "Stemmer", "Fra", "Til", "{n} min",
              "Efter så meget leg siger spillet godnat.", "Figurerne står stille; ingen skarpe blink.",
              "Ingen fotos endnu.", "Åbn", "Del", "Slet", "Slet dette foto?", "Ja", "Nej", "Tilbage", "Godnat!"}},
    {{"nb", "nn", "no"}, {"Voksne", "Voksenhjørnet", "Lyd", "Leggetid", "Rolig", "Bilder", "Personvern", "Om",
                          "Musikk", "Effekter", "Stemmer", "Av", "På", "{n} min",
                          "Etter så mye lek sier spillet god natt.", "Figurene står stille; ingen sterke blink.",
                          "Ingen bilder ennå.", "Åpne", "Del", "Slett", "Slette dette bildet?", "Ja", "Nei",
                          "Tilbake", "God natt!"}},
    {{"fi"}, {"Aikuiset", "Aikuisten nurkka", "Ääni", "Nukkumaan", "Rauhallinen", "Kuvat", "Tietosuoja", "Tietoja",
              "Musiikki", "Tehosteet", "Äänet", "Pois", "Päällä", "{n} min",
              "Näin pitkän pelin jälkeen peli sanoo hyvää yötä.", "Hahmot pysyvät paikallaan; ei kirkkaita välähdyksiä.",
              "Ei vielä kuvia.", "Avaa", "Jaa", "Poista", "Poistetaanko kuva?", "Kyllä", "Ei", "Takaisin",
              "Hyvää yötä!"}},
};

}  // namespace

// Returns a reference into the static table, so nothing is copied and the result stays valid after
// the call.
const CornerWords& cornerWords(std::string_view language) {
    // Codes are compared whole and with their case: "fr" finds the French row, while "fr-CA" or
    // "FR" matches nothing and falls through to the end. "nn" fails against the rows above and
    // then matches the second code of the Norwegian one.
    for (const Row& r : kRows)
        for (std::string_view l : r.languages)
            if (l == language) return r.words;
    // The fallback is chosen by place, not by code, so English has to stay the first row; the
    // others can change places freely as long as no code is repeated.
    return kRows[0].words;
}

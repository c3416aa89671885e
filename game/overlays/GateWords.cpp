/*
 * Puts the gate's multiplication into words: gateQuestion finds the language's row, copies its
 * question and replaces the two slots with the factors' words. The rows are constant and nothing
 * is kept between calls, so the same arguments give the same text.
 */
#include "overlays/GateWords.h"

#include <array>
#include <initializer_list>

namespace {

// The factor that numbers[0] names; it ties the order of each row's words to the index worked out
// in gateQuestion.
constexpr int kLeast = 3;

struct Words {
    // Several codes may share one row, as nb, nn and no do.
    std::initializer_list<std::string_view> languages;
    // "{a}" and "{b}" stand for the factors' words.
    std::string_view question;
    std::array<std::string_view, 7> numbers;  // three to nine
};

// Only letters the game's font holds (Latin-1 and most of Latin Extended-A).
const Words kWords[] = {
    {{"en"}, "Grown-ups only: what is {a} times {b}?",
     {"three", "four", "five", "six", "seven", "eight", "nine"}},
    {{"fr"}, "Réservé aux adultes : combien font {a} fois {b} ?",
     {"trois", "quatre", "cinq", "six", "sept", "huit", "neuf"}},
    {{"de"}, "Nur für Erwachsene: Wie viel ist {a} mal {b}?",
     {"drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"}},
    {{"es"}, "Solo para adultos: ¿cuánto es {a} por {b}?",
     {"tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"}},
    {{"it"}, "Solo per adulti: quanto fa {a} per {b}?",
     {"tre", "quattro", "cinque", "sei", "sette", "otto", "nove"}},
    {{"pt"}, "Só para adultos: quanto é {a} vezes {b}?",
     {"três", "quatro", "cinco", "seis", "sete", "oito", "nove"}},
    {{"nl"}, "Alleen voor volwassenen: hoeveel is {a} keer {b}?",
     {"drie", "vier", "vijf", "zes", "zeven", "acht", "negen"}},
    {{"pl"}, "Tylko dla dorosłych: ile to jest {a} razy {b}?",
     {"trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"}},
    {{"cs"}, "Jen pro dospělé: kolik je {a} krát {b}?",
     {"tři", "čtyři", "pět", "šest", "sedm", "osm", "devět"}},
    {{"sv"}, "Bara för vuxna: vad är {a} gånger {b}?",
     {"tre", "fyra", "fem", "sex", "sju", "åtta", "nio"}},
    {{"da"}, "Kun for voksne: hvad er {a} gange {b}?",
     {"tre", "fire", "fem", "seks", "syv", "otte", "ni"}},
    {{"nb", "nn", "no"}, "Bare for voksne: hva er {a} ganger {b}?",
     {"tre", "fire", "fem", "seks", "sju", "åtte", "ni"}},
    {{"fi"}, "Vain aikuisille: paljonko on {a} kertaa {b}?",
     {"kolme", "neljä", "viisi", "kuusi", "seitsemän", "kahdeksan", "yhdeksän"}},
};

// The match is exact, so "FR" or "fr-CA" falls through to the first row, which must therefore stay
// English.
const Words& wordsFor(std::string_view language) {
    for (const Words& w : kWords)
        for (std::string_view l : w.languages)
            if (l == language) return w;
    return kWords[0];
}

// Replaces the first occurrence only; a question without the slot stays as it is.
void fill(std::string& text, std::string_view slot, std::string_view word) {
    if (size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), word);
}

}  // namespace

std::string gateQuestion(std::string_view language, int a, int b) {
    const Words& w = wordsFor(language);
    std::string text(w.question);
    // at() throws std::out_of_range for a factor outside 3 to 9. In French, 7 gives index 4,
    // "sept".
    fill(text, "{a}", w.numbers.at(a - kLeast));
    fill(text, "{b}", w.numbers.at(b - kLeast));
    return text;
}

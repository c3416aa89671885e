#include "overlays/CornerWords.h"

#include <initializer_list>

namespace {

struct Row {
    std::initializer_list<std::string_view> languages;
    CornerWords words;
};

// Only letters the game's font holds (as the gate's question).
const Row kRows[] = {
    {{"en"}, {"Grown-ups", "Grown-ups' corner", "Sound", "Bedtime", "Calm", "Photos", "Privacy", "About",
              "Music", "Effects", "Voices", "Off", "On", "{n} min",
              "After this much play the game says goodnight.", "Characters keep still; no bright flashes.",
              "No photos yet.", "Open", "Share", "Delete", "Delete this photo?", "Yes", "No", "Back", "Goodnight!",
              "en", "Version {v}", "Pictures: {n} pixels a point (a screen {w} points wide)",
              "Pictures: the pack cannot be read here",
              "The browser and desktop versions show no ads, sell nothing and track no one: nothing about the "
              "player or the device is sent anywhere.",
              "On Android the game asks the host app for an ad at every change of screen except to the splash and "
              "title screens; which ads the host shows is the host's own.",
              "The publisher's privacy page: {url}"}},
    {{"fr"}, {"Adultes", "Coin des adultes", "Son", "Dodo", "Calme", "Photos", "Confidentialité", "À propos",
              "Musique", "Effets", "Voix", "Non", "Oui", "{n} min",
              "Après ce temps de jeu, le jeu dit bonne nuit.", "Personnages immobiles ; pas de flash vif.",
              "Pas encore de photo.", "Ouvrir", "Partager", "Supprimer", "Supprimer cette photo ?", "Oui", "Non",
              "Retour", "Bonne nuit !",
              "fr", "Version {v}", "Images : {n} pixels par point (un écran de {w} points de large)",
              "Images : le paquet d'images est illisible ici",
              "Les versions pour navigateur et pour ordinateur n'affichent aucune publicité, ne vendent rien et ne "
              "pistent personne : rien sur le joueur ou l'appareil n'est envoyé nulle part.",
              "Sur Android, le jeu demande une publicité à l'application hôte à chaque changement d'écran, sauf "
              "vers l'écran de démarrage et l'écran titre ; les publicités montrées sont le choix de l'application "
              "hôte.",
              "La page de confidentialité de l'éditeur : {url}"}},
    {{"de"}, {"Erwachsene", "Ecke für Erwachsene", "Ton", "Schlafenszeit", "Ruhe", "Fotos", "Datenschutz", "Info",
              "Musik", "Effekte", "Stimmen", "Aus", "An", "{n} Min.",
              "Nach so viel Spielzeit sagt das Spiel gute Nacht.", "Figuren bleiben still; kein greller Blitz.",
              "Noch keine Fotos.", "Öffnen", "Teilen", "Löschen", "Dieses Foto löschen?", "Ja", "Nein", "Zurück",
              "Gute Nacht!",
              "de", "Version {v}", "Bilder: {n} Pixel pro Punkt (ein Bildschirm ist {w} Punkte breit)",
              "Bilder: Das Bildpaket ist hier nicht lesbar",
              "Die Browser- und die Computerversion zeigen keine Werbung, verkaufen nichts und verfolgen niemanden: "
              "Nichts über die Spielenden oder das Gerät wird irgendwohin gesendet.",
              "Unter Android fragt das Spiel bei jedem Bildschirmwechsel die Host-App nach Werbung, außer beim "
              "Wechsel zum Startbildschirm und zum Titelbild; welche Werbung die Host-App zeigt, entscheidet sie "
              "selbst.",
              "Die Datenschutzseite des Anbieters: {url}"}},
    {{"es"}, {"Adultos", "Rincón de adultos", "Sonido", "A dormir", "Calma", "Fotos", "Privacidad", "Acerca de",
              "Música", "Efectos", "Voces", "No", "Sí", "{n} min",
              "Tras este tiempo de juego, el juego dice buenas noches.", "Personajes quietos; sin destellos.",
              "Aún no hay fotos.", "Abrir", "Compartir", "Borrar", "¿Borrar esta foto?", "Sí", "No", "Volver",
              "¡Buenas noches!",
              "es", "Versión {v}", "Imágenes: {n} píxeles por punto (una pantalla de {w} puntos de ancho)",
              "Imágenes: el paquete no se puede leer aquí",
              "Las versiones para navegador y para ordenador no muestran anuncios, no venden nada y no rastrean a "
              "nadie: no se envía nada sobre el jugador ni el dispositivo a ninguna parte.",
              "En Android, el juego pide un anuncio a la aplicación anfitriona en cada cambio de pantalla, salvo "
              "hacia la pantalla de inicio y la de título; qué anuncios muestra lo decide la aplicación anfitriona.",
              "La página de privacidad del editor: {url}"}},
    {{"it"}, {"Adulti", "Angolo degli adulti", "Suono", "Nanna", "Calma", "Foto", "Privacy", "Info",
              "Musica", "Effetti", "Voci", "No", "Sì", "{n} min",
              "Dopo questo tempo di gioco, il gioco dice buonanotte.", "Personaggi fermi; niente lampi.",
              "Ancora nessuna foto.", "Apri", "Condividi", "Elimina", "Eliminare questa foto?", "Sì", "No",
              "Indietro", "Buonanotte!",
              "it", "Versione {v}", "Immagini: {n} pixel per punto (uno schermo largo {w} punti)",
              "Immagini: il pacchetto non si può leggere qui",
              "Le versioni per browser e per computer non mostrano pubblicità, non vendono nulla e non tracciano "
              "nessuno: nulla sul giocatore o sul dispositivo viene inviato da nessuna parte.",
              "Su Android il gioco chiede un annuncio all'app ospite a ogni cambio di schermata, tranne verso la "
              "schermata iniziale e quella del titolo; quali annunci mostrare lo decide l'app ospite.",
              "La pagina sulla privacy dell'editore: {url}"}},
    {{"pt"}, {"Adultos", "Canto dos adultos", "Som", "Hora de dormir", "Calma", "Fotos", "Privacidade", "Sobre",
              "Música", "Efeitos", "Vozes", "Não", "Sim", "{n} min",
              "Depois deste tempo de jogo, o jogo diz boa noite.", "Personagens quietos; sem clarões.",
              "Ainda não há fotos.", "Abrir", "Partilhar", "Apagar", "Apagar esta foto?", "Sim", "Não", "Voltar",
              "Boa noite!",
              "pt", "Versão {v}", "Imagens: {n} píxeis por ponto (um ecrã com {w} pontos de largura)",
              "Imagens: o pacote não pode ser lido aqui",
              "As versões para navegador e para computador não mostram anúncios, não vendem nada e não rastreiam "
              "ninguém: nada sobre o jogador ou o dispositivo é enviado para lado nenhum.",
              "No Android, o jogo pede um anúncio à aplicação anfitriã em cada mudança de ecrã, exceto para o ecrã "
              "inicial e o ecrã de título; os anúncios mostrados são escolha da aplicação anfitriã.",
              "A página de privacidade do editor: {url}"}},
    {{"nl"}, {"Volwassenen", "Hoek voor volwassenen", "Geluid", "Bedtijd", "Rustig", "Foto's", "Privacy", "Over",
              "Muziek", "Effecten", "Stemmen", "Uit", "Aan", "{n} min",
              "Na zoveel speeltijd zegt het spel welterusten.", "Figuren blijven stil; geen felle flits.",
              "Nog geen foto's.", "Openen", "Delen", "Wissen", "Deze foto wissen?", "Ja", "Nee", "Terug",
              "Welterusten!",
              "nl", "Versie {v}", "Afbeeldingen: {n} pixels per punt (een scherm van {w} punten breed)",
              "Afbeeldingen: het pakket is hier niet te lezen",
              "De browser- en computerversies tonen geen reclame, verkopen niets en volgen niemand: er wordt niets "
              "over de speler of het apparaat verstuurd.",
              "Op Android vraagt het spel de host-app bij elke schermwissel om een advertentie, behalve naar het "
              "startscherm en het titelscherm; welke advertenties de host-app toont, bepaalt die zelf.",
              "De privacypagina van de uitgever: {url}"}},
    {{"pl"}, {"Dorośli", "Kącik dorosłych", "Dźwięk", "Pora spać", "Spokój", "Zdjęcia", "Prywatność", "O grze",
              "Muzyka", "Efekty", "Głosy", "Wył.", "Wł.", "{n} min",
              "Po takim czasie gry gra mówi dobranoc.", "Postacie stoją; bez jasnych błysków.",
              "Nie ma jeszcze zdjęć.", "Otwórz", "Udostępnij", "Usuń", "Usunąć to zdjęcie?", "Tak", "Nie",
              "Wróć", "Dobranoc!",
              "pl", "Wersja {v}", "Obrazy: {n} px na punkt (ekran ma {w} punktów szerokości)",
              "Obrazy: nie można tu odczytać pakietu",
              "Wersje na przeglądarkę i na komputer nie pokazują reklam, niczego nie sprzedają i nikogo nie śledzą: "
              "nic o graczu ani o urządzeniu nie jest nigdzie wysyłane.",
              "Na Androidzie gra prosi aplikację-gospodarza o reklamę przy każdej zmianie ekranu, z wyjątkiem "
              "przejścia do ekranu startowego i tytułowego; jakie reklamy pokazać, decyduje aplikacja-gospodarz.",
              "Strona prywatności wydawcy: {url}"}},
    {{"cs"}, {"Dospělí", "Koutek pro dospělé", "Zvuk", "Spaní", "Klid", "Fotky", "Soukromí", "O hře",
              "Hudba", "Efekty", "Hlasy", "Vyp.", "Zap.", "{n} min",
              "Po takové době hry hra řekne dobrou noc.", "Postavy stojí; žádné jasné záblesky.",
              "Zatím žádné fotky.", "Otevřít", "Sdílet", "Smazat", "Smazat tuto fotku?", "Ano", "Ne", "Zpět",
              "Dobrou noc!",
              "cs", "Verze {v}", "Obrázky: {n} px na bod (obrazovka široká {w} bodů)",
              "Obrázky: balíček zde nelze přečíst",
              "Verze pro prohlížeč a pro počítač nezobrazují reklamy, nic neprodávají a nikoho nesledují: nic o "
              "hráči ani o zařízení se nikam neposílá.",
              "V Androidu hra žádá hostitelskou aplikaci o reklamu při každé změně obrazovky kromě přechodu na "
              "úvodní a titulní obrazovku; jaké reklamy se zobrazí, rozhoduje hostitelská aplikace.",
              "Stránka o soukromí vydavatele: {url}"}},
    {{"sv"}, {"Vuxna", "Vuxenhörnan", "Ljud", "Läggdags", "Lugnt", "Foton", "Integritet", "Om",
              "Musik", "Effekter", "Röster", "Av", "På", "{n} min",
              "Efter så här mycket lek säger spelet god natt.", "Figurerna står still; inga starka blixtar.",
              "Inga foton än.", "Öppna", "Dela", "Radera", "Radera det här fotot?", "Ja", "Nej", "Tillbaka",
              "God natt!",
              "sv", "Version {v}", "Bilder: {n} pixlar per punkt (en skärm {w} punkter bred)",
              "Bilder: paketet kan inte läsas här",
              "Webbläsar- och datorversionerna visar ingen reklam, säljer ingenting och spårar ingen: ingenting om "
              "spelaren eller enheten skickas någonstans.",
              "På Android ber spelet värdappen om en annons vid varje byte av skärm utom till startskärmen och "
              "titelskärmen; vilka annonser som visas bestämmer värdappen.",
              "Utgivarens integritetssida: {url}"}},
    {{"da"}, {"Voksne", "Voksenhjørnet", "Lyd", "Sengetid", "Roligt", "Fotos", "Privatliv", "Om",
              "Musik", "Effekter", "Stemmer", "Fra", "Til", "{n} min",
              "Efter så meget leg siger spillet godnat.", "Figurerne står stille; ingen skarpe blink.",
              "Ingen fotos endnu.", "Åbn", "Del", "Slet", "Slet dette foto?", "Ja", "Nej", "Tilbage", "Godnat!",
              "da", "Version {v}", "Billeder: {n} pixels pr. punkt (en skærm {w} punkter bred)",
              "Billeder: pakken kan ikke læses her",
              "Browser- og computerversionerne viser ingen reklamer, sælger intet og sporer ingen: intet om "
              "spilleren eller enheden sendes nogen steder hen.",
              "På Android beder spillet værtsappen om en reklame ved hvert skærmskift undtagen til startskærmen og "
              "titelskærmen; hvilke reklamer der vises, bestemmer værtsappen.",
              "Udgiverens side om privatliv: {url}"}},
    {{"nb", "nn", "no"}, {"Voksne", "Voksenhjørnet", "Lyd", "Leggetid", "Rolig", "Bilder", "Personvern", "Om",
                          "Musikk", "Effekter", "Stemmer", "Av", "På", "{n} min",
                          "Etter så mye lek sier spillet god natt.", "Figurene står stille; ingen sterke blink.",
                          "Ingen bilder ennå.", "Åpne", "Del", "Slett", "Slette dette bildet?", "Ja", "Nei",
                          "Tilbake", "God natt!",
                          "nb", "Versjon {v}", "Bilder: {n} piksler per punkt (en skjerm {w} punkter bred)",
                          "Bilder: pakken kan ikke leses her",
                          "Nettleser- og datamaskinversjonene viser ingen reklame, selger ingenting og sporer "
                          "ingen: ingenting om spilleren eller enheten sendes noe sted.",
                          "På Android ber spillet vertsappen om en annonse ved hvert skjermbytte unntatt til "
                          "startskjermen og tittelskjermen; hvilke annonser som vises, bestemmer vertsappen.",
                          "Utgiverens personvernside: {url}"}},
    {{"fi"}, {"Aikuiset", "Aikuisten nurkka", "Ääni", "Nukkumaan", "Rauhallinen", "Kuvat", "Tietosuoja", "Tietoja",
              "Musiikki", "Tehosteet", "Äänet", "Pois", "Päällä", "{n} min",
              "Näin pitkän pelin jälkeen peli sanoo hyvää yötä.", "Hahmot pysyvät paikallaan; ei kirkkaita "
              "välähdyksiä.",
              "Ei vielä kuvia.", "Avaa", "Jaa", "Poista", "Poistetaanko kuva?", "Kyllä", "Ei", "Takaisin",
              "Hyvää yötä!",
              "fi", "Versio {v}", "Kuvat: {n} pikseliä pisteelle (näyttö on {w} pistettä leveä)",
              "Kuvat: pakettia ei voi lukea täällä",
              "Selain- ja tietokoneversiot eivät näytä mainoksia, eivät myy mitään eivätkä seuraa ketään: "
              "pelaajasta tai laitteesta ei lähetetä mitään minnekään.",
              "Androidissa peli pyytää isäntäsovellukselta mainoksen jokaisella näytön vaihdolla paitsi aloitus- ja "
              "otsikkonäyttöön siirryttäessä; näytettävistä mainoksista päättää isäntäsovellus.",
              "Julkaisijan tietosuojasivu: {url}"}},
};

}  // namespace

const CornerWords& cornerWords(std::string_view language) {
    for (const Row& r : kRows)
        for (std::string_view l : r.languages)
            if (l == language) return r.words;
    return kRows[0].words;
}

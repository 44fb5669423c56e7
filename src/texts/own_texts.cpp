#include "texts/own_texts.h"

#include <array>

namespace qz {

QString OwnTextFor(OwnText text, std::int16_t languageBase) {
    // English, Magyar, Español, Français: the column order of the window titles.
    static const std::array<std::array<const char*, 4>, 17> kTexts = {{
        // Magyar: "&Hogyan" in the same menu has the H.
        {"&Progress ...", "Ha&ladás ...", "&Progreso ...", "&Progrès ..."},
        {"Progress", "Haladás", "Progreso", "Progrès"},
        {"No test has been evaluated yet: your results will appear here after your first test.",
         "Még nincs kiértékelt teszt: az Ön eredményei az első teszt után jelennek meg itt.",
         "Todavía no se ha evaluado ningún test: sus resultados aparecerán aquí después del primero.",
         "Aucun test n'a encore été évalué : vos résultats apparaîtront ici après votre premier test."},
        {"Score of each test (%)", "Az egyes tesztek eredménye (%)", "Resultado de cada test (%)",
         "Score de chaque test (%)"},
        {"Right answers by topic (%), weakest first", "Helyes válaszok témánként (%), a leggyengébb elöl",
         "Aciertos por tema (%), el más débil primero", "Bonnes réponses par thème (%), le plus faible d'abord"},
        {"%1 sentences", "%1 mondat", "%1 frases", "%1 phrases"},
        {"1 sentence", "1 mondat", "1 frase", "1 phrase"},
        {"Ended", "Vége", "Fin", "Fin"},
        {"Score", "Eredmény", "Resultado", "Score"},
        {"Set-up", "Beállítás", "Ajustes", "Réglages"},
        {"open", "nyitott", "abierto", "libre"},
        {"random", "véletlen", "al azar", "au hasard"},
        {"in order from %1", "sorrendben, innen: %1", "en orden desde %1", "dans l'ordre depuis %1"},
        {"There are no failed items to review.", "Nincs átnézendő hibás mondat.",
         "No hay frases falladas que repasar.", "Il n'y a aucune phrase manquée à revoir."},
        {"Topic", "Téma", "Tema", "Thème"},
        {"Right answers", "Helyes válaszok", "Aciertos", "Bonnes réponses"},
        {"Sentences", "Mondatok", "Frases", "Phrases"},
    }};
    int column = 0;
    switch (languageBase) {
        case 116: column = 1; break;
        case 216: column = 2; break;
        case 316: column = 3; break;
        default: column = 0; break;
    }
    return QString::fromUtf8(kTexts[static_cast<int>(text)][column]);
}

}  // namespace qz

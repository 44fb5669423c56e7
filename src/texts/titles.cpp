#include "texts/titles.h"

#include <array>

#include "texts/own_texts.h"

namespace qz {

std::optional<QString> TitleFor(TaskWindow window, std::int16_t languageBase) {
    // English, Magyar, Español, Français.
    static const std::array<std::array<const char*, 4>, 4> kTitles = {{
        {"Practice", "Gyakorlás", "Ejercicio", "Exercice"},
        {"Test", "Teszt", "Test", "Test"},
        {"Failed items", "Téves válaszok", "Soluciones erróneas", "Erreurs"},
        {"Database", "Adatbázis", "Base de datos", "Base de données"},
    }};
    int column = -1;
    switch (languageBase) {
        case 16: column = 0; break;
        case 116: column = 1; break;
        case 216: column = 2; break;
        case 316: column = 3; break;
        default: return std::nullopt;
    }
    // The progress view is the program's own: its name lives with the other own texts.
    if (window == TaskWindow::Progress) return OwnTextFor(OwnText::ProgressTitle, languageBase);
    return QString::fromUtf8(kTitles[static_cast<int>(window)][column]);
}

}  // namespace qz

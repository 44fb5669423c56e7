#include "shell/form3.h"

#include "shell/program.h"

namespace qz {

void Form3Window::Form_Load() {
    P.CentreOnScreen(*this);
    P.SetTopmost(*this);
}

void Form3Window::Command1_Click() { Unload(); }

// The long runs of blanks push the next sentences onto a new line of the wrapping label.
QString Form3Window::FirstParagraph() {
    return QString(7, ' ') +
           QString::fromUtf8(
               "Két gyakorlási forma közül választhat: Gyakorlás és Teszt. Mindkettőben úgy "
               "válaszol, hogy lenyomja a betű (a, b, c, d) billentyűjét, vagy a betű előtti kis "
               "körre kattint, majd megnyomja az Enter billentyűt, vagy a Következő gombra "
               "kattint. Gyakorlásban a zöld mező helyes, a piros mező hibás választ jelez; "
               "Tesztben a hibás válaszokat csak utólag lehet megnézni.") +
           QString(171, ' ') +
           QString::fromUtf8(
               "Gyakorlásban beállíthatja a nehézségi szintet (Szint: 1, 2, 3), a nyelvtani "
               "témát (Téma), és ha kívánja, azt is, hogy az adatbázis melyik pontjáról "
               "induljon a gyakorlat: az anyag 11, egyenként ötven mondatos blokkra oszlik, és a "
               "program bármelyik blokk elejére beállítható.");
}

QString Form3Window::SecondParagraph() {
    return QString(8, ' ') +
           QString::fromUtf8(
               "Ha nem választ kezdőpontot, a mondatok véletlenszerű sorrendben következnek, és "
               "ugyanaz a mondat többször is előfordulhat; ilyenkor az adatbázisban nem lehet "
               "szabadon előre és hátra mozogni, az Első, Előző, Következő és Utolsó gomb nem "
               "működik.") +
           QString(49, ' ') +
           QString::fromUtf8(
               "Tesztben beállítható a kérdezett mondatok száma (Mondatszám), a mondatonként "
               "rendelkezésre álló idő másodpercben (Várakozás) és a kezdőpont (Kezdőpont); "
               "kezdőpont nélkül a mondatok itt is véletlenszerű sorrendben jönnek. Ha nem "
               "állított be mondatszámot, a teszt bármikor leállítható az Értékelés gombbal, "
               "amely megmutatja az értékelést; különben az értékelés csak a beállított számú "
               "mondat után jelenik meg. Ha hibás válaszokat adott, a megfelelő mezőre "
               "kattintva megnézheti a hibás mondatokat a megoldásukkal, majd visszatérhet a "
               "teszthez.");
}

}  // namespace qz

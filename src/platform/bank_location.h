#pragma once
// Which bank (st_data.mdb) this run uses, decided once. A bank beside the program (the build
// folder) is used as it is; an installed program gives each user their own copy, made from
// the read-only template under ../share/quizora-espanol/ at the first start.
#include <QString>

namespace qz {

struct BankPlaces {
    QString appFolder;       // the program's folder, with its trailing separator
    QString explicitBank;    // asked for on the command line; empty: none
    QString userDataFolder;  // where the user's own bank lives ($XDG_DATA_HOME/quizora-espanol)
};

struct BankChoice {
    QString path;     // full path of the bank to open: the globals' DatabasePath
    QString problem;  // what the learner must be told once; empty when all is well
};

// The template that an installed program finds relative to itself.
QString TemplateBank(const QString& appFolder);
// $XDG_DATA_HOME/quizora-espanol (or its default under the home folder).
QString UserDataFolder();

// The bank for this run. May create the user's folder and copy the template into it; never
// overwrites or deletes a bank that exists. A user's bank that cannot be opened (damaged, or
// the folder unusable) leaves the template open for reading and says so in `problem`.
BankChoice ChooseBank(const BankPlaces& places);

}  // namespace qz

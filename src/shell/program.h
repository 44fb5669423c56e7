#pragma once
// The program object: owns the globals, the platform services and exactly one object per
// window for the whole run. Windows reach each other through it.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/bank_location.h"
#include "platform/services.h"
#include "shell/globals.h"
#include "texts/titles.h"

class QAction;
class QObject;

namespace qz {

class Form;
class LangWindow;
class HatterWindow;
class SobreWindow;
class QuizoraspWindow;
class Form3Window;
class SpgyakWindow;
class SptestWindow;
class HibatstWindow;
class Form1Window;
class ProgressWindow;

struct Services {
    Dialogs& dialogs;
    WindowManager& windowManager;
    RandomSource& random;
    QString appFolder;            // the program's folder, with its trailing separator
    std::function<void()> end;    // ends the run at once
    bool authoring = false;       // the editor's entry points are shown
    QString bank;                 // the bank asked for on the command line; empty: the usual one
};

class Program {
public:
    explicit Program(Services services);
    ~Program();

    // Opens the language window: the start of every run.
    void Start();

    Globals globals;
    // A bank that cannot keep test results is said once per run.
    bool ResultsProblemReported = false;
    // So is a bank that cannot keep the learner's answers.
    bool HistoryProblemReported = false;

    // The text at this offset in the working language: identifier LanguageBase + offset,
    // taken as a 16-bit number.
    QString TextFor(int offset) const;
    QString AppFolder() const { return services_.appFolder; }
    void CentreOnScreen(Form& window);
    void SetTopmost(Form& window);
    void ClearTopmost(Form& window);
    // The OnTop menu item: out of the topmost band when checked, into it when not.
    void ToggleOnTop(Form& window, QAction* item);
    // Ends the program at once; no window's unload runs.
    void End();

    Dialogs& dialogs() { return services_.dialogs; }

    // The windows as windows, for showing, hiding and switching: a window reaches another
    // only through these, so only program.cpp knows the window classes.
    Form& Task(TaskWindow kind);
    Form& MainMenu();
    Form& LanguageChoice();
    Form& Background();
    Form& Splash();  // the About window as it opens after the language choice
    Form& HowTo();
    // The About window asked for from the main menu: it stays until its button is pressed.
    void ShowAbout();
    // The practice window, once shown, set on exactly these items (the ones to revisit) or on
    // one topic as its Topic menu would set it.
    void PractiseItems(const std::vector<int>& serials);
    void PractiseTopic(int topic);
    RandomSource& random() { return services_.random; }

    // Each window by its class, for tests.
    LangWindow& lang() { return *lang_; }
    HatterWindow& hatter() { return *hatter_; }
    SobreWindow& sobre() { return *sobre_; }
    QuizoraspWindow& Quizorasp() { return *quizorasp_; }
    Form3Window& Form3() { return *form3_; }
    SpgyakWindow& Spgyak() { return *spgyak_; }
    SptestWindow& Sptest() { return *sptest_; }
    HibatstWindow& Hibatst() { return *hibatst_; }
    Form1Window& Form1() { return *form1_; }
    ProgressWindow& Progress() { return *progress_; }
    // Started for a teacher: the item editor can be reached from the menus.
    bool Authoring() const { return services_.authoring; }
    // The bank of this run, chosen (and for a new user made) at the first call.
    const BankChoice& Bank();
    // What the learner must be told about the bank, the first time it is asked; then empty.
    QString TakeBankProblem();

private:
    Services services_;
    std::optional<BankChoice> bank_;
    bool bankProblemTold_ = false;
    std::unique_ptr<QObject> afterStart_;  // owns the work queued behind the first window
    std::unique_ptr<LangWindow> lang_;
    std::unique_ptr<HatterWindow> hatter_;
    std::unique_ptr<SobreWindow> sobre_;
    std::unique_ptr<QuizoraspWindow> quizorasp_;
    std::unique_ptr<Form3Window> form3_;
    std::unique_ptr<SpgyakWindow> spgyak_;
    std::unique_ptr<SptestWindow> sptest_;
    std::unique_ptr<HibatstWindow> hibatst_;
    std::unique_ptr<Form1Window> form1_;
    std::unique_ptr<ProgressWindow> progress_;
};

// The caption of a task window: "Quizora Espańol  ----  " and the window's own title.
QString TaskCaption(const QString& titleText);
// The text with this identifier, as stored; empty when the table holds none.
QString TextById(std::int16_t id);

}  // namespace qz

#include "shell/program.h"

#include <QAction>
#include <QObject>
#include <QTimer>

#include "platform/form.h"
#include "platform/geometry.h"
#include "editor/form1.h"
#include "practice/spgyak.h"
#include "progress/progress.h"
#include "shell/form3.h"
#include "shell/hatter.h"
#include "shell/lang.h"
#include "shell/quizorasp.h"
#include "shell/sobre.h"
#include "review/hibatst.h"
#include "exam/sptest.h"
#include "texts/text_table.h"

namespace qz {

Program::Program(Services services)
    : services_(std::move(services)),
      lang_(std::make_unique<LangWindow>(*this)),
      hatter_(std::make_unique<HatterWindow>(*this)),
      sobre_(std::make_unique<SobreWindow>(*this)),
      quizorasp_(std::make_unique<QuizoraspWindow>(*this)),
      form3_(std::make_unique<Form3Window>(*this)),
      spgyak_(std::make_unique<SpgyakWindow>(*this)),
      sptest_(std::make_unique<SptestWindow>(*this)),
      hibatst_(std::make_unique<HibatstWindow>(*this)),
      form1_(std::make_unique<Form1Window>(*this)),
      progress_(std::make_unique<ProgressWindow>(*this)) {}

Program::~Program() = default;

void Program::Start() {
    // The plain background first: the learner sees the program at once, while the language
    // window builds its pictures and loads its fonts. Its load shows it again, which changes
    // nothing.
    hatter_->Show();
    lang_->Show();
    // Choosing the bank may copy and check a file: done while the learner picks a language,
    // not before the first window.
    afterStart_ = std::make_unique<QObject>();
    QTimer::singleShot(0, afterStart_.get(), [this] { Bank(); });
}

const BankChoice& Program::Bank() {
    if (!bank_) bank_ = ChooseBank({services_.appFolder, services_.bank, UserDataFolder()});
    return *bank_;
}

QString Program::TakeBankProblem() {
    if (bankProblemTold_) return {};
    bankProblemTold_ = true;
    return Bank().problem;
}

QString TextById(std::int16_t id) {
    const char* text = LookupText(id);
    return text ? QString::fromUtf8(text) : QString();
}

QString Program::TextFor(int offset) const {
    return TextById(static_cast<std::int16_t>(globals.LanguageBase + offset));
}

QString TaskCaption(const QString& titleText) {
    // Identifier 81 is the English block's product name, which every block holds alike.
    return TextById(81) + "  ----  " + titleText;
}

void Program::CentreOnScreen(Form& window) {
    if (FormWindow* w = window.Window()) w->CentreOnScreen();
}

void Program::SetTopmost(Form& window) {
    if (window.Window()) services_.windowManager.SetTopmost(window.Window());
}

void Program::ClearTopmost(Form& window) {
    if (window.Window()) services_.windowManager.ClearTopmost(window.Window());
}

void Program::ToggleOnTop(Form& window, QAction* item) {
    // The mark follows the request; the window manager's answer is not read back.
    if (!item->isChecked()) {
        SetTopmost(window);
        item->setChecked(true);
    } else {
        ClearTopmost(window);
        item->setChecked(false);
    }
}

Form& Program::Task(TaskWindow kind) {
    switch (kind) {
    case TaskWindow::Practice: return *spgyak_;
    case TaskWindow::Test: return *sptest_;
    case TaskWindow::FailedItems: return *hibatst_;
    case TaskWindow::Database: return *form1_;
    case TaskWindow::Progress: return *progress_;
    }
    return *quizorasp_;  // not reached: every kind is named above
}

Form& Program::MainMenu() { return *quizorasp_; }
Form& Program::LanguageChoice() { return *lang_; }
Form& Program::Background() { return *hatter_; }
Form& Program::Splash() { return *sobre_; }
Form& Program::HowTo() { return *form3_; }
void Program::ShowAbout() { sobre_->ShowFromMenu(); }

void Program::PractiseItems(const std::vector<int>& serials) {
    if (spgyak_->IsLoaded()) spgyak_->ChooseItems(serials);
}

void Program::PractiseTopic(int topic) {
    if (spgyak_->IsLoaded()) spgyak_->mnuTopicItem_Click(topic);
}

void Program::End() { services_.end(); }

}  // namespace qz

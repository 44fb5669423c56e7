#pragma once
#include "platform/form.h"

namespace qz {

class Program;

// The start-up window: the choice of the working language.
class LangWindow : public Form {
public:
    explicit LangWindow(Program& program) : Form("lang"), P(program) {}

    struct Controls {
        GroupFrame* Label2 = nullptr;
        CommandButton* Command1 = nullptr;  // English
        CommandButton* Command2 = nullptr;  // Français
        CommandButton* Command3 = nullptr;  // Deutsch, never enabled
        CommandButton* Command4 = nullptr;  // Italiano, never enabled
        CommandButton* Command5 = nullptr;  // Español
        CommandButton* Command6 = nullptr;  // Magyar
        Picture* Image[6] = {};
        Picture* Image1 = nullptr;
        Picture* Image2 = nullptr;
        Label* Label3 = nullptr;
        Label* Label1 = nullptr;
    };
    const Controls& controls() const { return c; }

    void Command1_Click();  // English
    void Command2_Click();  // Français
    void Command5_Click();  // Español
    void Command6_Click();  // Magyar

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void ForgetControls() override { c = {}; }

private:
    // The common step of the language buttons: hourglass, then the About window as splash.
    void ki();
    void Choose(std::int16_t base);  // this working language, then on

    Program& P;  // the program object: globals, services, the other windows by kind
    Controls c;
};

}  // namespace qz

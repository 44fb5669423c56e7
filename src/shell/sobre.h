#pragma once
#include <QTimer>

#include "platform/form.h"

namespace qz {

class Program;

// The About window; also the splash between the language choice and the main menu.
class SobreWindow : public Form {
public:
    explicit SobreWindow(Program& program) : Form("sobre"), P(program) {}

    struct Controls {
        Frame3D* Panel3D1 = nullptr;
        Label* Label1 = nullptr;
        Label* Label4 = nullptr;
        Label* Label2 = nullptr;
        Label* Label3 = nullptr;
        Picture* Image2 = nullptr;
        Picture* Image1 = nullptr;
        CommandButton* Command1 = nullptr;
        Picture* Image3 = nullptr;
        Picture* Image4 = nullptr;
        Picture* Image5 = nullptr;
        QTimer* Timer1 = nullptr;
        QTimer* Timer2 = nullptr;
    };
    Controls& controls() { return c; }

    void language();
    void Timer1_Timer();    // the splash is over: main menu up, About window gone
    void Timer2_Timer();    // next frame of the animation
    void Command1_Click();  // back to the main menu
    // Opened from the main menu: no splash timer, and the button that closes it is shown.
    void ShowFromMenu();
    void Image2_Click();    // the information message

    // The fixed author line and the information message, the same in every language.
    static QString AuthorLine();
    static QString InformationText();

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void Form_Unload() override;
    void ForgetControls() override { c = {}; }

private:
    Program& P;  // the program object: globals, services, the other windows by kind
    Controls c;
};

}  // namespace qz

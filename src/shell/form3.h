#pragma once
#include "platform/form.h"

namespace qz {

class Program;

// The How-to window: two fixed help paragraphs in Hungarian.
class Form3Window : public Form {
public:
    explicit Form3Window(Program& program) : Form("Form3"), P(program) {}

    struct Controls {
        Label* Label1 = nullptr;
        Label* Label2 = nullptr;
        CommandButton* Command1 = nullptr;
    };
    const Controls& controls() const { return c; }

    void Command1_Click();  // closes the help

    static QString FirstParagraph();
    static QString SecondParagraph();

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void ForgetControls() override { c = {}; }

private:
    Program& P;  // the program object: globals, services, the other windows by kind
    Controls c;
};

}  // namespace qz

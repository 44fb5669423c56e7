#pragma once
#include "platform/form.h"

namespace qz {

class Program;

// The plain maximised background behind all other windows for the whole run.
class HatterWindow : public Form {
public:
    explicit HatterWindow(Program&) : Form("hatter") {}

protected:
    void Build(FormBuilder& b) override;
    void ForgetControls() override {}
};

}  // namespace qz

#include "support/app_fixture.h"

#include <gtest/gtest.h>

#include "shell/lang.h"
#include "shell/quizorasp.h"
#include "shell/sobre.h"

namespace qz::testing {

void TestProgram::StartToMainMenu(std::int16_t base) {
    program->Start();
    LangWindow& lang = program->lang();
    switch (base) {
        case 116: lang.Command6_Click(); break;
        case 216: lang.Command5_Click(); break;
        case 316: lang.Command2_Click(); break;
        default: lang.Command1_Click(); break;
    }
    // The splash hands over at its first timer tick.
    // QTRY_* report to Qt Test, not to this test framework: wait and check here instead.
    const bool handedOver = QTest::qWaitFor(
        [this] { return program->Quizorasp().IsLoaded() && !program->sobre().IsLoaded(); }, 5000);
    EXPECT_TRUE(handedOver) << "the splash did not hand over to the main menu";
    Settle();
}

}  // namespace qz::testing

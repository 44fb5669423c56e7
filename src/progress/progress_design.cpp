// The progress view's look: two charts side by side, the last results under them, Close.
#include <QChartView>
#include <QHeaderView>
#include <QTableWidget>

#include "progress/progress.h"

namespace qz {

void ProgressWindow::Build(FormBuilder& b) {
    c.mnuset = b.AddMenu("mnuset", "&Settings");
    c.mnuOnTop = b.AddMarkItem(c.mnuset, "mnuOnTop", "&OnTop");

    auto& w = b.Window("Progress", 12870, 10455, 0xC0C000, VbFont("MS Sans Serif", 8.25, true));
    QWidget* client = w.Client();

    auto chart = [&](const char* name, int l, int t, int wd, int h) {
        auto* view = new QChartView(client);
        view->setObjectName(name);
        view->setGeometry(TwipsRect(l, t, wd, h));
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    };
    // The scores over time and the last results side by side; the topics, whose names are
    // long, across the whole width under them.
    //                       name      left  top   width height
    c.Chart1 = chart("Chart1", 120, 120, 5700, 3600);
    c.Chart2 = chart("Chart2", 120, 3840, 12600, 5040);
    c.Table1 = new QTableWidget(kTableRows, 3, client);
    c.Table1->setObjectName("Table1");
    c.Table1->setGeometry(TwipsRect(5940, 120, 6780, 3600));
    c.Table1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.Table1->setSelectionMode(QAbstractItemView::NoSelection);
    c.Table1->verticalHeader()->setVisible(false);
    c.Table1->horizontalHeader()->setStretchLastSection(true);
    c.Label1 = &b.AddLabel("Label1", "", 2220, 3600, 8400, 1095).Back(0xFFFFFF).Boxed().Centred().Wrap()
                    .Font("Times New Roman", 12).Literal().Hidden();
    c.Command1 = &b.AddButton("Command1", "&Close", 11385, 9000, 1335, 495);

    QObject::connect(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    QObject::connect(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
}

}  // namespace qz

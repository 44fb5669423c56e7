// The progress view's look: the scores over time above the last results on the left, the
// topics on the right, Close under them. It fits an 800 x 600 screen with its frame.
#include <QChartView>
#include <QHeaderView>
#include <QTableWidget>

#include "progress/progress.h"

namespace qz {

void ProgressWindow::Build(FormBuilder& b) {
    c.mnuset = b.AddMenu("mnuset", "&Settings");
    c.mnuOnTop = b.AddMarkItem(c.mnuset, "mnuOnTop", "&OnTop");

    auto& w = b.Window("Progress", 11520, 8295, 0xC0C000, VbFont("MS Sans Serif", 8.25, true));
    QWidget* client = w.Client();

    // Tables in the plain weight: whole topic names fit beside their bars.
    const QFont plain = VbFont("MS Sans Serif", 8.25, false);
    auto table = [&](const char* name, int columns, int l, int t, int wd, int h) {
        auto* view = new QTableWidget(0, columns, client);
        view->setObjectName(name);
        view->setGeometry(TwipsRect(l, t, wd, h));
        view->setFont(plain);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setFocusPolicy(Qt::NoFocus);
        view->verticalHeader()->setVisible(false);
        return view;
    };
    //                                        name      cols  left  top   width height
    c.Chart1 = new QChartView(client);
    c.Chart1->setObjectName("Chart1");
    c.Chart1->setGeometry(TwipsRect(120, 120, 5400, 3600));
    c.Chart1->setRenderHint(QPainter::Antialiasing);
    c.Table1 = table("Table1", 3, 120, 3840, 5400, 3060);
    c.Table1->setRowCount(kTableRows);
    c.Table1->horizontalHeader()->setStretchLastSection(true);
    c.Table2 = table("Table2", 3, 5640, 120, 5640, 6780);
    // Name and count as wide as they need; the bar takes the rest.
    c.Table2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    c.Table2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    c.Table2->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    c.Label1 = &b.AddLabel("Label1", "", 1500, 2400, 8400, 1095).Back(0xFFFFFF).Boxed().Centred().Wrap()
                    .Font("Times New Roman", 12).Literal().Hidden();
    c.Command1 = &b.AddButton("Command1", "&Close", 9945, 6990, 1335, 435);
    c.Label2 = &b.AddLabel("Label2", "", 120, 6960, 6600, 720).Wrap().Literal();
    c.Label2->setFont(plain);
    c.Command2 = &b.AddButton("Command2", "", 6840, 6990, 2985, 435);
    c.Table2->viewport()->setCursor(Qt::PointingHandCursor);

    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    On(c.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    On(c.Table2, &QTableWidget::cellClicked, [this](int row, int) { Table2_Click(row); });
    On(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
}

}  // namespace qz

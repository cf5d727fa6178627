// Tests of the editor window, headless: widgets found by their names, answers scripted.
#include "layers/frm_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "platform/grid_view.h"

namespace morv::layers {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "layers_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

template <class W>
W* Find(QWidget& w, const char* name) {
    W* found = w.findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(FrmLayer, OpensWithTheCaseAndLoadsTheSample) {
    App();
    app::Session session;
    app::CaseData& c = session.caseData;
    c = app::CaseData::startValues();
    const app::CaseData before = c;
    platform::ScriptedMessageBox box;
    frmLayer w(session, box, {}, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("IO_Morventa　　地盤定数の設定"));
    EXPECT_EQ(w.size(), QSize(964, 600));  // 14460 x 9000 twips
    auto* nlay = Find<QLineEdit>(w, "txtNlay");
    auto* wlay = Find<QLineEdit>(w, "txtWlay");
    EXPECT_EQ(nlay->text(), QStringLiteral("2"));
    EXPECT_EQ(wlay->text(), QStringLiteral("2"));
    auto* grid = Find<platform::GridView>(w, "MSFlexGrid1");
    EXPECT_EQ(grid->model()->rowCount(), 3);     // layers 1, 2 and the base
    EXPECT_EQ(grid->model()->columnCount(), 31);
    EXPECT_EQ(grid->size(), QSize(874, 124));    // 13110 x 1860 twips
    for (const char* name : {"comTauGanma", "comTauPhai", "comPhaiTau", "comPhaiOhsaki", "comCalR", "comCalBpBu"})
        EXPECT_FALSE(Find<QPushButton>(w, name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QGroupBox>(w, "FraOption")->isEnabled());
    EXPECT_TRUE(Find<QMenu>(w, "menTauf")->isEnabled());

    box.setNextAnswer(true);
    Find<QPushButton>(w, "comSample")->click();
    EXPECT_EQ(nlay->text(), QStringLiteral("16"));
    EXPECT_EQ(wlay->text(), QStringLiteral("6"));
    EXPECT_EQ(grid->model()->rowCount(), 17);
    EXPECT_EQ(grid->size(), QSize(891, 264));    // 13360 x 3960 twips
    EXPECT_EQ(grid->model()->headerData(16, Qt::Vertical, Qt::DisplayRole).toString(),
              QStringLiteral("基盤"));
    EXPECT_EQ(grid->model()->data(grid->model()->index(16, 12)).toString(), QStringLiteral("51020.41"));

    Find<QPushButton>(w, "comLRFTYP(1)")->click();
    EXPECT_EQ(w.grid().text(1, 25), "-");
    Find<QPushButton>(w, "comLRFTYP(2)")->click();
    EXPECT_EQ(w.grid().text(1, 25), "2.336");

    // A click on a tau_f cell enables the tau_f commands; the command writes the cell.
    // Layer 6: gamma_0.5 0.06045 % x Go 6630.61 x 0.01 = 4.008.
    grid->setCurrentIndex(grid->model()->index(5, 20));
    EXPECT_TRUE(Find<QPushButton>(w, "comTauGanma")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "comPhaiOhsaki")->isEnabled());
    w.editor().table.EditTauF[6] = 0;
    Find<QPushButton>(w, "comTauGanma")->click();
    EXPECT_EQ(w.grid().text(6, 21), "4.008");

    // The close box is refused; nothing reached the case.
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(c, before);
    Find<QPushButton>(w, "comCancel")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(c, before);
}

TEST(FrmLayer, CountBoxAppliesWhenItLosesTheFocus) {
    App();
    app::Session session;
    session.caseData = app::CaseData::startValues();
    platform::ScriptedMessageBox box;
    frmLayer w(session, box, {}, nullptr);
    w.show();
    QApplication::setActiveWindow(&w);  // focus changes need an active window
    auto* nlay = Find<QLineEdit>(w, "txtNlay");
    auto* wlay = Find<QLineEdit>(w, "txtWlay");
    nlay->setFocus();
    nlay->setText(QStringLiteral("150"));
    wlay->setFocus();
    EXPECT_EQ(nlay->text(), QStringLiteral("99"));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "層数は99までです");
    EXPECT_EQ(w.grid().rows(), 101);
    nlay->setFocus();
    nlay->setText(QStringLiteral("-5"));
    wlay->setFocus();
    EXPECT_EQ(nlay->text(), QStringLiteral("99"));
    EXPECT_EQ(w.grid().rows(), 101);
    Find<QPushButton>(w, "comCancel")->click();
}

}  // namespace
}  // namespace morv::layers

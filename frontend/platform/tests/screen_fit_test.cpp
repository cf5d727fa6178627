// Windows fitted into the screen as they load: a form that fits keeps its size and its controls,
// a form of fixed size larger than the screen is scrolled, a window that can be made smaller is.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/screen_fit.h"
#include "platform/tests/qt_app_env.h"
#include "platform/windows.h"

namespace morv::platform {
namespace {

// The whole of a control on the screen and in sight in its window.
bool InSight(const QWidget* w) {
    const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!w->isVisible() || !w->screen()->availableGeometry().contains(at)) return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (!QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).contains(at)) return false;
    return true;
}

// A form laid out as the designs are, without a layout: three boxes and a button, the last one
// in the far corner, in that tab order; `grow` pixels wider and taller than the screen's free
// area (negative: smaller).
struct Form {
    explicit Form(QSize grow) {
        const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QSize size = area + grow;
        for (int k = 0; k < 3; ++k) {
            boxes[k] = new QLineEdit(&window);
            boxes[k]->setObjectName(QStringLiteral("box%1").arg(k));
            boxes[k]->setGeometry(k * (size.width() - 100) / 2, k * (size.height() - 60) / 2, 80, 24);
        }
        far = new QPushButton(QStringLiteral("閉じる"), &window);
        far->setObjectName(QStringLiteral("far"));
        far->setGeometry(size.width() - 100, size.height() - 30, 90, 24);
        window.setFixedSize(size);
        CenterWindow(&window);  // as every window does when it loads
    }
    QWidget window;
    QLineEdit* boxes[3] = {};
    QPushButton* far = nullptr;
};

// A form of fixed size: where it fits, nothing of it changes; where it does not, it is shown at
// the size the screen holds, frame and all (one too tall only is not scrolled across), and Tab
// from its first box reaches every control in its own order, each brought into view, and Space on
// the far button presses it. Controls keep their places in the scrolled contents, and one the
// form makes afterwards joins them.
TEST(ScreenFit, AFixedFormLargerThanTheScreenIsScrolledAndEveryControlReachedByTab) {
    const struct {
        const char* what;
        QSize grow;
    } rows[] = {
        {"smaller than the screen", {-200, -200}},
        {"larger than the screen", {300, 300}},
        {"taller than the screen", {-200, 300}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Form f(row.grow);
        const QSize design = QGuiApplication::primaryScreen()->availableGeometry().size() + row.grow;
        auto* later = new QPushButton(QStringLiteral("後から"), &f.window);
        later->setGeometry(10, design.height() - 30, 80, 24);
        int pressed = 0;
        QObject::connect(f.far, &QPushButton::clicked, [&] { ++pressed; });
        f.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
        QApplication::setActiveWindow(&f.window);
        const QRect area = f.window.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(f.window.frameGeometry()));
        const bool scrolled = row.grow.height() > 0;
        EXPECT_EQ(f.window.size() == design, !scrolled);
        auto* contents = f.window.findChild<QScrollArea*>();
        EXPECT_EQ(contents != nullptr, scrolled);
        if (contents) {
            EXPECT_EQ(contents->horizontalScrollBar()->isVisible(), row.grow.width() > 0);
        }
        EXPECT_EQ(f.far->parentWidget() == &f.window, !scrolled);
        EXPECT_EQ(later->parentWidget(), f.far->parentWidget());
        EXPECT_EQ(f.far->geometry(), QRect(design.width() - 100, design.height() - 30, 90, 24));
        EXPECT_EQ(f.boxes[2]->geometry().topLeft(), QPoint(design.width() - 100, design.height() - 60));

        f.boxes[0]->setFocus(Qt::MouseFocusReason);
        const QWidget* order[] = {f.boxes[1], f.boxes[2], f.far, later};
        for (const QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
            EXPECT_TRUE(InSight(next)) << next->objectName().toStdString();
        }
        QTest::keyClick(later, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), f.far);
        EXPECT_TRUE(InSight(f.far));
        QTest::keyClick(f.far, Qt::Key_Space);
        EXPECT_EQ(pressed, 1);
    }
}

// A window that can be made smaller (the report, the results frame) is made as small as the
// screen needs and lays itself out for that size: nothing of it is scrolled.
TEST(ScreenFit, AWindowThatCanBeMadeSmallerIsMadeSmaller) {
    QWidget window;
    window.setMinimumSize(200, 150);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(area.size() + QSize(100, 100));
    CenterWindow(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));  // still resizable
}

}  // namespace
}  // namespace morv::platform

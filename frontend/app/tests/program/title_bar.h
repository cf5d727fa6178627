// title_bar.h - the title bar of a child window of a frame's workspace as a person uses it: a
// click on its minimise, maximise or restore button, or on those a maximised child shows in the
// frame's menu bar.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/windows.h"

namespace morv::app::testing {

// Where the style draws a button of the holder's title bar, in the holder's coordinates; an
// empty rectangle when the title bar has no such button.
inline QRect TitleBarButton(QMdiSubWindow& holder, QStyle::SubControl button) {
    const QStyleOptionTitleBar bar = platform::TitleBarOf(holder);
    return holder.style()->subControlRect(QStyle::CC_TitleBar, &bar, button, &holder);
}

// A click on a button of the holder's title bar.
inline void ClickTitleBarButton(QMdiSubWindow& holder, QStyle::SubControl button) {
    const QRect at = TitleBarButton(holder, button);
    ASSERT_FALSE(at.isEmpty()) << "no such button in the title bar";
    // the title bar takes the button under the pointer as it moves there (from elsewhere: a
    // pointer already there does not move), then the press and release on it
    // (on a display server the pointer's moves come back as events of their own). A pointer
    // crosses the title bar in several moves: the first one that reaches it ends a drag of the
    // title it still took for pending (after a click on the title), the next one finds the button.
    QTest::mouseMove(&holder, holder.rect().center());
    QTest::qWait(20);
    QTest::mouseMove(&holder, at.center() - QPoint(1, 0));
    QTest::qWait(20);
    QTest::mouseMove(&holder, at.center());
    QTest::qWait(20);
    QTest::mouseClick(&holder, Qt::LeftButton, {}, at.center());
}

// A click on a button that a maximised child window shows in its frame's menu bar, at the bar's
// right end (minimise, restore, close).
inline void ClickMaximisedButton(QMenuBar& bar, QStyle::SubControl button) {
    QWidget* buttons = bar.cornerWidget(Qt::TopRightCorner);
    ASSERT_TRUE(buttons && buttons->isVisible()) << "no buttons of a maximised child window in the bar";
    QStyleOptionComplex controls;
    controls.initFrom(buttons);
    controls.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect at = buttons->style()->subControlRect(QStyle::CC_MdiControls, &controls, button, buttons);
    ASSERT_FALSE(at.isEmpty()) << "no such button in the bar";
    QTest::mouseMove(buttons, at.center());
    QTest::qWait(20);
    QTest::mouseClick(buttons, Qt::LeftButton, {}, at.center());
}

}  // namespace morv::app::testing

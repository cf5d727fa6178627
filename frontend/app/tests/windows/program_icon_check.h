// program_icon_check.h - whether a window shows the program's icon: the icon it shows, at the
// sizes of a title bar, pixel for pixel the program's own picture from its resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace morv::app::testing {

// The icon a window shows, at a size in pixels of the picture (whatever the screen's scale), as
// pixels; a null image when it has none.
inline QImage ShownIcon(const QWidget& w, int size) { return w.windowIcon().pixmap(QSize(size, size), 1.0).toImage(); }

// The program's own picture at that size, from its resources.
inline QImage ProgramIconPicture(int size) {
    return QImage(QStringLiteral(":/morventa/io_morventa_%1.png").arg(size));
}

inline void ExpectProgramIcon(const QWidget& w, const char* which) {
    SCOPED_TRACE(which);
    for (int size : {16, 32, 48}) {
        const QImage drawn = ProgramIconPicture(size);
        ASSERT_FALSE(drawn.isNull()) << "no icon of " << size << " pixels in the resources";
        const QImage shown = ShownIcon(w, size);
        ASSERT_EQ(shown.size(), drawn.size()) << size;
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32) == drawn.convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}

}  // namespace morv::app::testing

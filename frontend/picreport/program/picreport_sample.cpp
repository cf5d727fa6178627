// picreport_sample.cpp - a developer's look at the picture-box report frmAllPrint, which no
// command of the program opens: runs the bundled 16-layer sample case through the engine, opens
// the window on its results and saves, into the folder given as the first argument, a picture
// of the window on every page (window_pK.png), every page at twice the screen's resolution
// (page_pK.png) and the whole report printed to PDF (picreport.pdf). With --show among the
// further arguments the window then stays open; with --depth-length=MM the depth axis is that
// long (past 150 mm the depth page is an A3 picture). Run it under a display server (xvfb-run).
#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/session.h"
#include "picreport/frm_all_print.h"
#include "platform/draw_painter.h"
#include "platform/draw_picture_box.h"
#include "sample_case.h"
#include "text/number_text.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [--show]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace morv;
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    QTemporaryDir work;

    app::Session session;
    const std::string failed = app::testing::runSampleCase(
        session, work.path().toStdString(), fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", MORV_ENGINE_EXE);
    if (!failed.empty()) {
        std::fprintf(stderr, "the sample run failed: %s\n", failed.c_str());
        return 1;
    }

    bool show = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0) show = true;
        else if (std::strncmp(argv[i], "--depth-length=", 15) == 0) session.depth.DepLength = static_cast<float>(text::leadingNumber(argv[i] + 15));
    }

    picreport::frmAllPrint w(session);
    w.show();
    QTest::qWait(300);
    bool ok = true;
    const int last = w.pages().LastPicPage;
    for (int k = 0; k <= last; ++k) {
        const QString name = folder.filePath(QStringLiteral("window_p%1.png").arg(k));
        QTest::qWait(50);
        ok &= w.grab().save(name);
        // The page at twice the screen's pixels, fonts alike, to read its small print.
        picreport::PicReport pages(session);
        const QImage& shown = w.picture(k)->image();
        const double scale = 2.0;
        platform::ImageSurface big(static_cast<int>(shown.width() * scale), static_cast<int>(shown.height() * scale),
                                   w.picture(k)->surface().units(), platform::MakeRgb(255, 255, 255), 96.0 * scale);
        big.clear();
        pages.Load();
        pages.DrawPicture(k, big);
        ok &= big.image().save(folder.filePath(QStringLiteral("page_p%1.png").arg(k)));
        if (k < last) w.findChild<QPushButton*>(QStringLiteral("comNext"))->click();
    }
    const QString pdf = folder.filePath(QStringLiteral("picreport.pdf"));
    {
        QPdfWriter writer(pdf);
        platform::PaperSurface paper(writer, platform::FigureUnits::millimetres());
        picreport::PaperSheets sheets(paper);
        picreport::PicReport pages(session);
        pages.Load();
        ok &= pages.Print(sheets);
    }
    std::printf("%s: %d pages in %s\n", ok ? "saved" : "FAILED", last + 1, qPrintable(folder.absolutePath()));
    if (show) {
        w.findChild<QPushButton*>(QStringLiteral("comDep"))->click();
        return app.exec();
    }
    return ok ? 0 : 1;
}

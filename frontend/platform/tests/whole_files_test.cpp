// Files written whole or not at all, on a disk that fills while they are written: a PDF saved
// from the preview document, the same document printed into a file, a text file of the front end
// and a copied file, each into a small tmpfs left with several amounts of room, over an earlier
// file of the name and under a new name.
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "app/tests/full_folder.h"
#include "platform/documents_folder.h"
#include "platform/preview_document.h"
#include "qt_app_env.h"
#include "run_command.h"
#include "text/format_pattern.h"
#include "text/text_file.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;
using app::testing::FullFolder;

constexpr int kPages = 3;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Three pages of curves that do not compress much, some 100 KB of PDF, like a report: each
// page's drawing is a block of tens of KB that the PDF writer hands on in one write, as the
// report's pages of time histories are.
void PagesOfCurves(PreviewDocument& doc) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;  // a fixed sequence, the same document every time
        return static_cast<double>(seed >> 8) / double(1u << 24);
    };
    doc.setPaperSize(9);
    doc.setOrientation(1);
    doc.startDoc();
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1) doc.newPage();
        doc.setFontSize(12);
        doc.text(1000, 800, "加速度時刻歴波形 #" + std::to_string(page));
        for (int line = 0; line < 1500; ++line)
            doc.line(1000 + 14000 * next(), 1500 + 9000 * next(), 1000 + 14000 * next(), 1500 + 9000 * next());
    }
    doc.endDoc();
}

TEST(WholeFiles, AFileThatMeetsAFullDiskPartWayLeavesTheEarlierFileOrNone) {
    const fs::path own = fs::temp_directory_path() / ("morv-whole-" + std::to_string(::getpid()));
    const fs::path roomy = own / "room";
    fs::create_directories(roomy);
    std::optional<FullFolder> mount(std::in_place, own / "full", 400 * 1024);
    FullFolder& full = *mount;
    if (!full.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";

    PreviewDocument doc;
    PagesOfCurves(doc);
    const std::string text = [] {
        std::string lines;
        for (int i = 0; i < 4000; ++i) lines += "   " + morv::text::formatDouble(0.02 * i, "0.000000") + ",  " + std::to_string(i % 97) + "\r\n";
        return lines;
    }();
    const fs::path source = roomy / "source.acc";
    std::ofstream(source, std::ios::binary) << text;

    struct Writer {
        const char* what;
        bool pdf;
        bool tells;  // the reason is the program's own message
        // writes `file`; false with the reason in *error
        std::function<bool(const fs::path& file, std::string* error)> write;
    };
    const Writer writers[] = {
        {"PDF保存", true, true, [&](const fs::path& f, std::string* e) { return doc.exportPdf(f, e); }},
        {"print to file", true, true,
         [&](const fs::path& f, std::string* e) {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(QString::fromStdString(f.string()));
             return doc.printTo(printer, e);
         }},
        {"text file", false, true,
         [&](const fs::path& f, std::string* e) {
             const text::FileResult r = text::writeFileAtomically(f, text);
             if (!r) *e = text::FailedWriteText(r, f);
             return r.ok;
         }},
        {"copied file", false, false,
         [&](const fs::path& f, std::string* e) {
             std::error_code why;
             const bool ok = CopyFileReplacing(source, f, fs::perms::none, &why);
             if (!ok) *e = why.message();
             return ok;
         }},
    };
    const std::string earlier = "an earlier file of one's own";
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        // the whole file, where there is room: its size
        std::string error;
        const fs::path whole = roomy / "whole.out";
        ASSERT_TRUE(w.write(whole, &error)) << error;
        const std::size_t size = fs::file_size(whole);
        if (w.pdf) { EXPECT_EQ(morv::testing::PdfPages(whole), kPages); }
        ASSERT_GT(size, 64u * 1024) << "a file of some size, for the rooms to lie inside it";
        ASSERT_LT(size, 300u * 1024) << "a file the tmpfs holds";
        const std::string wholeBytes = ReadAll(whole);
        fs::remove(whole);

        // an earlier file replaced, a new file, and an earlier file of the longest name a folder takes
        for (const std::string& name : {std::string("old.out"), std::string("new.out"), std::string(251, 'o') + ".out"}) {
            const fs::path target = full.path() / name;
            const bool replacing = name != "new.out";
            const std::string earlierName = replacing ? name : "old.out";
            for (const std::size_t room : FullFolder::RoomsShortOf(size)) {
                SCOPED_TRACE(name.substr(0, 12) + ", room " + std::to_string(room) + " of " + std::to_string(size));
                fs::remove(full.path() / "filler");
                std::ofstream(full.path() / earlierName, std::ios::binary) << earlier;
                full.fill(room);
                ASSERT_LE(full.room(), room);
                const std::set<std::string> before = Listing(full.path());
                error.clear();
                EXPECT_FALSE(w.write(target, &error));
                EXPECT_EQ(ReadAll(full.path() / earlierName), earlier);
                EXPECT_EQ(Listing(full.path()), before) << "a file cut short, or a temporary file left";
                // the message names the file and says what lies under its name now
                if (!w.tells) continue;
                EXPECT_NE(error.find(target.string()), std::string::npos) << error;
                EXPECT_NE(error.find(replacing ? "以前の " + name + " はそのまま残っています" : "new.out は作成されていません"),
                          std::string::npos)
                    << error;
            }
            // the room for the whole file: the whole file
            SCOPED_TRACE(name.substr(0, 12) + ", room for the whole file");
            fs::remove(full.path() / "filler");
            full.fill((size + 4095) / 4096 * 4096);
            error.clear();
            EXPECT_TRUE(w.write(target, &error)) << error;
            if (w.pdf) {
                EXPECT_EQ(morv::testing::PdfPages(target), kPages);
            } else {
                EXPECT_TRUE(ReadAll(target) == wholeBytes);
            }
            fs::remove(target);
        }
    }
    mount.reset();
    fs::remove_all(own);
}

}  // namespace
}  // namespace morv::platform

// private_cups.h - a print server of the test's own: a CUPS scheduler started for the test,
// with its configuration, spool and logs in a folder of its own and a listening socket there,
// and print queues that write what they print into PDF files of that folder. The program finds
// it through CUPS_SERVER; the machine's own print server is neither used nor touched.
//
// The queues have the driver of an office printer: the Generic PDF Printer of cups-filters, with
// hardware margins of 6.35 mm at the sides and 12.7 mm at top and bottom and no A3.
//
// What a printed job holds is read back with poppler's pdfinfo and pdftotext: the pages, each
// page's sheet, and every word with its box on the sheet.
#pragma once

#include <cups/cups.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace morv::platform::testing {

class PrivateCups {
public:
    static constexpr const char* kPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

    // Starts the scheduler; why it could not be started is in whyNot() (the test then skips).
    PrivateCups() { start(); }

    ~PrivateCups() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (!socket_.empty()) {
            unsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
        }
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return whyNot_.empty(); }
    const std::string& whyNot() const { return whyNot_; }

    // The PDF file that the queue `name` writes what it prints into.
    std::filesystem::path output(const std::string& name) const { return dir_ / "out" / (name + ".pdf"); }

    // Makes a queue of the office driver, the server's default when `standard`; one that
    // rejects jobs when not `accepting`.
    bool addQueue(const std::string& name, bool accepting = true, bool standard = false) const {
        bool ok = run("/usr/sbin/lpadmin -p " + name + " -E -v file:" + output(name).string() + " -P " + kPpd);
        if (ok && standard) ok = run("/usr/sbin/lpadmin -d " + name);
        if (ok && !accepting) ok = run("/usr/sbin/cupsreject " + name);
        return ok;
    }
    bool rejectJobs(const std::string& name) const { return run("/usr/sbin/cupsreject " + name); }
    bool removeQueue(const std::string& name) const { return run("/usr/sbin/lpadmin -x " + name); }

    // Waits until the queue has printed every job it took (at most a few seconds); false when
    // it has not, or it printed nothing.
    bool printed(const std::string& name) const {
        for (int i = 0; i < 200; ++i) {
            cups_job_t* jobs = nullptr;
            const int active = cupsGetJobs(&jobs, name.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(active, jobs);
            if (active == 0 && std::filesystem::exists(output(name))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Every job the queue has taken, active or done.
    int jobsTaken(const std::string& name) const {
        cups_job_t* jobs = nullptr;
        const int all = cupsGetJobs(&jobs, name.c_str(), 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(all, jobs);
        return std::max(all, 0);
    }

    std::string log() const {
        std::ifstream in(dir_ / "log/error_log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    void start() {
        namespace fs = std::filesystem;
        if (geteuid() != 0) return fail("not root: a print server of the test's own runs as root");
        for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/sbin/cupsreject", "/usr/bin/pdfinfo",
                                 "/usr/bin/pdftotext", kPpd})
            if (!fs::exists(tool)) return fail(std::string(tool) + " is missing (scripts/install-deps installs it)");
        char name[] = "/tmp/morv-cups-XXXXXX";
        if (!mkdtemp(name)) return fail("no temporary folder");
        dir_ = name;
        // the scheduler's filters run as its user lp: they read the spool and write the temporary files
        chmod(name, 0755);
        for (const char* sub : {"conf", "spool", "spool/tmp", "log", "cache", "state", "out"}) fs::create_directory(dir_ / sub);
        chmod((dir_ / "spool").c_str(), 0755);
        chmod((dir_ / "spool/tmp").c_str(), 01777);
        chmod((dir_ / "out").c_str(), 01777);
        socket_ = (dir_ / "socket").string();
        std::ofstream(dir_ / "conf/cupsd.conf") << "Listen " << socket_ << "\nLogLevel warn\nWebInterface No\n"
                                                << "Browsing No\nDefaultAuthType None\n"
                                                << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
        const std::string d = dir_.string();
        std::ofstream(dir_ / "conf/cups-files.conf")
            << "ServerRoot " << d << "/conf\nRequestRoot " << d << "/spool\nTempDir " << d << "/spool/tmp\n"
            << "CacheDir " << d << "/cache\nStateDir " << d << "/state\nAccessLog " << d << "/log/access_log\n"
            << "ErrorLog " << d << "/log/error_log\nPageLog " << d << "/log/page_log\nPrintcap " << d
            << "/state/printcap\nFileDevice Yes\n";
        pid_ = fork();
        if (pid_ == 0) {
            const std::string conf = d + "/conf/cupsd.conf", files = d + "/conf/cups-files.conf";
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setenv("CUPS_SERVER", socket_.c_str(), 1);
        cupsSetServer(socket_.c_str());
        for (int i = 0; i < 100 && !fs::exists(socket_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(socket_)) return fail("the print server did not start: " + log());
    }


    void fail(std::string why) { whyNot_ = std::move(why); }
    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    std::filesystem::path dir_;
    std::string socket_;
    pid_t pid_ = -1;
    std::string whyNot_;
};

// A word of a PDF page and its box, in points from the sheet's top-left corner.
struct PdfWord {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// A page of a PDF: its sheet in points and its words.
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

inline std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The value of the attribute `name` in an element of pdftotext's XML ("595.000000").
inline double Attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(element.c_str() + at + name.size() + 2);
}

// The pages of a PDF file as pdftotext reads them.
inline std::vector<PdfPage> ReadPdf(const std::filesystem::path& file) {
    const std::string xml = Output("pdftotext -bbox '" + file.string() + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    std::istringstream lines(xml);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("<page ") != std::string::npos) {
            pages.push_back({Attribute(line, "width"), Attribute(line, "height"), {}});
        } else if (const std::size_t open = line.find("<word "); open != std::string::npos && !pages.empty()) {
            const std::size_t from = line.find('>', open) + 1, to = line.find("</word>", from);
            pages.back().words.push_back({line.substr(from, to - from), Attribute(line, "xMin"), Attribute(line, "yMin"),
                                          Attribute(line, "xMax"), Attribute(line, "yMax")});
        }
    }
    return pages;
}

// The job's name as the queue kept it in the document (pdfinfo's title).
inline std::string PdfTitle(const std::filesystem::path& file) {
    const std::string info = Output("pdfinfo '" + file.string() + "' 2>/dev/null");
    const std::size_t at = info.find("Title:");
    if (at == std::string::npos) return {};
    std::size_t from = info.find_first_not_of(' ', at + 6);
    return info.substr(from, info.find('\n', from) - from);
}

// Whether `printed` is the page `saved` (as PDF保存 writes it) on a printer's sheet: the sheet of
// the same size, in either orientation (a printer feeds its sheets one way and turns a landscape
// page onto them), with every word of the page at its own place on the page, whole, the page
// turned a quarter when the sheet is. Empty when it is; else what differs.
inline std::string SamePage(const PdfPage& saved, const PdfPage& printed) {
    constexpr double kPoints = 1.5;  // a word's place, within a rendering's rounding
    const double w = saved.width, h = saved.height;
    const bool same = std::abs(printed.width - w) < kPoints && std::abs(printed.height - h) < kPoints;
    const bool turned = std::abs(printed.width - h) < kPoints && std::abs(printed.height - w) < kPoints;
    std::ostringstream why;
    if (!same && !turned) {
        why << "the sheet is " << printed.width << " x " << printed.height << " pt, the page " << w << " x " << h;
        return why.str();
    }
    // a page turned onto its sheet stands with its top at the sheet's left or its right
    auto place = [&](const PdfWord& p, bool counter) -> std::pair<double, double> {
        if (!turned || same) return {p.cx(), p.cy()};
        return counter ? std::pair{w - p.cy(), p.cx()} : std::pair{p.cy(), h - p.cx()};
    };
    std::string best;
    std::size_t fewest = SIZE_MAX;
    for (const bool counter : {true, false}) {
        std::ostringstream missing;
        std::size_t count = 0;
        for (const PdfWord& s : saved.words) {
            bool found = false;
            for (const PdfWord& p : printed.words) {
                const auto [x, y] = place(p, counter);
                if (p.text == s.text && std::abs(x - s.cx()) < kPoints && std::abs(y - s.cy()) < kPoints) {
                    found = true;
                    break;
                }
            }
            if (!found && count++ < 5) missing << " \"" << s.text << "\" at " << s.cx() << ", " << s.cy() << ";";
        }
        if (count < fewest) {
            fewest = count;
            best = missing.str();
        }
    }
    if (saved.words.empty()) return "the page holds no word to compare";
    if (fewest == 0) return {};
    why << fewest << " of " << saved.words.size() << " words not in their place on the printed sheet:" << best;
    return why.str();
}

}  // namespace morv::platform::testing

// fake_engine - a stand-in for IO.Morv that the engine-run tests start in its place.
//
// Like the engine it takes no arguments and works in its current folder. It reads
// "FAKE.script" there, lines of "key value":
//   f20 yes|no|folder  copy "FAKE.f20" (prepared by the test, possibly cut short) to "F.20";
//                  folder: make a folder "F.20", which opens but cannot be read as a file
//   exit N         end with exit code N (default 0)
//   crash yes      end by a segmentation fault after writing the files
//   kill yes       end killed by SIGKILL after writing the files, as another program kills it
//   sleep_ms N     wait N milliseconds before ending, so that the caller polls a while
//   f6 no          leave no listing "F.6"
// It writes the listing "F.6" (unless told not to) and always the three work files "MORVENTA.tmp", "MORVENTA.tim",
// "MORVENTA.max", and records what it found in "FAKE.seen":
//   args N                 the number of arguments
//   stdin null|other       whether standard input is the null device
//   deck yes|no            whether "FORT.5" is present
//   wave <name> yes|no     the wave name of the deck's wave card (columns 61-80) and whether
//                          that file is present
// It writes its process id to "FAKE.pid" as it starts, so that a test can see whether it still runs.
// Without "FAKE.script" it ends with exit code 2.
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace {

bool Exists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

bool StdinIsNull() {
    struct stat in {}, null {};
    if (::fstat(0, &in) != 0 || ::stat("/dev/null", &null) != 0) return false;
    return S_ISCHR(in.st_mode) && in.st_rdev == null.st_rdev;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The wave name of the deck's third card, columns 61-80.
std::string DeckWaveName() {
    std::ifstream deck("FORT.5", std::ios::binary);
    std::string line;
    for (int i = 0; i < 3 && std::getline(deck, line); ++i) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.size() > 60 ? Trim(line.substr(60, 20)) : std::string();
}

void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char**) {
    Write("FAKE.pid", std::to_string(::getpid()));
    std::ifstream script("FAKE.script");
    if (!script) return 2;
    std::map<std::string, std::string> settings;
    std::string key, value;
    while (script >> key >> value) settings[key] = value;

    const std::string wave = DeckWaveName();
    std::ostringstream seen;
    seen << "args " << argc - 1 << "\n"
         << "stdin " << (StdinIsNull() ? "null" : "other") << "\n"
         << "deck " << (Exists("FORT.5") ? "yes" : "no") << "\n"
         << "wave " << wave << " " << (!wave.empty() && Exists(wave) ? "yes" : "no") << "\n";
    Write("FAKE.seen", seen.str());

    if (settings["f6"] != "no") Write("F.6", "fake listing\r\n");
    Write("MORVENTA.tmp", "scratch");
    Write("MORVENTA.tim", "binary");
    Write("MORVENTA.max", "maxima\r\n");
    if (settings["f20"] == "yes") {
        std::ifstream src("FAKE.f20", std::ios::binary);
        std::ofstream("F.20", std::ios::binary) << src.rdbuf();
    } else if (settings["f20"] == "folder") {
        ::mkdir("F.20", 0755);
    }
    if (settings.count("sleep_ms")) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(settings["sleep_ms"])));
    if (settings["crash"] == "yes") {
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (settings["kill"] == "yes") std::raise(SIGKILL);
    return settings.count("exit") ? std::stoi(settings["exit"]) : 0;
}

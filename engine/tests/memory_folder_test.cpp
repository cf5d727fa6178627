// Tests of a run held in memory (MemoryFolder): the reading of a deck writes the same files,
// byte for byte, as the same reading in a folder, and a missing wave file is told alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine_run.h"
#include "files.h"
#include "mainpgm.h"
#include "records/run_end.h"

namespace morv {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(MORV_SOURCE_DIR) / "examples";
const char* const kOutputs[] = {"F.6", "F.20", "MORVENTA.max", "MORVENTA.tim", "MORVENTA.tmp"};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Output streams that keep what is written (open_memstream), by file name.
class MemoryOutputs {
public:
    ~MemoryOutputs() {
        for (auto& [name, c] : files_) std::free(c.data);
    }
    std::FILE* open(const std::string& name) {
        Captured& c = files_[name];
        return open_memstream(&c.data, &c.size);
    }
    // The bytes of a file; valid once the unit that wrote it is closed.
    std::string bytes(const std::string& name) const {
        const Captured& c = files_.at(name);
        return std::string(c.data, c.size);
    }

private:
    struct Captured {
        char* data = nullptr;
        std::size_t size = 0;
    };
    std::map<std::string, Captured> files_;
};

MemoryFolder memoryFolder(const std::string& deck, MemoryOutputs& outputs) {
    MemoryFolder m;
    m.deck = deck;
    m.input = [](const std::string& name) -> std::optional<std::string> {
        if (name != "NIS090.AT2") return std::nullopt;
        return slurp(kExamples / "NIS090.AT2");
    };
    m.output = [&outputs](const std::string& name) { return outputs.open(name); };
    return m;
}

class MemoryFolderTest : public test::EngineRun {};

TEST_F(MemoryFolderTest, ReadsTheSampleCaseLikeAFolder) {
    copyIn(kExamples / "FORT.5", "FORT.5");
    copyIn(kExamples / "NIS090.AT2", "NIS090.AT2");
    {
        EngineFiles files(path(""));
        RunState run;
        readDeck(files, run);
        files.closeAll();
    }

    MemoryOutputs outputs;
    {
        EngineFiles files(memoryFolder(slurp(kExamples / "FORT.5"), outputs));
        RunState run;
        const AnalysisInput in = readDeck(files, run);
        EXPECT_EQ(in.layers.size(), 5u);
        files.closeAll();
    }
    for (const char* name : kOutputs) {
        EXPECT_FALSE(read(name).empty()) << name;
        EXPECT_EQ(outputs.bytes(name), read(name)) << name;
    }
}

TEST_F(MemoryFolderTest, MissingWaveFileIsToldAsInAFolder) {
    std::string deck = slurp(kExamples / "FORT.5");
    deck.replace(deck.find("NIS090.AT2"), 10, "NOWAVE.AT2");
    writeText("FORT.5", deck);
    auto messageOf = [](EngineFiles&& files) {
        RunState run;
        try {
            readDeck(files, run);
        } catch (const RunError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    MemoryOutputs outputs;
    const std::string inFolder = messageOf(EngineFiles(path("")));
    EXPECT_EQ(inFolder, "NOWAVE.AT2: cannot be opened for reading (No such file or directory)");
    EXPECT_EQ(messageOf(EngineFiles(memoryFolder(deck, outputs))), inFolder);
}

}  // namespace
}  // namespace morv

// files.cpp - opening and closing the files of a run.
#include "files.h"

#include "records/run_end.h"

namespace morv {

EngineFiles::EngineFiles(const std::filesystem::path& dir)
    : folder(dir),
      tmp(dir / "MORVENTA.tmp", "MORVENTA.tmp"),
      tim(dir / "MORVENTA.tim", "MORVENTA.tim"),
      max(dir / "MORVENTA.max", "MORVENTA.max"),
      listing(dir / "F.6", "F.6"),
      f20(dir / "F.20", "F.20"),
      deck(dir / "FORT.5", "FORT.5") {}

EngineFiles::EngineFiles(const MemoryFolder& memory)
    : tmp(memory.output("MORVENTA.tmp"), "MORVENTA.tmp"),
      tim(memory.output("MORVENTA.tim"), "MORVENTA.tim"),
      max(memory.output("MORVENTA.max"), "MORVENTA.max"),
      listing(memory.output("F.6"), "F.6"),
      f20(memory.output("F.20"), "F.20"),
      deck(rec::FormattedInput::fromText("FORT.5", memory.deck)),
      memoryInput_(memory.input) {}

rec::FormattedInput EngineFiles::openInput(const std::string& name) const {
    if (!memoryInput_) return rec::FormattedInput(folder / name, name);
    std::optional<std::string> text = memoryInput_(name);
    if (!text) throw RunError(name + ": cannot be opened for reading (No such file or directory)");
    return rec::FormattedInput::fromText(name, std::move(*text));
}

void EngineFiles::closeAll() {
    tmp.close();
    tim.close();
    max.close();
    listing.close();
    f20.close();
}

}  // namespace morv

// files.cpp - opening and closing the files of a run.
#include "files.h"

namespace morv {

EngineFiles::EngineFiles(const std::filesystem::path& dir)
    : folder(dir),
      tmp(dir / "MORVENTA.tmp", "MORVENTA.tmp"),
      tim(dir / "MORVENTA.tim", "MORVENTA.tim"),
      max(dir / "MORVENTA.max", "MORVENTA.max"),
      listing(dir / "F.6", "F.6"),
      f20(dir / "F.20", "F.20"),
      deck(dir / "FORT.5", "FORT.5") {}

void EngineFiles::closeAll() {
    tmp.close();
    tim.close();
    max.close();
    listing.close();
    f20.close();
}

}  // namespace morv

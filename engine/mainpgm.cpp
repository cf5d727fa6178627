// mainpgm.cpp - the main program of the engine (contract in mainpgm.h).
#include "mainpgm.h"

#include <new>
#include <ostream>

#include "analysis.h"
#include "cards.h"
#include "run_units.h"
#include "records/record_writer.h"
#include "records/run_end.h"
#include "wave.h"
#include "wkarea.h"

namespace morv {

namespace {

std::string undefinedText(int v) { return rec::fixedChars("(undefined: " + std::to_string(v) + ")", 24); }

}  // namespace

std::string analysisText(int ISTP) {
    switch (ISTP) {
    case 0: return rec::fixedChars("Total stress", 24);
    case 1: return rec::fixedChars("Effective stress", 24);
    default: return undefinedText(ISTP);
    }
}

std::string dampingText(int IDAMP) {
    switch (IDAMP) {
    case 1: return rec::fixedChars("No viscouse damping", 24);
    case 2: return rec::fixedChars("Rayleigh damping", 24);
    case 3: return rec::fixedChars("viscouse damping", 24);
    default: return undefinedText(IDAMP);
    }
}

std::string drainageText(int KUBC) {
    switch (KUBC) {
    case 0: return rec::fixedChars("No percolation", 24);
    case 1: return rec::fixedChars("Zero surface velocity", 24);
    case 2: return rec::fixedChars("Zero surface pressure", 24);
    default: return undefinedText(KUBC);
    }
}

std::string equilibriumText(int IRCAL) {
    switch (IRCAL) {
    case 0: return rec::fixedChars("Not perform", 24);
    case 1: return rec::fixedChars("Perform", 24);
    default: return undefinedText(IRCAL);
    }
}

void echoControlCards(rec::Printer& out, const Control& c) {
    out.print("(' ******** MORVENTA-2    Version 2.10  Febrary 2003',' ********',/,/,/,/,/,"
              "' Number of layer -----------------------',I10,/,"
              "' Number of layer under water table -----',I10,/,"
              "' Max. number of strain reversals -------',I10)",
              {c.NL, c.NLW, c.NREV});
    out.print("(' Types of analysis --------------------- ',A24,/,' Types of damping ---------------------- ',A24)",
              {analysisText(c.ISTP), dampingText(c.IDAMP)});
    if (c.IDAMP == 2) out.print("(31X,'(C) =',G13.5,' * (M) +',G13.5,' * (K)')", {c.ALPHA, c.BETA});
    if (c.ISTP == 1) out.print("(' Flag on water ------------------------- ',A24)", {drainageText(c.KUBC)});
    out.print("(' Dynamic equilibrium ------------------- ',A24)", {equilibriumText(c.IRCAL)});
    if (c.ISTP == 1)
        out.print("(/,' Renew of mass matrix ------------------',I10,' times',"
                  "' Renew of stress history ---------------',I10,' times')",
                  {c.IRNM, c.IRVMAX});
    if (c.NPRC >= 1) out.print("(' Print of current value ----------------',I10,' times')", {c.NPRC});
    if (c.NPRM >= 1) out.print("(' Print of maximum value ----------------',I10,' times')", {c.NPRM});
    if (c.IPHI == 1)
        out.printList({std::string(" == Internal friction angle at"), std::string(" low confining stress is not used ===")});
}

void writeTitleRecords(EngineFiles& files, const Control& ctl) {
    files.tim.writeChars(ctl.TITLE);
    files.max.print("(A60)", {ctl.TITLE});
    files.f20.print("(A60)", {ctl.TITLE});
}

AnalysisInput readDeck(EngineFiles& files, RunState& run) {
    Control& ctl = run.ctl;

    Card1 card1;
    card1.read(files.deck);
    Card2 card2;
    card2.read(files.deck);
    takeControlCards(card1, card2, ctl);
    echoControlCards(files.listing, ctl);
    applyControlDefaults(ctl);
    checkControlCards(ctl, files.listing);

    const WorkArea wa = WKAREA(ctl.NL, ctl.NLW, ctl.NREV);
    printWorkArea(files.listing, wa);
    run.sizeAll();  // NN, NFE and every array, zeroed

    writeTitleRecords(files, ctl);

    WAVEIN(files, ctl);

    // The layer cards and the base card, read before the layers are set up, so that a deck
    // that cannot be read writes no soil record.
    AnalysisInput in;
    for (int I = 1; I <= ctl.NL; ++I) {
        LayerCardValues v;
        v.read(files.deck);
        if (readsLayerCard3(ctl, I)) v.card3.emplace().read(files.deck);
        in.layers.push_back(v);
    }
    if (ctl.INDELA == 1) in.base.read(files.deck);
    return in;
}

void MAINPGM(const std::filesystem::path& folder) {
    EngineFiles files(folder);
    RunState run;
    const AnalysisInput in = readDeck(files, run);

    // The result files as the analysis writes them, and the calculation wave from its start.
    rec::SegmentedReader scratch(files.folder / "MORVENTA.tmp", "MORVENTA.tmp");
    ScratchWaveSource wave(scratch);
    RunUnits units(files, wave);
    try {
        ANALYSIS(run, in, units.units);
    } catch (const RunError& e) {
        // A refused layer or a fault of the analysis is also told on the listing.
        files.listing.print("(/,' *** ',A)", {std::string(e.what())});
        throw;
    }

    files.closeAll();
}

int endOfRun(const std::function<void()>& run, std::ostream& out, std::ostream& err) {
    try {
        run();
        return 0;
    } catch (const RunStop& s) {
        // A stopped run lacks its final tables: the exit code tells it from a finished one, and
        // standard error says why it stopped.
        out << s.what() << std::endl;
        err << "IO.Morv: " << s.reason() << std::endl;
        return 1;
    } catch (const RunError& e) {
        err << "IO.Morv: " << e.what() << std::endl;
        return 1;
    } catch (const std::bad_alloc&) {
        err << "IO.Morv: not enough memory for this case" << std::endl;
        return 1;
    } catch (const std::exception& e) {
        err << "IO.Morv: " << e.what() << std::endl;
        return 1;
    } catch (...) {
        err << "IO.Morv: the run ended on an unexpected error" << std::endl;
        return 1;
    }
}

int runEngine(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    return endOfRun([&] { MAINPGM(folder); }, out, err);
}

}  // namespace morv

// The fields of the title and basic-data dialogs: what the boxes show and what they store.
#include "app/run_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "text/number_text.h"

namespace morv::app {
namespace {

TEST(TitleFields, ChecksAreInvertedAndWholeNumbersRoundHalvesToEven) {
    CaseData c = CaseData::startValues();
    c.IRCAL = 1;
    c.IPHI = 0;
    TitleFields f = TitleFieldsOf(c);
    EXPECT_FALSE(f.IRCALChecked);  // IRCAL 1 = no dynamic equilibrium
    EXPECT_TRUE(f.IPHIChecked);
    ASSERT_FALSE(StoreTitleFields(f, c));
    EXPECT_EQ(c.IRCAL, 1);  // closing without changes stores the same

    struct Case {
        const char* text;
        int stored;
    };
    for (const Case& k : {Case{"2.5", 2}, Case{"3.5", 4}, Case{" 1 2", 12}, Case{"abc", 0}, Case{"", 0},
                          Case{"-7.5", -8}, Case{"1E1", 10}, Case{"2D1", 20}}) {
        f.IRNM = k.text;
        ASSERT_FALSE(StoreTitleFields(f, c)) << k.text;
        EXPECT_EQ(c.IRNM, k.stored) << k.text;
    }
    // A title longer than a card is stored whole, blanks and all.
    f.TITLE = "  " + std::string(70, 'X') + " ";
    ASSERT_FALSE(StoreTitleFields(f, c));
    EXPECT_EQ(c.TITLE, f.TITLE);
}

// A whole number beyond 16 bits, or with more digits than its deck field has columns, is
// refused with the box named and the field's range; nothing is stored. The ends of each range
// are stored.
TEST(TitleFields, AWholeNumberItsDeckFieldCannotCarryIsRefusedAndNothingIsStored) {
    struct Case {
        const char* IRNM;
        const char* IRVMAX;
        const char* NREV;
        const char* box;  // nullptr: stored
        int lowest, highest;
    };
    for (const Case& k : {Case{"1000", "1", "40", "txtIRNM", -99, 999}, Case{"-99.6", "1", "40", "txtIRNM", -99, 999},
                          Case{"1", "40000", "40", "txtIRVMAX", -9999, 32767},
                          Case{"1", "-10000", "40", "txtIRVMAX", -9999, 32767},
                          Case{"1", "1", "-9999.5", "txtNREV", -9999, 32767},
                          Case{"1", "1", "1e39", "txtNREV", -9999, 32767},
                          Case{"999", "32767", "-9999", nullptr, 0, 0}, Case{"-99", "-9999", "32767", nullptr, 0, 0}}) {
        SCOPED_TRACE(std::string(k.IRNM) + " / " + k.IRVMAX + " / " + k.NREV);
        CaseData c = CaseData::startValues();
        TitleFields f = TitleFieldsOf(c);
        f.TITLE = "changed";
        f.IRNM = k.IRNM;
        f.IRVMAX = k.IRVMAX;
        InitFields g = InitFieldsOf(c);
        g.NREV = k.NREV;
        auto error = StoreTitleFields(f, c);
        if (!error) error = StoreInitFields(g, c);
        if (!k.box) {
            ASSERT_FALSE(error) << error->message;
            EXPECT_EQ(text::leadingNumber(k.IRNM), c.IRNM);
            EXPECT_EQ(text::leadingNumber(k.IRVMAX), c.IRVMAX);
            EXPECT_EQ(text::leadingNumber(k.NREV), c.NREV);
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->box, k.box);
        EXPECT_EQ(error->message, WholeNumberRangeMessage(k.lowest, k.highest));
        if (error->box != "txtNREV") {
            EXPECT_EQ(c.TITLE, CaseData::startValues().TITLE);
        }
        EXPECT_EQ(c.NREV, 40);
    }
}

TEST(InitFields, RayleighCoefficientsAreStoredOnlyUnderRayleighDamping) {
    CaseData c = CaseData::startValues();
    c.ALPHA = 0.5f;
    c.BETA = 0.002f;
    InitFields f = InitFieldsOf(c);
    EXPECT_EQ(f.IDAMP, 2);
    EXPECT_EQ(f.BETA, "0.002");  // a box shows the number without a leading blank
    f.IDAMP = 1;  // "粘性減衰なし"
    f.ALPHA = "9";
    f.BETA = "9";
    f.ACG = "9,81";  // the decimal point is "." whatever the locale: this reads 9
    ASSERT_FALSE(StoreInitFields(f, c));
    EXPECT_EQ(c.IDAMP, 1);
    EXPECT_EQ(c.ALPHA, 0.5f);
    EXPECT_EQ(c.BETA, 0.002f);
    EXPECT_EQ(c.ACG, 9.0f);
    f.IDAMP = 2;
    f.ALPHA = "0.25";
    ASSERT_FALSE(StoreInitFields(f, c));
    EXPECT_EQ(c.ALPHA, 0.25f);
    EXPECT_EQ(c.BETA, 9.0f);
}

// Under Rayleigh damping a coefficient box must hold a number as a whole: letters, nothing, or
// a number followed by more are refused with the box named, and nothing is stored; blanks
// around a number and an exponent are fine.
TEST(InitFields, ARayleighCoefficientThatIsNoNumberIsRefusedNotStoredAsZero) {
    struct Case {
        const char* alpha;
        const char* beta;
        const char* box;  // nullptr: stored
        const char* message;
        float ALPHA = 0, BETA = 0;
    };
    for (const Case& k : {Case{"abc", "0.002", "txtALPHA", kAlphaNotANumberMessage},
                          Case{"", "0.002", "txtALPHA", kAlphaNotANumberMessage},
                          Case{"0.5", "", "txtBETA", kBetaNotANumberMessage},
                          Case{"0.5", "2x", "txtBETA", kBetaNotANumberMessage},
                          Case{"0.5", "1E40", "txtBETA", kRealRangeMessage},
                          Case{" 0.25 ", "2D-3", nullptr, nullptr, 0.25f, 0.002f},
                          Case{"-1", "+.5", nullptr, nullptr, -1.0f, 0.5f}}) {
        SCOPED_TRACE(std::string(k.alpha) + " / " + k.beta);
        CaseData c = CaseData::startValues();
        c.ALPHA = 7.0f;
        c.BETA = 8.0f;
        c.NREV = 40;
        InitFields f = InitFieldsOf(c);
        f.IDAMP = 2;
        f.ALPHA = k.alpha;
        f.BETA = k.beta;
        f.NREV = "12";
        const auto error = StoreInitFields(f, c);
        if (k.box) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->box, k.box);
            EXPECT_EQ(error->message, k.message);
            EXPECT_EQ(c.ALPHA, 7.0f);
            EXPECT_EQ(c.BETA, 8.0f);
            EXPECT_EQ(c.NREV, 40);
        } else {
            ASSERT_FALSE(error);
            EXPECT_EQ(c.ALPHA, k.ALPHA);
            EXPECT_EQ(c.BETA, k.BETA);
        }
    }
}

TEST(InitFields, StoredValuesOutsideTheOptionsOpenWithoutAChoiceAndStoreByTheMapping) {
    CaseData c = CaseData::startValues();
    c.ISTP = 5;
    c.KUBC = -1;
    c.IDAMP = 3;
    InitFields f = InitFieldsOf(c);
    EXPECT_EQ(f.ISTP, -1);
    EXPECT_EQ(f.KUBC, -1);
    EXPECT_EQ(f.IDAMP, 3);
    ASSERT_FALSE(StoreInitFields(f, c));
    EXPECT_EQ(c.ISTP, 1);
    EXPECT_EQ(c.KUBC, 2);
    EXPECT_EQ(c.IDAMP, 3);
    f.IDAMP = -1;
    c.IDAMP = 7;
    ASSERT_FALSE(StoreInitFields(f, c));
    EXPECT_EQ(c.IDAMP, 7);  // no damping option chosen: the value stays
    // A real beyond single precision is refused with the box named.
    f.MS = "1E40";
    const auto error = StoreInitFields(f, c);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->box, "txtMS");
}

// Typed input the case does not hold: not the fields as the case shows them, nor a value typed
// again in another form; a changed value, an option chosen, a box that cannot be stored.
TEST(UnstoredInput, FieldsThatStoringWouldChangeOrThatCannotBeStored) {
    const CaseData c = CaseData::startValues();
    const TitleFields title = TitleFieldsOf(c);
    const InitFields init = InitFieldsOf(c);
    const struct {
        const char* what;
        std::function<void(TitleFields&, InitFields&)> type;
        bool title, init;
    } cases[] = {
        {"as shown", [](TitleFields&, InitFields&) {}, false, false},
        {"the same numbers in other forms",
         [](TitleFields& t, InitFields& i) {
             t.IRNM = "0" + t.IRNM;
             i.ACG += "0";
         },
         false, false},
        {"a title typed, a surcharge typed", [](TitleFields& t, InitFields& i) { t.TITLE += " 2"; i.MS = "1.5"; }, true, true},
        {"a check box, an option", [](TitleFields& t, InitFields& i) { t.IRCALChecked = !t.IRCALChecked; i.ISTP = 1 - i.ISTP; },
         true, true},
        {"boxes that cannot be stored", [](TitleFields& t, InitFields& i) { t.IRVMAX = "99999"; i.MS = "1E40"; }, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TitleFields t = title;
        InitFields i = init;
        k.type(t, i);
        EXPECT_EQ(HoldsUnstoredInput(t, c), k.title);
        EXPECT_EQ(HoldsUnstoredInput(i, c), k.init);
    }
}

}  // namespace
}  // namespace morv::app

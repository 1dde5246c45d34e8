/*
 * Drives a metal factor controller through its settings, its day prices, its edit dialog, its
 * exclusion rules and the surcharge of one article. The fixture writes an INI file, builds a
 * settings store over it and a controller over the store; building both anew shows whether a price
 * was really stored or merely held in memory. Day prices reach the controller from the settings,
 * from an XML document or from the rows of the dialog, and tests repeat these paths under German
 * and English formats. The tests of the exclusion rules need no settings and use a controller
 * built on a null store.
 */
#include "articles/LMRMetalFactorController.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QObject>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "TestSupport.h"
#include "articles/PartNoPMDDataLMR.h"
#include "foundation/settings/SettingsController.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// The process-wide number and date formats of a locale for one scope.
class ScopedLocale {
 public:
  explicit ScopedLocale(const QLocale& pLocale) { InitFormatSettings(pLocale); }
  // Goes back to German, the fixture's default, and not to whatever was set before. An instance
  // nested in another would therefore leave German formats to the outer scope.
  ~ScopedLocale() { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
};

const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TDateTime Date(int pYear, int pMonth, int pDay) { return DateToDateTime(QDate(pYear, pMonth, pDay)); }

// A controller over a settings store whose all-users level is an INI file;
// the user's formats are German unless a test says otherwise.
class LMRMetalFactorTest : public ::testing::Test {
 protected:
  // The formats belong to the process, so they are set anew before each test of the fixture;
  // otherwise a test would inherit what an earlier one left behind.
  void SetUp() override {
    InitFormatSettings(kGerman);
    ASSERT_TRUE(vDir.isValid());
    vAllUsers = vDir.path() + "/AllUsersData.ini";
  }
  // A new store and controller over the INI text.
  void Open(const QByteArray& pAllUsers) {
    // A failed ASSERT in a helper ends the helper and not the test that called it, so the test
    // would go on with the store it had before.
    ASSERT_TRUE(writeFile(vAllUsers, pAllUsers));
    Reopen();
  }
  // A new store and controller over the file as it stands.
  void Reopen() {
    // The controller was given a plain pointer to the store, so it has to go before the store is
    // replaced. What the new pair knows can come only from the file.
    vController.reset();
    vSettings = std::make_unique<TLMRSettingsController>();
    ASSERT_TRUE(vSettings->AddIniFile(vAllUsers, shcAllUsersData, false));
    vController = std::make_unique<TLMRMetalFactorController>(vSettings.get());
  }
  TMetalNotation Notation(TMetalType pType) const { return vController->GetNotationData(pType); }
  QString Stored(const char* pKey) { return vSettings->GetValueFrom(shcAllUsersData, pKey, "<none>"); }

  QTemporaryDir vDir;
  QString vAllUsers;
  std::unique_ptr<TLMRSettingsController> vSettings;
  // Declared after the store and so destroyed before it, which keeps the controller's pointer
  // valid to the end.
  std::unique_ptr<TLMRMetalFactorController> vController;
};

// Aluminium and copper as stored before the file came.
const QByteArray kStored =
    "[Metalnotations/AL]\r\nPrice=250.5\r\nManualSet=1\r\nTimestamp=20241201\r\n"
    "[Metalnotations/CU]\r\nPrice=700\r\nManualSet=1\r\nTimestamp=20241202\r\n";

// The two price type tags are there from construction, while the switches are off until Init has
// read the settings. With no key in the file, Init turns both of them on.
TEST_F(LMRMetalFactorTest, StartsWithKeysAndTakesTheSwitchesFromTheSettings) {
  Open("");
  EXPECT_EQ(vController->CustomerPriceTypeTag(), "CP");
  EXPECT_EQ(vController->MetalSurchargePriceTypeTag(), "MS");
  EXPECT_EQ(vController->SourcePriceType(), "");
  EXPECT_FALSE(vController->RoundValuesOnCent());
  // 100000 g are 100 kg, the quantity that the notation files below have to give for copper.
  EXPECT_EQ(Notation(rmtCU).PriceBaseInGrams, 100000);
  EXPECT_TRUE(vController->Init());
  EXPECT_TRUE(vController->MetalSurchargeEnabled());
  EXPECT_TRUE(vController->RoundValuesOnCent());

  // A key that is present with one of these texts switches off, even the empty one. That differs
  // from the missing key above, which leaves the switch on.
  for (const char* lValue : {"0", "true", "11", ""}) {
    Open("[Pricing]\r\nUseMetalSurcharge=" + QByteArray(lValue) +
         "\r\nMetalSurchargeRoundValuesOnCent=" + lValue + "\r\n");
    EXPECT_TRUE(vController->Init());
    EXPECT_FALSE(vController->MetalSurchargeEnabled()) << lValue;
    EXPECT_FALSE(vController->RoundValuesOnCent()) << lValue;
  }
}

// Written under one locale, read under the other: the same prices.
TEST_F(LMRMetalFactorTest, DayPricesAreStoredInOneFormForEveryUser) {
  // Both directions are needed: a price written with a decimal comma must not be misread where the
  // point is the decimal sign, nor the other way round.
  for (const auto& [lWriter, lReader] : {std::pair{kGerman, kEnglish}, std::pair{kEnglish, kGerman}}) {
    SCOPED_TRACE(lWriter.name().toStdString());
    Open("");
    {
      // Lives in an inner block so that the writer's formats are gone before the reader's are set
      // further down.
      const ScopedLocale lLocale(lWriter);
      ASSERT_TRUE(vController->LoadSavedDayPrices());
      // Stands in for the user. It fills in the row as text in the writer's format, and returning
      // true means that the rows are to be saved.
      vController->SetNotationsDialog([](const TMetalNotationsDialogRequest&, TMetalNotationEditRows& pRows) {
        pRows[2].vValue = FormatCurrNumber(Currency::FromDouble(1234.5), 2);  // copper
        pRows[2].vDate = DateToStr(Date(2025, 1, 14));
        return true;
      });
      ASSERT_TRUE(vController->EditMetalNotations(nullptr, false));
      vController->SetNotationsDialog(nullptr);
    }
    // The stored form is free of any locale: a decimal point, no trailing zero, and the date as
    // year, month and day without separators.
    EXPECT_EQ(Stored("Metalnotations/CU/Price"), "1234.5");
    EXPECT_EQ(Stored("Metalnotations/CU/ManualSet"), "1");
    EXPECT_EQ(Stored("Metalnotations/CU/Timestamp"), "20250114");
    // Lead is not among the rows of the dialog, yet saving writes its entry too. A notation
    // without a date is stored as 0.
    EXPECT_EQ(Stored("Metalnotations/PB/Timestamp"), "0");

    const ScopedLocale lLocale(lReader);
    Reopen();
    ASSERT_TRUE(vController->LoadSavedDayPrices());
    EXPECT_EQ(Notation(rmtCU).Price, Currency::FromDouble(1234.5));
    EXPECT_EQ(Notation(rmtCU).TimeStamp, Date(2025, 1, 14));
  }
}

// Each value of a section is judged by itself, and an unreadable one becomes 0 or false without
// failing the load. In the last case 30 February gives no date, but the price of 12 is still
// taken.
TEST_F(LMRMetalFactorTest, StoredDayPricesAsTheyMayStand) {
  struct Case {
    const char* vWhat;
    QByteArray vSection;
    double vPrice;
    bool vManualSet;
    TDateTime vTimeStamp;
  };
  // A single comma is taken as the decimal sign, so 734,5 gives 734.5. The text 1.234,5 has both
  // signs and gives 0 instead of a guessed amount, and "ja" does not count as a set flag.
  const Case kCases[] = {
      {"nothing stored", "", 0, false, 0},
      {"invariant", "Price=734.5\r\nManualSet=1\r\nTimestamp=20250114\r\n", 734.5, true, Date(2025, 1, 14)},
      {"a decimal comma of an older file", "Price=734,5\r\n", 734.5, false, 0},
      {"no amount", "Price=1.234,5\r\nManualSet=ja\r\nTimestamp=gestern\r\n", 0, false, 0},
      {"no such date", "Price=12\r\nManualSet=0\r\nTimestamp=20250230\r\n", 12, false, 0},
  };
  // The expected values are the same in both passes, because the user's formats must have no
  // influence on how stored text is read.
  for (const QLocale& lLocale : {kGerman, kEnglish}) {
    const ScopedLocale lScope(lLocale);
    for (const Case& k : kCases) {
      Open("[Metalnotations/ND]\r\n" + k.vSection);
      ASSERT_TRUE(vController->LoadSavedDayPrices()) << k.vWhat;
      const TMetalNotation lND = Notation(rmtND);
      EXPECT_EQ(lND.Price, Currency::FromDouble(k.vPrice)) << k.vWhat;
      EXPECT_EQ(lND.ManualSet, k.vManualSet) << k.vWhat;
      EXPECT_EQ(lND.TimeStamp, k.vTimeStamp) << k.vWhat;
    }
  }
}

TEST_F(LMRMetalFactorTest, WithoutAWritableLevelNothingIsStored) {
  // With no store at all, loading fails as well as saving.
  vController = std::make_unique<TLMRMetalFactorController>(nullptr);
  EXPECT_FALSE(vController->LoadSavedDayPrices());
  EXPECT_FALSE(vController->SaveDayPrices());
  // This store exists but has had no INI file added, so there is no level that could take the
  // prices. Saving has to report that instead of passing in silence.
  vSettings = std::make_unique<TLMRSettingsController>();
  vController = std::make_unique<TLMRMetalFactorController>(vSettings.get());
  // Has to exist before the save, since it is the save that writes the line looked for.
  TLogCapture lLog;
  EXPECT_FALSE(vController->SaveDayPrices());
  EXPECT_TRUE(lLog.Has("Metal notations not stored: AG"));
}

// UNIT holds the price with a decimal comma, a slash and the quantity in kilograms: 734,50/100 is
// 734.5 for 100 kg of copper, 612,30/1 is 612.3 for 1 kg of silver. The quantity has to agree with
// the price base of the metal.
const char* const kCopperAndSilver =
    "<tagesnotierung>"
    "<notierung METAL_CODE=\"CU\" VALID_AT=\"14.01.2025\" UNIT=\"734,50/100\"/>"
    "<notierung METAL_CODE=\"AG\" VALID_AT=\"13.01.2025\" UNIT=\"612,30/1\"/>"
    "</tagesnotierung>";

// The same files under a German and an English locale alike.
TEST_F(LMRMetalFactorTest, NotationFilesAreTakenWholeOrNotAtAll) {
  struct Case {
    const char* vWhat;
    const char* vDocument;
    bool vResult;
    double vCopper;  // the copper price afterwards
    TDateTime vCopperDate;
    double vSilver;
  };
  const TDateTime kStoredCopperDate = Date(2024, 12, 2);
  // An unknown metal code is passed over, and so is "cu", even with a quantity that would be
  // refused for "CU". A known metal with a bad entry refuses the document, as gold does here. A
  // date that cannot be read is no such fault: the price is taken and the date becomes 0. Where
  // copper stays at 700, the stored price was left alone.
  const Case kCases[] = {
      {"copper and silver", kCopperAndSilver, true, 734.5, Date(2025, 1, 14), 612.3},
      {"copper per kilogram: refused as a whole",
       "<tagesnotierung><notierung METAL_CODE=\"AG\" VALID_AT=\"13.01.2025\" UNIT=\"612,30/1\"/>"
       "<notierung METAL_CODE=\"CU\" VALID_AT=\"14.01.2025\" UNIT=\"734,50/1\"/></tagesnotierung>",
       false, 700, kStoredCopperDate, 0},
      {"an unknown metal is skipped",
       "<tagesnotierung><notierung METAL_CODE=\"XX\" UNIT=\"1/1\"/>"
       "<notierung METAL_CODE=\"CU\" VALID_AT=\"14.01.2025\" UNIT=\"734,50/100\"/></tagesnotierung>",
       true, 734.5, Date(2025, 1, 14), 0},
      {"a lower-case metal code is no metal",
       "<tagesnotierung><notierung METAL_CODE=\"cu\" UNIT=\"734,50/1\"/></tagesnotierung>", true, 700,
       kStoredCopperDate, 0},
      {"another root", "<notierungen><notierung METAL_CODE=\"CU\" UNIT=\"734,50/100\"/></notierungen>", false,
       700, kStoredCopperDate, 0},
      {"a foreign element",
       "<tagesnotierung><notierung METAL_CODE=\"CU\" UNIT=\"734,50/100\"/><preis/></tagesnotierung>", false,
       700, kStoredCopperDate, 0},
      {"comments and text between the elements",
       "<tagesnotierung><!-- heute --><notierung METAL_CODE=\"CU\" VALID_AT=\"14.01.2025\" "
       "UNIT=\"734,50/100\"/>\n</tagesnotierung>",
       true, 734.5, Date(2025, 1, 14), 0},
      {"gold has no file price",
       "<tagesnotierung><notierung METAL_CODE=\"AU\" UNIT=\"60,00/1\"/></tagesnotierung>", false, 700,
       kStoredCopperDate, 0},
      {"a decimal point is not the file's",
       "<tagesnotierung><notierung METAL_CODE=\"CU\" UNIT=\"734.50/100\"/></tagesnotierung>", false, 700,
       kStoredCopperDate, 0},
      {"no price quantity", "<tagesnotierung><notierung METAL_CODE=\"CU\" UNIT=\"734,50\"/></tagesnotierung>",
       false, 700, kStoredCopperDate, 0},
      {"a price quantity that is no whole number",
       "<tagesnotierung><notierung METAL_CODE=\"CU\" UNIT=\"734,50/100,0\"/></tagesnotierung>", false, 700,
       kStoredCopperDate, 0},
      {"no date",
       "<tagesnotierung><notierung METAL_CODE=\"CU\" VALID_AT=\"heute\" "
       "UNIT=\"734,50/100\"/></tagesnotierung>",
       true, 734.5, 0, 0},
      {"an empty file of day prices", "<tagesnotierung/>", true, 700, kStoredCopperDate, 0},
      {"no XML", "<tagesnotierung><notierung", false, 700, kStoredCopperDate, 0},
  };
  // The notation format is fixed, so the comma in UNIT and the order of day and month in VALID_AT
  // must be read alike under both locales.
  for (const QLocale& lLocale : {kGerman, kEnglish}) {
    const ScopedLocale lScope(lLocale);
    for (const Case& k : kCases) {
      SCOPED_TRACE(lLocale.name().toStdString() + ": " + k.vWhat);
      Open(kStored);
      ASSERT_TRUE(vController->LoadSavedDayPrices());
      EXPECT_EQ(vController->LoadNotationsFrom(QByteArray(k.vDocument)), k.vResult);
      // Held and stored alike.
      for (int lRead = 0; lRead < 2; ++lRead) {
        // The first pass looks at the controller that read the document, the second at a new one
        // that has only the settings. A price held but not stored would fail in the second.
        EXPECT_EQ(Notation(rmtCU).Price, Currency::FromDouble(k.vCopper));
        // A price taken from a document clears the flag for a price set by hand. With 734.5 taken,
        // both sides of the condition are false; a refused document, or one that leaves copper at
        // 700, keeps the stored flag of 1.
        EXPECT_EQ(Notation(rmtCU).ManualSet, !k.vResult || k.vCopper == 700);
        EXPECT_EQ(Notation(rmtCU).TimeStamp, k.vCopperDate);
        EXPECT_EQ(Notation(rmtAG).Price, Currency::FromDouble(k.vSilver));
        // Aluminium is in no file: it keeps its stored price and flag.
        EXPECT_EQ(Notation(rmtAL).Price, Currency::FromDouble(250.5));
        EXPECT_TRUE(Notation(rmtAL).ManualSet);
        EXPECT_EQ(Notation(rmtAL).TimeStamp, Date(2024, 12, 1));
        Reopen();
        ASSERT_TRUE(vController->LoadSavedDayPrices());
      }
    }
  }
  // What refused a file is in the log.
  TLogCapture lLog;
  Open(kStored);
  EXPECT_FALSE(vController->LoadNotationsFrom(QByteArray("<notierungen/>")));
  EXPECT_TRUE(lLog.Has("Metal notations refused: root element notierungen"));
}

TEST_F(LMRMetalFactorTest, EditRowsShowAndTakeTheUsersFormat) {
  // Lead is added with its flag off, to show that a metal with a stored price does not become a
  // row for that reason.
  Open(kStored + "[Metalnotations/PB]\r\nPrice=190\r\nManualSet=0\r\nTimestamp=20241203\r\n");
  ASSERT_TRUE(vController->LoadNotationsFrom(QByteArray(kCopperAndSilver)));
  const TMetalNotationEditRows lRows = vController->GetNotationEditRows();
  // The rows are a fixed set in a fixed order: silver, aluminium, copper, DY and ND. The last two
  // have nothing stored here and still get their rows, while lead gets none.
  ASSERT_EQ(lRows.size(), 5u);
  EXPECT_EQ(lRows[0].vMetalType, rmtAG);
  EXPECT_EQ(lRows[0].vValue, "612,30");
  EXPECT_EQ(lRows[0].vDate, "13.01.2025");
  EXPECT_EQ(lRows[1].vMetalType, rmtAL);
  // Aluminium was not in the document, so its row shows the stored price, now with two decimals.
  EXPECT_EQ(lRows[1].vValue, "250,50");
  EXPECT_EQ(lRows[2].vMetalType, rmtCU);
  EXPECT_EQ(lRows[3].vMetalType, rmtDY);
  EXPECT_EQ(lRows[3].vValue, "0,00");
  EXPECT_EQ(lRows[3].vDate, "") << "no date, no text";
  EXPECT_EQ(lRows[4].vMetalType, rmtND);

  TMetalNotationEditRows lEdited = lRows;
  // Typed text follows the user's format, so this is 1234.5, although the same text in the
  // settings would not be read as an amount.
  lEdited[0].vValue = "1.234,5";  // thousands separator and one decimal
  // Text that is no number does not stop the save; copper is stored with a price of zero.
  lEdited[2].vValue = "keine Zahl";
  lEdited[3].vDate = "";
  lEdited.push_back({rmtPB, "1,00", ""});  // not a row of the dialog, but it names a metal
  // This row names no metal. It must neither fail the save nor disturb the other rows.
  lEdited.push_back({rmtNone, "5", ""});
  ASSERT_TRUE(vController->SaveNotationEditRows(lEdited));
  // From here on the values come from the file, so the checks cover what was stored and not what
  // the old controller held.
  Reopen();
  ASSERT_TRUE(vController->LoadSavedDayPrices());
  EXPECT_EQ(Notation(rmtAG).Price, Currency::FromDouble(1234.5));
  // The date was shown as text and handed back unchanged, and it has to survive the way there and
  // back.
  EXPECT_EQ(Notation(rmtAG).TimeStamp, Date(2025, 1, 13));
  EXPECT_EQ(Notation(rmtCU).Price, Currency());
  // Every row the dialog shows is now set by hand.
  for (const TMetalType lType : {rmtAG, rmtAL, rmtCU, rmtDY, rmtND}) EXPECT_TRUE(Notation(lType).ManualSet);
  // Gold is not a row of the dialog, so saving the rows leaves its flag alone.
  EXPECT_EQ(Notation(rmtAU).ManualSet, false);
}

// The dialog as a function: what it is given, what its download does and
// what its answer stores.
TEST_F(LMRMetalFactorTest, EditMetalNotationsStoresOnlyWhatTheUserSaved) {
  QObject lParent;
  int lDownloads = 0;
  bool lDownloadWorks = false;
  struct Case {
    const char* vWhat;
    bool vDownloadWorks;
    bool vSave;
    bool vResult;
    double vCopper;
  };
  // The dialog types 800 and then asks for a download. If that fails, 800 stays and is stored on
  // saving; if it works, the row is filled with 734.5 again and the typed price is lost. The last
  // case keeps 734.5 despite the cancel, because taking the document over already stores it.
  const Case kCases[] = {
      {"cancelled", false, false, false, 700},
      {"saved", false, true, true, 800},
      {"downloaded, then saved", true, true, true, 734.5},
      {"downloaded, then cancelled: the download stays", true, false, false, 734.5},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vWhat);
    Open(kStored);
    // Answers one key with a text that differs from the default passed in, so the dialog can prove
    // that its request carries this very function.
    vController->SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
      return pKey == "IDBUTTON_Save" ? QStringLiteral("Sichern") : pDefault;
    });
    // Runs while EditMetalNotations is still waiting for the dialog, and calls back into the same
    // controller. The controller has to allow its prices to change at that point.
    vController->SetOnDownloadMetalNotations([&](QObject* pRequester) {
      ++lDownloads;
      EXPECT_EQ(pRequester, &lParent);
      return lDownloadWorks && vController->LoadNotationsFrom(QByteArray(kCopperAndSilver));
    });
    lDownloadWorks = k.vDownloadWorks;
    vController->SetNotationsDialog(
        [&](const TMetalNotationsDialogRequest& pRequest, TMetalNotationEditRows& pRows) {
          EXPECT_EQ(pRequest.vParentForm, &lParent);
          EXPECT_TRUE(pRequest.vDownloadOK);
          EXPECT_EQ(pRequest.vOnGetLString("IDBUTTON_Save", "", "Speichern"), "Sichern");
          // The test has not called LoadSavedDayPrices, yet the row shows the stored 700: the
          // controller has read the settings by the time the dialog opens.
          EXPECT_EQ(pRows[2].vValue, "700,00");
          // Typed before the download, so that the check after it can tell untouched rows from
          // rows filled anew.
          pRows[2].vValue = "800,00";
          // A failed download leaves the rows as they are; a good one fills them again.
          EXPECT_EQ(pRequest.vOnDownloadNotations(&lParent, pRows), k.vDownloadWorks);
          EXPECT_EQ(pRows[2].vValue, k.vDownloadWorks ? "734,50" : "800,00");
          return k.vSave;
        });
    EXPECT_EQ(vController->EditMetalNotations(&lParent, true), k.vResult);
    // Besides reading back what was stored, this drops the controller whose functions refer to the
    // current case.
    Reopen();
    ASSERT_TRUE(vController->LoadSavedDayPrices());
    EXPECT_EQ(Notation(rmtCU).Price, Currency::FromDouble(k.vCopper));
  }
  // One call for each of the four cases; the failed downloads count too.
  EXPECT_EQ(lDownloads, 4);

  // Without a dialog, or without stored prices, nothing is shown.
  vController->SetNotationsDialog(nullptr);
  EXPECT_FALSE(vController->EditMetalNotations(&lParent, true));
  bool lShown = false;
  vController->SetNotationsDialog([&](const TMetalNotationsDialogRequest&, TMetalNotationEditRows&) {
    lShown = true;
    return true;
  });
  TLMRMetalFactorController lWithoutSettings(nullptr);
  // Without settings the call fails before the dialog is opened, which lShown confirms.
  EXPECT_FALSE(lWithoutSettings.EditMetalNotations(&lParent, true));
  EXPECT_FALSE(lShown);
  // The function refers to a local variable of this test, while the controller belongs to the
  // fixture and lives longer.
  vController->SetNotationsDialog(nullptr);
}

// One rule of the exclusion list against one article: sales GCK, head-office
// and regional price group, list code, product group, number, base number.
TEST(LMRMetalCalculationExcludeItem, OneAgreeingFieldExcludes) {
  struct Case {
    const char* vWhat;
    TLMRMetalCalculationExcludeItem vRule;
    const char* vArticle[7];
    bool vHasSurcharge;
  };
  using I = TLMRMetalCalculationExcludeItem;
  // In a mask * stands for any rest and ? for one character, and case is ignored, unlike in list
  // codes. The mask is tried on the number and on the base number: 7QX2310-Z misses 7QX22*, but
  // its base number 7QX2210 agrees.
  const Case kCases[] = {
      {"list code", I::Create("", "", "", "X", "", ""), {"G1", "H1", "R1", "X", "F1", "7QX2 214", ""}, false},
      {"another list code",
       I::Create("", "", "", "X", "", ""),
       {"G1", "H1", "R1", "Y", "F1", "7QX2 214", ""},
       true},
      {"list codes compare exactly",
       I::Create("", "", "", "X", "", ""),
       {"", "", "", "x", "", "7QX2", ""},
       true},
      {"sales GCK alone is no rule",
       I::Create("G1", "", "", "", "", ""),
       {"G1", "", "", "", "", "7QX2", ""},
       true},
      {"sales GCK in a rule",
       I::Create("G1", "", "", "", "F9", ""),
       {"G1", "", "", "", "", "7QX2", ""},
       false},
      {"head-office price group",
       I::Create("", "H1", "", "", "", ""),
       {"", "H1", "", "", "", "7QX2", ""},
       false},
      {"regional price group",
       I::Create("", "", "R1", "", "", ""),
       {"", "", "R1", "", "", "7QX2", ""},
       false},
      {"product group", I::Create("", "", "", "", "9310", ""), {"", "", "", "", "9310", "7QX2", ""}, false},
      {"an empty field agrees with nothing",
       I::Create("", "", "R1", "", "", ""),
       {"", "", "", "", "", "7QX2", ""},
       true},
      {"number mask", I::Create("", "", "", "", "", "7QX22*"), {"", "", "", "", "", "7QX2210", ""}, false},
      {"number mask, any case",
       I::Create("", "", "", "", "", "7qx22*"),
       {"", "", "", "", "", "7QX2210", ""},
       false},
      {"number mask misses",
       I::Create("", "", "", "", "", "7QX22*"),
       {"", "", "", "", "", "7QX2310", ""},
       true},
      {"base number mask",
       I::Create("", "", "", "", "", "7QX22*"),
       {"", "", "", "", "", "7QX2310-Z", "7QX2210"},
       false},
      {"mask of one character",
       I::Create("", "", "", "", "", "7QX2?10"),
       {"", "", "", "", "", "7QX2510", ""},
       false},
      {"a rule of nothing", I::Create(nullptr), {"G1", "H1", "R1", "X", "F1", "7QX2", ""}, true},
      {"a field agrees, the mask misses",
       I::Create("", "", "", "X", "", "7QX22*"),
       {"", "", "", "X", "", "7QX2310", ""},
       false},
      {"the mask agrees, no field does",
       I::Create("", "", "", "X", "", "7QX22*"),
       {"", "", "", "Y", "", "7QX2210", ""},
       false},
      {"neither field nor mask",
       I::Create("", "", "", "X", "", "7QX22*"),
       {"", "", "", "Y", "", "7QX2310", "7QX2410"},
       true},
  };
  for (const Case& k : kCases) {
    TLMRMetalFactorController lController(nullptr);
    // Init is not called on this controller, so the switch has to be set by hand before a
    // surcharge is possible.
    lController.SetMetalSurchargeEnabled(true);
    lController.SetMetalCalcExcludeListCount(2);
    // The rule goes into the second place. The first stays unfilled and must neither exclude an
    // article nor end the search.
    lController.SetMetalCalcExcludeItem(1, k.vRule);
    const auto lArticle = [&k](int i) { return QString::fromLatin1(k.vArticle[i]); };
    // The call takes the number and base number first, and the product group before the list code,
    // so the indexes do not run in the order of the array.
    EXPECT_EQ(lController.PartNoHasMetalSurcharge(lArticle(5), lArticle(6), lArticle(0), lArticle(1),
                                                  lArticle(2), lArticle(4), lArticle(3)),
              k.vHasSurcharge)
        << k.vWhat;
    // With the switch off there is no surcharge, whatever the rule says.
    lController.SetMetalSurchargeEnabled(false);
    EXPECT_FALSE(lController.PartNoHasMetalSurcharge(lArticle(5), lArticle(6), lArticle(0), lArticle(1),
                                                     lArticle(2), lArticle(4), lArticle(3)))
        << k.vWhat;
  }
}

// The parsed mask goes with the rule: a copy keeps the mask it was copied
// with, and a new PartNoBase is the one tested.
TEST(LMRMetalCalculationExcludeItem, CopiesKeepTheirMask) {
  TLMRMetalCalculationExcludeItem lRule =
      TLMRMetalCalculationExcludeItem::Create("", "", "", "", "", "7QX22*");
  const TLMRMetalCalculationExcludeItem lCopy = lRule;
  // Changed after the copy was made: had the two shared one parsed mask, the copy would now match
  // 3QF4011. The lower-case mask also has to match upper-case numbers.
  lRule.SetPartNoBase(QStringLiteral("3qf40*"));
  TLMRMetalFactorController lController(nullptr);
  lController.SetMetalCalcExcludeListCount(1);
  lController.SetMetalCalcExcludeItem(0, lCopy);
  // Goes through the controller's list, so the mask has to survive being stored and being handed
  // out again.
  const TLMRMetalCalculationExcludeItem lStored = lController.GetMetalCalcExcludeItem(0);
  const struct {
    const TLMRMetalCalculationExcludeItem* vRule;
    const char* vPartNo;
    bool vMatches;
  } kCases[] = {
      {&lCopy, "7QX2210", true},    {&lCopy, "3QF4011", false}, {&lStored, "7QX2210", true},
      {&lStored, "3QF4011", false}, {&lRule, "3QF4011", true},  {&lRule, "7QX2210", false},
      {&lRule, "", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.vRule->MatchesPartNo(QString::fromLatin1(c.vPartNo)), c.vMatches)
        << c.vRule->PartNoBase.vValue.toStdString() << " " << c.vPartNo;
  // Clearing the text has to clear the parsed mask too; a mask left over would still match the
  // number below.
  lRule.SetPartNoBase(QString());
  EXPECT_FALSE(lRule.IsAssigned());
  EXPECT_FALSE(lRule.MatchesPartNo(QStringLiteral("3QF4011")));
}

TEST(LMRMetalCalculationExcludeItem, ListOutsideItsRange) {
  TLMRMetalFactorController lController(nullptr);
  EXPECT_EQ(lController.MetalCalcExcludeListCount(), 0);
  // Setting an item does not make the list grow. The count has to be set first, or the item is
  // dropped.
  lController.SetMetalCalcExcludeItem(0, TLMRMetalCalculationExcludeItem::Create("", "", "", "X", "", ""));
  EXPECT_EQ(lController.MetalCalcExcludeListCount(), 0);
  lController.SetMetalCalcExcludeListCount(3);
  lController.SetMetalCalcExcludeItem(2, TLMRMetalCalculationExcludeItem::Create("", "", "", "X", "", ""));
  // A negative count is ignored and leaves the three items as they were, with the one at index 2
  // still filled.
  lController.SetMetalCalcExcludeListCount(-1);
  EXPECT_EQ(lController.MetalCalcExcludeListCount(), 3);
  EXPECT_EQ(lController.MetalCalcExcludeList(2).ListCode.vValue, "X");
  EXPECT_FALSE(lController.MetalCalcExcludeList(0).IsAssigned());
  // Reading outside the list gives an item whose fields are empty but marked as assigned, so a
  // caller gets a harmless value instead of an error.
  EXPECT_TRUE(lController.MetalCalcExcludeList(5).ListCode.vAssigned);
  EXPECT_EQ(lController.MetalCalcExcludeList(-1).ListCode.vValue, "");
}

// The catalogue article: its numbers and sales codes choose, its metal data
// and price types take the surcharge.
TEST(LMRMetalFactorController, CatalogueArticle) {
  QTemporaryDir lDir;
  TLMRSettingsController lSettings;
  // UseMetalSurcharge is missing and therefore on. Rounding is switched off explicitly.
  ASSERT_TRUE(
      writeFile(lDir.path() + "/all.ini",
                "[Metalnotations/CU]\r\nPrice=700\r\n[Pricing]\r\nMetalSurchargeRoundValuesOnCent=0\r\n"));
  ASSERT_TRUE(lSettings.AddIniFile(lDir.path() + "/all.ini", shcAllUsersData, false));
  TLMRMetalFactorController lController(&lSettings);
  // Brings in the switches and the copper price; no separate call loads the day prices.
  ASSERT_TRUE(lController.Init());
  lController.SetSourcePriceType("LP2");
  lController.SetMetalCalcExcludeListCount(1);
  lController.SetMetalCalcExcludeItem(0, TLMRMetalCalculationExcludeItem::Create("", "", "", "", "9310", ""));
  for (const char* lProductGroup : {"4100", "9310"}) {
    SCOPED_TRACE(lProductGroup);
    tPartNoPMDRawDataLMR lArticle(QStringLiteral("7QX2 214-1KG40-0XB0"), pmdtPartNo);
    lArticle.PartNo = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"));
    // This is the article's field that the rule's product group is compared with, so 9310 is
    // excluded and 4100 is charged.
    lArticle.Sales().SalesFAGR = TAtomarString::Create(lProductGroup);
    lArticle.Sales().PriceTypes().CreatePriceData(
        "LP2", TAtomarString::Create("EUR"), TAtomarInteger::Create(1), TAtomarString::Create("ST"), {}, {},
        {}, false, TAtomarInteger::Create(1), TAtomarCurrency::Create(Currency::FromDouble(50)));
    TMetalData& lMetal = lArticle.Logistics().MetalData();
    lMetal.MetalFactor = TAtomarString::Create("1");
    tRawMatEntry* lCopper = lMetal.GetRawMatEntryFromKey("CU");
    lCopper->BaseNotation = TAtomarCurrency::Create(Currency::FromDouble(150));
    lCopper->Weight().LoadFromSource(TAtomarFloat::Create(0.1), TAtomarString::Create("KG"));
    const bool lCharged = QByteArray(lProductGroup) != "9310";
    EXPECT_EQ(lController.PartNoHasMetalSurcharge(lArticle), lCharged);
    // Succeeds for the excluded article too. Whether a surcharge was made shows in the price type
    // MS, which is then absent.
    ASSERT_TRUE(lController.CalculateMetalsurcharge(lArticle));
    const tPartNoPriceType* lMS = lArticle.Sales().PriceTypes().GetPartNoPriceType("MS");
    EXPECT_EQ(lMS != nullptr, lCharged);
    // The day price is 700 - 150 = 550 above the base for 100 kg, or 5.5 for 1 kg. At 0.1 kg and a
    // factor of 1 that makes 0.55.
    if (lMS) EXPECT_EQ(lMS->GetPriceForScaleNo(1).Price.vValue, Currency::FromDouble(0.55));
    // The weight was set for both articles, but after the calculation the excluded one no longer
    // has it.
    EXPECT_EQ(lCopper->Weight().Value().vAssigned, lCharged);
  }
}

}  // namespace

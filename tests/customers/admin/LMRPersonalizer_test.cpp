// Applying downloaded profiles (the download faked) to a customer database
// made from the template: numbers by region, addresses, contact, the
// maker's contact, conditions with hidden rebates enciphered, customer part
// numbers; a failing step keeps the customer's old conditions, and no
// hidden rebate is written, shown or logged in clear.
#include "customers/admin/LMRPersonalizer.h"

#include <QLocale>
#include <QMap>

#include "../../articles/CipherTestValues.h"
#include "CustomerTestSupport.h"
#include "articles/LMRConditionsController.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "foundation/values/ValueConversion.h"

namespace {

// A profile text: the root's attributes and its children.
QByteArray Profile(const QString& pRoot, const QString& pBody) {
  // The two-argument arg() fills both places in one pass, so a percent sign inside the attributes
  // is not taken for a placeholder. The XML header names no encoding, which means UTF-8, hence
  // toUtf8().
  return QStringLiteral("<?xml version=\"1.0\"?>\r\n<tq55profile %1>%2</tq55profile>")
      .arg(pRoot, pBody)
      .toUtf8();
}

const QString kBusiness = QStringLiteral(
    "<business COMPANY=\"Feldmark Antriebe GmbH\" STREET=\"Halle 3\" COMPANY2=\"Kesselweg 12\" "
    "ZIP_CODE=\"34567\" "
    "CITY=\"Brunnstadt\" COUNTRY_CODE=\"DE\"/>");
const QString kContact = QStringLiteral(
    "<contact FIRSTNAME=\"Janne\" SURNAME=\"Örtel\" PHONE=\"+49 5555 01234\" "
    "EMAIL=\"j.oertel@feldmark.invalid\"/>");

// Builds one condition item in which only the rump, the discounts and the project vary; the group
// fields are fixed, which is why the rows expected from it carry P17.
QString Rebate(const QString& pRumpf, const QStringList& pDiscounts, const QString& pProject = QString()) {
  QString lItem = QStringLiteral(
                      "<item PROJECT_ID=\"%1\" CUST_GRP=\"\" RUMPF=\"%2\" PGROUP=\"P17\" LKZ_FDB=\"L4\" "
                      "FAGR=\"F220\"")
                      .arg(pProject, pRumpf);
  // value(i) gives an empty string past the end of the list, so all six attributes are written:
  // {"8"} yields DISCOUNT1="8" and five empty ones.
  for (int i = 0; i < 6; ++i)
    lItem += QStringLiteral(" DISCOUNT%1=\"%2\"").arg(i + 1).arg(pDiscounts.value(i));
  return lItem + QStringLiteral("/>");
}

// SetUp wires the personalizer's services to the real controllers and tables of the test database
// and to small fakes for region, country key, part number and settings. Apply() then takes a
// profile text through check, read and apply, and the row helpers read the tables back. vLog
// captures for the whole life of a test, so a clear rebate logged in any step would be found.
class LMRPersonalizerTest : public tCustomerDatabase {
 protected:
  void SetUp() override {
    // The base class comes first because the services below take vController and vDB, which it
    // provides.
    tCustomerDatabase::SetUp();
    // The format settings and Qt's default locale are separate global states. Both are set to
    // German, as the expected summary texts such as "99,90" are, and both are put back in
    // TearDown.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Hidden rebates can be enciphered only with these values configured; one test takes them away
    // again to see the step fail.
    ciphertest::ConfigureTestValues();
    // This is the one partner a profile can be matched with: its OrgID is what the profile's ORGID
    // attribute is looked up by, and KC-17 is what ends up in the settings.
    TKorvaneContactPartner* lPartner = vPartners.AddContact(QStringLiteral("KC-17"));
    lPartner->OrgID = QStringLiteral("KVDE-WEST");
    lPartner->Contact = QStringLiteral("Bente Kral");
    vServices.CustomerData = vController->CustomerData();
    vServices.CustomerPartNos = vController->CustomerPartNoController();
    vServices.ContactPartners = &vPartners;
    vServices.CondDB = vDB;
    vServices.CondTable = QStringLiteral("Conditions");
    // The region is read at each call, so a test may change vRegion after SetUp.
    vServices.CurrentRegion = [this] { return vRegion; };
    vServices.CountryKey = [](const QString& pISO) { return QStringLiteral("K-") + pISO; };
    // The part-number controller's complete number: without blanks and dashes.
    vServices.CompletePartNo = [](const QString& pPartNo) {
      // remove() changes its string, so it works on a copy. 7QX2 214-1KG40-0XB0 becomes
      // 7QX22141KG400XB0, the form expected in the conditions.
      return QString(pPartNo).remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    };
    vServices.WriteUserSetting = [this](const QString& pKey, const QString& pValue) {
      vSettings[pKey] = pValue;
    };
  }
  // Locale, format settings and cipher values are global to the process, so without the reset they
  // would carry over into the tests that follow. The database goes last, in reverse order of
  // SetUp.
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    InitFormatSettings(QLocale::system());
    ciphertest::Configure(std::nullopt, std::nullopt);
    tCustomerDatabase::TearDown();
  }

  // Reads and applies the text; the summary lines land in vSummary.
  bool Apply(const QByteArray& pText) {
    TPersonalizationProfile lProfile;
    QByteArray lText = pText;
    QString lReason;
    // A text that fails the check or the reading marks the test as failed but does not stop it, so
    // the texts given here must be readable; unreadable ones go through the full run instead.
    EXPECT_TRUE(CheckPersonalizationProfile(lText, lReason)) << lReason.toStdString();
    EXPECT_TRUE(ReadPersonalizationProfile(lText, lProfile, lReason)) << lReason.toStdString();
    TLMRPersonalizer lPersonalizer(vServices);
    return lPersonalizer.ApplyProfile(lProfile, [this](const QString& pLine) { vSummary << pLine; });
  }
  // An old condition of the customer, to see whether it survives.
  void OldCondition(const QString& pCustomer) {
    // The group ALT marks this row among those from a profile. It survives or goes by its customer
    // number, which must therefore be the number as stored after the region has shaped it.
    ASSERT_TRUE(
        vDB->SQLExecute(QStringLiteral("INSERT INTO Conditions (CustomerNumber, PGR, ScaleNo, ScaleQty, "
                                       "Condition1) VALUES (?, 'ALT', 1, 1, 3)"),
                        {pCustomer}));
  }
  QStringList Rows(const QString& pSQL) { return Column(*vDB, pSQL); }
  // Conditions as "PGR|PartNo|Condition1|Condition2|hidden|scale|qty|netprice".
  QStringList Conditions() {
    // coalesce keeps one NULL from blanking the whole line. The customer number and the price
    // group follow as the last two fields; in the expected rows one of them is filled, showing
    // whom the condition applies to.
    return Rows(QStringLiteral(
        "SELECT coalesce(PGR,'') || '|' || coalesce(PartNo,'') || '|' || coalesce(Condition1,'') || '|' || "
        "coalesce(Condition2,'') || '|' || IsHidden || '|' || coalesce(ScaleNo,'') || '|' || "
        "coalesce(ScaleQty,'') "
        "|| '|' || coalesce(Netprice,'') || '|' || coalesce(CustomerNumber,'') || '|' || "
        "coalesce(CustomerPriceGroup,'') FROM Conditions ORDER BY rowid"));
  }
  // The hidden rebates as the pricing deciphers them.
  QStringList Hidden() {
    QStringList lValues;
    TCryptEngineLMR lCrypt;
    // If the query gives no dataset, the loop is skipped and the empty list fails the comparison
    // in the test.
    auto lDS =
        vDB->GetDataset(QStringLiteral("SELECT * FROM Conditions WHERE IsHidden <> 0 ORDER BY rowid"), dsSQL);
    for (; lDS && !lDS->Eof(); lDS->Next()) {
      TLMRConditionData lData(lDS.get());
      EXPECT_TRUE(lData.DecipherRebate(lCrypt));
      // Deciphering puts the rebate into Condition1 of the data object, while the column
      // Condition1 of a hidden row stays empty in the table.
      lValues << QString::number(lData.Condition1.vValue);
    }
    return lValues;
  }

  TKorvaneContactPartnerController vPartners{nullptr};
  TLMRPersonalizerServices vServices;
  QString vRegion = QStringLiteral("DE");
  QMap<QString, QString> vSettings;
  QStringList vSummary;
  TLogCapture vLog;
};

TEST(LMRPersonalizerNumbers, TheRegionShapesTheCustomerNumber) {
  struct Case {
    const char* vNumber;
    const char* vRegion;
    const char* vResult;
  };
  // For DE a ten-digit number shrinks to seven, but 0000123 is already seven long and keeps its
  // zeros. NL fills up to eight with zeros and leaves longer numbers alone, so an empty number
  // becomes eight zeros. AT passes the number through.
  const Case kCases[] = {
      {"0001234567", "DE", "1234567"},  {"0000123", "DE", "0000123"},       {"12345", "NL", "00012345"},
      {"123456789", "NL", "123456789"}, {"0001234567", "AT", "0001234567"}, {"", "NL", "00000000"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(TLMRPersonalizer::CustomerNumberForRegion(QLatin1String(c.vNumber), QLatin1String(c.vRegion)),
              QLatin1String(c.vResult))
        << c.vNumber << " " << c.vRegion;
}

TEST_F(LMRPersonalizerTest, TheFixtureProfileIsAppliedWhole) {
  OldCondition(QStringLiteral("1234567"));
  ASSERT_TRUE(Apply(testsupport::readFile(testsupport::testDataDir() + "/personalization/full.xml")))
      << vSummary.join('\n').toStdString();
  EXPECT_EQ(Rows("SELECT CustomerNumber || '|' || CustomerGroup FROM CustomerNumbers"),
            QStringList{"1234567|KG7"});
  // Company and one delivery address: the second, equal one is not stored twice.
  EXPECT_EQ(
      Rows("SELECT ID || '|' || AddressType || '|' || Company1 || '|' || PointOfDelivery || '|' || Street || "
           "'|' || CountryCode FROM CustomerAddresses ORDER BY ID"),
      (QStringList{"company|1|Feldmark Antriebe GmbH|Halle 3|Kesselweg 12|K-DE",
                   "Delivery1|2|Feldmark Antriebe GmbH|Tor 2|Lagerstraße 5|K-DE"}));
  EXPECT_EQ(Rows("SELECT ID || '|' || Name1 || '|' || Name2 || '|' || eMail FROM CustomerContacts"),
            QStringList{"Contact1|Janne|Örtel|j.oertel@feldmark.invalid"});
  // The settings are keyed by the number as shaped for the region, not by the one in the profile.
  EXPECT_EQ(vSettings.value("Customerlist/1234567/Contact"), "Contact1");
  EXPECT_EQ(vSettings.value("Customerlist/1234567/KorvaneContact"), "KC-17");
  EXPECT_EQ(vController->CustomerData()->CurrentCustomer().Number().Number(), "1234567");
  // The old condition is gone; net prices normalised, with two scales; the
  // hidden profile's 10 and 5 as a hidden 14.5 and a visible row; DISCOUNT3
  // hidden only (for the price group); empty discounts nothing.
  EXPECT_EQ(Conditions(), (QStringList{"|7QX22141KG400XB0|||0|1|1|120.5|1234567|",
                                       "|7QX22141KG400XB0|||0|2|10|99.9|1234567|", "P17||||1|1|1||1234567|",
                                       "P17||10.0|5.0|0|1|1||1234567|", "P18||||1|1|1|||KG7"}));
  // The two rebates compound instead of adding up: 10 and then 5 percent leave 0.9 * 0.95 = 0.855
  // of the price, which is a rebate of 14.5.
  EXPECT_EQ(Hidden(), (QStringList{"14.5", "22.5"}));
  // The customer part number keeps the written form with blank and dashes, unlike the conditions
  // above, which hold the complete number.
  EXPECT_EQ(Rows("SELECT CustPartNo || '|' || PartNo || '|' || CustText FROM CustomerPartNo"),
            QStringList{"FM-100-A|7QX2 214-1KG40-0XB0|Antrieb Halle 3"});
  EXPECT_TRUE(vSummary.contains("Staffel: 2; Menge: 10; Preis: 99,90 EUR"));
  EXPECT_TRUE(vSummary.contains("Rumpf: 7QX2; LKZ: L4; PGR: P17; FAGR: F220; Rabatt1: 10,00; Rabatt2: 5,00"));
  EXPECT_TRUE(vSummary.contains("Kundenerzeugnis: FM-100-A (7QX2 214-1KG40-0XB0: Antrieb Halle 3)"));
  EXPECT_EQ(vSummary.last(), "Die Personalisierung ist erfolgreich abgeschlossen worden.");
  // The hidden rebates in clear nowhere.
  for (const QString lClear : {"14,5", "14.5", "22,5", "22.5"}) {
    // Each value is searched with comma and with point, since the summary writes German numbers
    // while a log line may hold a plain conversion.
    EXPECT_TRUE(vSummary.filter(lClear).isEmpty()) << lClear.toStdString();
    EXPECT_TRUE(vLog.With(lClear).isEmpty()) << lClear.toStdString();
  }
}

TEST_F(LMRPersonalizerTest, StepsEndAtTheFirstFailureAndOldConditionsStay) {
  // With the default region DE this number is stored as 1234567, the number under which the old
  // condition is entered.
  const QString kNumber = QStringLiteral("COMPANYID=\"0001234567\" KDPG=\"KG7\"");
  struct Case {
    const char* vWhat;
    QByteArray vProfile;
    bool vResult;
    QStringList vConditions;  // after the old one went, when it went
    bool vOldConditionStays;
    int vContacts;
  };
  const QString lOld = QStringLiteral("ALT||3.0||0|1|1||1234567|");
  // Conditions are replaced as a whole: when the item 7Q*X fails, the good item before it is not
  // kept either, yet the contact written earlier stays. A profile without usable conditions still
  // succeeds and clears the old ones. With a project, the fourth and sixth discounts count: of 8,
  // 1, 12, 99 and 3 only 12 and 3 are stored.
  const Case kCases[] = {
      {"no business", Profile(kNumber, kContact), false, {}, true, 0},
      {"no contact", Profile(kNumber, kBusiness), false, {}, true, 0},
      {"six empty discounts",
       Profile(kNumber, kBusiness + kContact + "<condition>" + Rebate("7QX4", {}) + "</condition>"),
       true,
       {},
       false,
       1},
      {"no condition element", Profile(kNumber, kBusiness + kContact), true, {}, false, 1},
      {"a condition write fails",
       Profile(kNumber, kBusiness + kContact + "<condition>" + Rebate("7QX4", {"8"}) + Rebate("7Q*X", {"9"}) +
                            "</condition>"),
       false,
       {},
       true,
       1},
      {"visible rebate with a project",
       Profile(kNumber, kBusiness + kContact + "<condition>" +
                            Rebate("7QX4", {"8", "1", "", "12", "99", "3"}, "PR-9") + "</condition>"),
       true,
       {"P17||12.0|3.0|0|1|1||1234567|"},
       false,
       1},
  };
  for (const Case& c : kCases) {
    // Conditions and contacts start afresh in each round, as both are counted per case. The
    // customer number is left in place on purpose of the check below, which expects a single row
    // however often the profile is applied.
    ASSERT_TRUE(vDB->SQLExecute("DELETE FROM Conditions"));
    ASSERT_TRUE(vDB->SQLExecute("DELETE FROM CustomerContacts"));
    OldCondition(QStringLiteral("1234567"));
    vSummary.clear();
    EXPECT_EQ(Apply(c.vProfile), c.vResult) << c.vWhat;
    // The number is there even in the cases that fail, so it is stored before the business and
    // contact steps and is not taken back.
    EXPECT_EQ(Rows("SELECT CustomerNumber FROM CustomerNumbers"), QStringList{"1234567"}) << c.vWhat;
    QStringList lExpected = c.vConditions;
    // The old row was inserted first and the rows are read by rowid, so it belongs at the front.
    if (c.vOldConditionStays) lExpected.prepend(lOld);
    EXPECT_EQ(Conditions(), lExpected) << c.vWhat;
    EXPECT_EQ(Rows("SELECT count(*) FROM CustomerContacts"), QStringList{QString::number(c.vContacts)})
        << c.vWhat;
    EXPECT_EQ(vSummary.last(), c.vResult
                                   ? "Die Personalisierung ist erfolgreich abgeschlossen worden."
                                   : "Die Personalisierung konnte nicht erfolgreich abgeschlossen werden.")
        << c.vWhat;
  }
}

TEST_F(LMRPersonalizerTest, WithoutCipherAHiddenRebateIsNotStored) {
  // Undoes the configuration from SetUp, so the hidden rebate of this profile cannot be
  // enciphered. The step must then fail and not fall back to storing 14.5 in clear.
  ciphertest::Configure(std::nullopt, std::nullopt);
  OldCondition(QStringLiteral("1234567"));
  const QByteArray lProfile =
      Profile(QStringLiteral("COMPANYID=\"1234567\" Condition_Type=\"1\""),
              kBusiness + kContact + "<condition>" + Rebate("7QX2", {"10", "5"}) + "</condition>");
  EXPECT_FALSE(Apply(lProfile));
  EXPECT_TRUE(vSummary.contains("Fehler!"));
  // Nothing of the item, and the old condition stays.
  EXPECT_EQ(Conditions(), QStringList{"ALT||3.0||0|1|1||1234567|"});
  // Conditions() does not read Condition3, so a value left there would go unnoticed without this
  // count.
  EXPECT_EQ(Rows("SELECT count(*) FROM Conditions WHERE Condition3 IS NOT NULL"), QStringList{"0"});
  for (const QString lClear : {"14,5", "14.5"}) EXPECT_TRUE(vLog.With(lClear).isEmpty());
}

TEST_F(LMRPersonalizerTest, MakerContactAndEmptyNumber) {
  struct Case {
    const char* vWhat;
    QString vRoot;
    // The line doubles as the expected result: the run succeeds in the cases that have one. A
    // missing or unknown org id is only reported, whereas an empty number ends the run before
    // anything is said.
    const char* vSummaryLine;  // none: no line at all
    bool vSetting;
  };
  const Case kCases[] = {
      {"no org id", "COMPANYID=\"7654321\"",
       "Keine OrgID vorhanden, der Korvane-Kontakt kann nicht gesetzt werden.", false},
      {"unknown org id", "COMPANYID=\"7654321\" ORGID=\"ORG-0000\"", "nicht gefunden.", false},
      {"known org id", "COMPANYID=\"7654321\" ORGID=\"KVDE-WEST\"", "erfolgreich.", true},
      {"empty number", "COMPANYID=\"\" ORGID=\"KVDE-WEST\"", nullptr, false},
  };
  for (const Case& c : kCases) {
    vSummary.clear();
    // Three cases share the number 7654321, so a setting left from one round would falsify the
    // next.
    vSettings.clear();
    const bool lResult = Apply(Profile(c.vRoot, kBusiness + kContact));
    EXPECT_EQ(lResult, c.vSummaryLine != nullptr) << c.vWhat;
    if (c.vSummaryLine)
      EXPECT_TRUE(vSummary.contains(QString::fromUtf8(c.vSummaryLine))) << c.vWhat;
    else
      EXPECT_TRUE(vSummary.isEmpty()) << c.vWhat;
    EXPECT_EQ(vSettings.contains("Customerlist/7654321/KorvaneContact"), c.vSetting) << c.vWhat;
  }
}

TEST_F(LMRPersonalizerTest, TheRunAsksRegionAndLoginThenDownloadsAndApplies) {
  struct Case {
    const char* vWhat;
    const char* vBase;
    bool vRegionOK;
    bool vLoginOK;
    const char* vPassword;
    bool vProxyReady;
    QByteArray vDownload;  // empty: the download fails
    bool vResult;
    QStringList vCalls;
    const char* vLastSummary;  // none: no summary window
  };
  // The good profile carries a seven-digit number, which NL fills up to 07654321; that the chosen
  // country took effect can be read from the stored number.
  const QByteArray lGood = Profile(QStringLiteral("COMPANYID=\"7654321\""), kBusiness + kContact);
  // The second tag opens again where it should close, so the text is not well-formed. The surname
  // is a marker to search the log for.
  const QByteArray lBad = "<?xml version=\"1.0\"?><tq55profile SURNAME=\"Geheimnis\"><tq55profile>";
  // The call list shows where each run ends. Cancelling the region or login, or an empty password,
  // ends it before the summary window opens; later failures are reported in that window. Only the
  // worldwide base asks for a region.
  const Case kCases[] = {
      {"worldwide, region cancelled", "WW", false, true, "pw", true, lGood, false, {"region"}, nullptr},
      {"worldwide, login cancelled",
       "WW",
       true,
       false,
       "pw",
       true,
       lGood,
       false,
       {"region", "login"},
       nullptr},
      {"empty password", "DE", true, true, "", true, lGood, false, {"login"}, nullptr},
      {"proxy login refused",
       "DE",
       true,
       true,
       "pw",
       false,
       lGood,
       false,
       {"login", "summary", "proxy"},
       "Download fehlgeschlagen."},
      {"download fails",
       "DE",
       true,
       true,
       "pw",
       true,
       QByteArray(),
       false,
       {"login", "summary", "proxy", "download"},
       "Download fehlgeschlagen."},
      {"unreadable profile",
       "DE",
       true,
       true,
       "pw",
       true,
       lBad,
       false,
       {"login", "summary", "proxy", "download"},
       "Datenprüfung: XML-Daten einlesen fehlgeschlagen."},
      {"worldwide, applied",
       "WW",
       true,
       true,
       "pw",
       true,
       lGood,
       true,
       {"region", "login", "summary", "proxy", "download"},
       "Die Personalisierung ist erfolgreich abgeschlossen worden."},
  };
  for (const Case& c : kCases) {
    QStringList lCalls;
    vSummary.clear();
    vLog.Clear();
    ASSERT_TRUE(vDB->SQLExecute("DELETE FROM CustomerNumbers"));
    const QString lBase = QLatin1String(c.vBase);
    vRegion = lBase;
    // The lambdas below refer to the case and the call list of the current round, so each round
    // must set them all anew before it builds the personalizer.
    vServices.BaseRegion = [lBase] { return lBase; };
    vServices.SetCurrentRegion = [this](const QString& pRegion) { vRegion = pRegion; };
    vServices.SelectRegion = [&](QString& pCountry) {
      lCalls << "region";
      // The country is filled in even when the choice is cancelled, so the region check at the end
      // also proves that a cancelled choice is ignored.
      pCountry = QStringLiteral("NL");
      return c.vRegionOK;
    };
    vServices.AskLogin = [&](const QString& pTitle, const QString& pInfo, QString& pLogin,
                             QString& pPassword) {
      lCalls << "login";
      EXPECT_EQ(pTitle, "Personalisierung");
      EXPECT_EQ(pInfo, "Bitte geben Sie Ihr gültiges BAZAAR Login ein.");
      pLogin = QStringLiteral("feldmark-einkauf");
      pPassword = QLatin1String(c.vPassword);
      return c.vLoginOK;
    };
    vServices.ShowSummary = [&](const QString& pTitle,
                                const std::function<void(const TPersonalizationSummarySink&)>& pRun) {
      lCalls << "summary";
      EXPECT_EQ(pTitle, "Personalisierung");
      // The work runs at once inside the fake window, so its result is known when ShowSummary
      // returns.
      pRun([this](const QString& pLine) { vSummary << pLine; });
    };
    vServices.ProxyReady = [&] {
      lCalls << "proxy";
      return c.vProxyReady;
    };
    // Appending the key to the address lets the download fake check that the login and the profile
    // address are each asked for by their own key and not swapped.
    vServices.URL = [](const QString& pKey) { return QStringLiteral("https://shop.invalid/") + pKey; };
    vServices.Download = [&](const QString& pLogin, const QString& pPassword, const QString& pLoginURL,
                             const QString& pDLURL, QByteArray& pData) {
      lCalls << "download";
      EXPECT_EQ(pLogin, "feldmark-einkauf");
      EXPECT_EQ(pPassword, "pw");
      EXPECT_EQ(pLoginURL, "https://shop.invalid/SSO_LOGINURL");
      EXPECT_EQ(pDLURL, "https://shop.invalid/SSO_PERSONALIZERURL");
      pData = c.vDownload;
      return !c.vDownload.isEmpty();
    };
    TLMRPersonalizer lPersonalizer(vServices);
    EXPECT_EQ(lPersonalizer.DownloadPersonalizationWithDialog(), c.vResult) << c.vWhat;
    EXPECT_EQ(lCalls, c.vCalls) << c.vWhat;
    if (c.vLastSummary) {
      // first() and last() need a non-empty list, so an empty summary ends the test here.
      ASSERT_FALSE(vSummary.isEmpty()) << c.vWhat;
      EXPECT_EQ(vSummary.first(), "Starte Download...") << c.vWhat;
      EXPECT_EQ(vSummary.last(), QString::fromUtf8(c.vLastSummary)) << c.vWhat;
    } else {
      EXPECT_TRUE(vSummary.isEmpty()) << c.vWhat;
    }
    // The chosen country stays the region; the number follows it.
    EXPECT_EQ(vRegion, c.vRegionOK && lBase == "WW" ? "NL" : lBase) << c.vWhat;
    // Only the applied case stores a number; a run that ends early must leave the table empty.
    EXPECT_EQ(Rows("SELECT CustomerNumber FROM CustomerNumbers"),
              c.vResult ? QStringList{"07654321"} : QStringList{})
        << c.vWhat;
    // Neither the password nor the profile's content reaches the log.
    EXPECT_TRUE(vLog.With("Geheimnis").isEmpty()) << c.vWhat;
    EXPECT_TRUE(vLog.With("Örtel").isEmpty()) << c.vWhat;
  }
}

}  // namespace

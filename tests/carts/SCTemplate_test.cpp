// The cart document: file paths of the types, change counting with the
// automatic save, loads that count nothing, the Data.XML form, the
// recalculation runs, the total with the project rebate, values by name and
// the order mode.
#include "carts/SCTemplate.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "CartTestSupport.h"
#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"
#include "foundation/values/WindowsInfo.h"

using namespace carttest;

namespace {

// Exercises cart documents in memory. Most tests build a document, put lambdas into its hooks
// where the application would answer, change positions or header fields, and then read the change
// count, the state or a value by name. Content passes from one document to another as an XML tree,
// from SaveToXML to LoadFrom, or directly from document to document, without a cart file. Tables
// of cases feed the parameterized suites for paths, totals and order modes.
struct TPathCase {
  qint32 vType;
  const char* vPath;
  const char* vName;
  const char* vExpected;
};

class SCTemplatePaths : public ::testing::TestWithParam<TPathCase> {};

TEST_P(SCTemplatePaths, JoinsFolderNameAndTheTypesExtension) {
  const TPathCase& lCase = GetParam();
  EXPECT_EQ(TSCTemplate::MakeFilepath(lCase.vType, QString::fromLatin1(lCase.vPath),
                                      QString::fromLatin1(lCase.vName)),
            QString::fromLatin1(lCase.vExpected));
}

// A slash at the end of the folder is not doubled, and the dot in My.Cart is not taken for an
// extension. Type 0 still gets .error, whereas type 4 gets no extension at all.
INSTANTIATE_TEST_SUITE_P(Table, SCTemplatePaths,
                         ::testing::Values(TPathCase{2, "/carts", "A", "/carts/A.offer"},
                                           TPathCase{2, "/carts/", "A", "/carts/A.offer"},
                                           TPathCase{1, "/c", "My.Cart", "/c/My.Cart.order"},
                                           TPathCase{3, "/c", "T", "/c/T.template"},
                                           TPathCase{0, "/c", "E", "/c/E.error"},
                                           TPathCase{4, "/c", "X", "/c/X"}));

// An article position with a "CPMS" unit price.
std::unique_ptr<TSCPositionArticle> PricedArticle(qint32 pNumber, qint32 pQty, const char* pCPMS) {
  std::unique_ptr<TSCPositionArticle> lArticle = Article(pNumber, pQty);
  // The price goes in as text, so a case can also pass R, which is not a number.
  AddPriceType(lArticle->Prices(), "CPMS", 1, {{1, pCPMS}});
  return lArticle;
}

TEST(SCTemplate, TheTenthChangeSavesAndALoadCountsNone) {
  auto lOrder = MakeSCDocument<TSCOrder>();
  int lSaves = 0;
  int lDataChanges = 0;
  lOrder->OnDoAutosave = [&](TSCTemplate*) {
    ++lSaves;
    return true;
  };
  lOrder->OnDataChange = [&](TSCTemplate*) { ++lDataChanges; };
  EXPECT_FALSE(lOrder->Modified());
  // Nine appends count one change each and stay just below the automatic save.
  for (int i = 1; i <= 9; ++i) lOrder->Positions()->Append(Article(i * 10));
  EXPECT_EQ(lSaves, 0);
  EXPECT_EQ(lOrder->ModifiedCount(), 9);
  // Changes stamp the header with user and time. The stamping itself must not count, or the count
  // above would be higher than 9.
  EXPECT_EQ(lOrder->Header()->LastChangeBy.vValue, GetWindowsUserName());
  EXPECT_TRUE(lOrder->Header()->LastChangeAt.HasDate());
  // The state is the tenth change: the hook runs once, and its true sets the count back to 0.
  // OnDataChange still reports this change, which makes ten.
  lOrder->Header()->State->SetValue(osComplete);
  EXPECT_EQ(lSaves, 1);
  EXPECT_EQ(lOrder->ModifiedCount(), 0);
  EXPECT_EQ(lDataChanges, 10);

  std::unique_ptr<pugi::xml_document> lXML = lOrder->SaveToXML();
  ASSERT_TRUE(lXML);
  auto lLoaded = MakeSCDocument<TSCOrder>();
  // The loaded document shares the saving hook. Nine positions and a state would make ten changes
  // if a load counted them, and lSaves would rise to 2.
  lLoaded->OnDoAutosave = lOrder->OnDoAutosave;
  ASSERT_TRUE(lLoaded->LoadFrom(*lXML));
  EXPECT_FALSE(lLoaded->Modified());
  EXPECT_EQ(lSaves, 1);
  EXPECT_EQ(lLoaded->Positions()->GetPosCountSpecial(pctAll), 9);
  EXPECT_EQ(lLoaded->Header()->State->Value(), osComplete);
}

TEST(SCTemplate, AFailedAutomaticSaveKeepsTheChangesAndTriesAgain) {
  auto lCart = MakeSCDocument<TSCTemplate>();
  bool lSaveWorks = false;
  int lTries = 0;
  lCart->OnDoAutosave = [&](TSCTemplate*) {
    ++lTries;
    return lSaveWorks;
  };
  // The tenth change calls the hook, which returns false, so the count stays at 10 instead of
  // going back to 0.
  for (int i = 1; i <= 10; ++i) lCart->SetModified(true);
  EXPECT_EQ(lTries, 1);
  EXPECT_TRUE(lCart->Modified());
  lSaveWorks = true;
  // Changes 11 to 19 do not try again. The next attempt comes with the twentieth, so a failing
  // save is repeated every ten changes and not on each one.
  for (int i = 11; i < 20; ++i) lCart->SetModified(true);
  EXPECT_EQ(lTries, 1);
  lCart->SetModified(true);
  EXPECT_EQ(lTries, 2);
  EXPECT_FALSE(lCart->Modified());
  // Without a hook the count keeps growing; the load mode counts nothing.
  lCart->OnDoAutosave = nullptr;
  // The successful save left the count at 0, so 12 is exactly the number of these calls, and
  // passing ten without a hook resets nothing.
  for (int i = 1; i <= 12; ++i) lCart->SetModified(true);
  EXPECT_EQ(lCart->ModifiedCount(), 12);
  lCart->SetDataMode(cdmLoad);
  lCart->SetModified(true);
  // In load mode a reset is ignored as well, so the 12 changes from before survive.
  lCart->SetModified(false);
  EXPECT_EQ(lCart->ModifiedCount(), 12);
}

TEST(SCTemplate, WritesTheDocumentElementsInOrder) {
  auto lOffer = MakeSCDocument<TSCOffer>();
  lOffer->Name.SetValue(QStringLiteral("Angebot Nord"));
  lOffer->Positions()->Append(Article(10));
  std::unique_ptr<pugi::xml_document> lXML = lOffer->SaveToXML();
  ASSERT_TRUE(lXML);
  const pugi::xml_node lRoot = lXML->document_element();
  EXPECT_STREQ(lRoot.name(), "shoppingcart");
  EXPECT_STREQ(lRoot.attribute("version").value(), "1.00.00");
  std::vector<std::string> lChildren;
  // Each child becomes its element name, a colon and its name attribute. The header and the
  // position have no such attribute, so their text ends with the colon.
  for (pugi::xml_node lChild : lRoot.children())
    lChildren.push_back(std::string(lChild.name()) + ":" + lChild.attribute("name").value());
  // The one position element is the root group; the article lies inside it and does not appear at
  // this level.
  EXPECT_EQ(lChildren,
            (std::vector<std::string>{"entry:ordername", "entry:ordertype", "header:", "position:"}));
  // The type can be read from the tree alone, without loading a document.
  EXPECT_EQ(TSCTemplate::GetOrderTypeFromXML(*lXML), kSCTypeOffer);
}

TEST(SCTemplate, AnotherStoredTypeGivesThePositionsOnly) {
  auto lOffer = MakeSCDocument<TSCOffer>();
  lOffer->Name.SetValue(QStringLiteral("Angebot"));
  lOffer->Header()->CustomerNumber.SetValue(QStringLiteral("K-1"));
  lOffer->Positions()->Append(Article(10));
  std::unique_ptr<pugi::xml_document> lXML = lOffer->SaveToXML();
  auto lTemplate = MakeSCDocument<TSCTemplate>();
  // A differing type is no failure: LoadFrom returns true, but name and customer number stay empty
  // and only the article arrives.
  ASSERT_TRUE(lTemplate->LoadFrom(*lXML));
  EXPECT_EQ(lTemplate->Name.vValue, QString());
  EXPECT_EQ(lTemplate->Header()->CustomerNumber.vValue, QString());
  EXPECT_EQ(lTemplate->Positions()->GetPosCountSpecial(pctAll), 1);
}

TEST(SCTemplate, OrdersStoreIsoCountryCodes) {
  auto lOrder = MakeSCDocument<TSCOrder>();
  // Only 004 is translated; other input comes back unchanged, which is how XX reaches the stored
  // document as it is.
  lOrder->OnDataExchange = [](TSCDataExchangeCommand pCommand, const QString& pParam) -> QVariant {
    if (pCommand == cmdLKZtoISO && pParam == QLatin1String("004")) return QStringLiteral("DE");
    return pParam;
  };
  lOrder->OrderHeader()->CompanyAddress.CountryCode = QStringLiteral("004");
  lOrder->OrderHeader()->DeliveryAddress.CountryCode = QStringLiteral("XX");
  // The country code is translated while the XML is written, so the document in memory must not be
  // altered by saving.
  std::unique_ptr<pugi::xml_document> lXML = lOrder->SaveToXML();
  auto lRead = MakeSCDocument<TSCOrder>();
  ASSERT_TRUE(lRead->LoadFrom(*lXML));
  EXPECT_EQ(lRead->OrderHeader()->CompanyAddress.CountryCode, QStringLiteral("DE"));
  EXPECT_EQ(lRead->OrderHeader()->DeliveryAddress.CountryCode, QStringLiteral("XX"));
  // The open cart keeps its key.
  EXPECT_EQ(lOrder->OrderHeader()->CompanyAddress.CountryCode, QStringLiteral("004"));
}

TEST(SCTemplate, RecalculationAsksTheHookPerPositionAndCountsOneChange) {
  auto lCart = MakeSCDocument<TSCTemplate>();
  // An empty cart has nothing to ask for, so the run succeeds even though no hook was set here,
  // and it still counts as one change.
  EXPECT_TRUE(lCart->RecalcPositions());
  EXPECT_EQ(lCart->ModifiedCount(), 1);

  lCart->Positions()->Append(Article(10));
  lCart->Positions()->Append(Article(20));
  // Takes back the changes from the two appends, so that the count below belongs to the run alone.
  lCart->SetModified(false);
  std::vector<qint32> lAsked;
  lCart->OnRecalcData = [&](TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
    lAsked.push_back(pPosition->GetPosNumber());
    EXPECT_FALSE(pFlags.Contains(rfReloadPricingType));
    // Refusing position 10 makes the whole run return false, but position 20 is still asked, and
    // both together count as one change.
    return pPosition->GetPosNumber() != 10;
  };
  EXPECT_FALSE(lCart->RecalcPositions());
  EXPECT_EQ(lAsked, (std::vector<qint32>{10, 20}));
  EXPECT_EQ(lCart->ModifiedCount(), 1);
  // The list holds one position number per line, and the line break at the end adds no entry. In
  // the next call 30 names no position, which makes the run fail although 20 is accepted.
  EXPECT_TRUE(lCart->RecalcPositions(QStringLiteral("20\n"), kSCRecalcPrices));
  EXPECT_FALSE(lCart->RecalcPositions(QStringLiteral("20\n30"), kSCRecalcPrices));
  lCart->OnRecalcData = nullptr;
  // With a position to recalculate, a missing hook is a failure, unlike in the empty cart above.
  EXPECT_FALSE(lCart->RecalcPositions(QStringLiteral("20"), kSCRecalcPrices));
}

struct TTotalCase {
  const char* vUnitPrice;
  const char* vRebate;
  const char* vExpected;
};

class SCTemplateTotals : public ::testing::TestWithParam<TTotalCase> {
 protected:
  // The expected totals are written with a decimal comma, so the German format must be set before
  // the first case runs.
  static void SetUpTestSuite() { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
};

TEST_P(SCTemplateTotals, TakesTheProjectRebateOff) {
  auto lCart = MakeSCDocument<TSCTemplate>();
  lCart->Positions()->Append(PricedArticle(10, 10, GetParam().vUnitPrice));
  // The rebate is a percentage, parsed with a point as decimal separator whatever the display
  // format is.
  lCart->Header()->ProjectRebate = TAtomarCurrency::Create(QString::fromLatin1(GetParam().vRebate), ".");
  EXPECT_EQ(lCart->GetValueFromName(QStringLiteral("COMPLETEPRICE")),
            QString::fromLatin1(GetParam().vExpected));
}

INSTANTIATE_TEST_SUITE_P(Table, SCTemplateTotals,
                         ::testing::Values(TTotalCase{"20.00", "5", "190,00"},
                                           TTotalCase{"20.00", "0", "200,00"}, TTotalCase{"R", "5", ""},
                                           TTotalCase{"0.3333", "2.5", "3,25"},
                                           TTotalCase{"20.00", "100", "0,00"}));

TEST(SCTemplate, AnswersValuesByName) {
  auto lOffer = MakeSCDocument<TSCOffer>();
  lOffer->Name.SetValue(QStringLiteral("Angebot 7"));
  lOffer->Header()->CustomerNumber.SetValue(QStringLiteral("K-4711"));
  lOffer->Positions()->Append(Article(*PlainRecord("7QX9 001-0AA00"), 20, 3));
  // Names are matched without regard to case or a leading blank. A header field answers with or
  // without its prefix, and an unknown name gives an empty text.
  const std::pair<const char*, const char*> kCases[] = {
      {"POSITION.20.PARTNO", "7QX9 001-0AA00"},
      {" .position.20.orderqty", "3"},
      {"CARTTYPE", "2"},
      {"CARTNAME", "Angebot 7"},
      {"HEADER.CUSTOMERNUMBER", "K-4711"},
      {"CUSTOMERNUMBER", "K-4711"},
      {"USEDCURRENCY", "EUR"},
      {"NOTHING", ""},
  };
  for (const auto& [lName, lValue] : kCases)
    EXPECT_EQ(lOffer->GetValueFromName(QString::fromLatin1(lName)), QString::fromLatin1(lValue)) << lName;
  lOffer->SetValueToName(QStringLiteral("header.customernumber"), QStringLiteral("K-1"));
  // Writing is stricter than reading: without the HEADER prefix the call changes nothing, so K-1
  // from the line before remains.
  lOffer->SetValueToName(QStringLiteral("CUSTOMERNUMBER"), QStringLiteral("K-2"));
  EXPECT_EQ(lOffer->Header()->CustomerNumber.vValue, QStringLiteral("K-1"));
}

struct TModeCase {
  TSCCartStateType vState;
  int vMode;
};

class SCOrderModes : public ::testing::TestWithParam<TModeCase> {};

TEST_P(SCOrderModes, ReadsTheCoarseState) {
  auto lOrder = MakeSCDocument<TSCOrder>();
  // Only the header's state is set; the mode is derived from it, with the seven listed states
  // falling into four modes.
  lOrder->Header()->State->SetValue(GetParam().vState);
  EXPECT_EQ(lOrder->OrderMode().Value(), GetParam().vMode);
}

INSTANTIATE_TEST_SUITE_P(Table, SCOrderModes,
                         ::testing::Values(TModeCase{osNone, 1}, TModeCase{osNew, 1},
                                           TModeCase{osComplete, 1}, TModeCase{osApproved, 2},
                                           TModeCase{osShippingActive, 3}, TModeCase{osSent, 4},
                                           TModeCase{osDone, 4}));

TEST(SCOrderMode, MovesOnlyAlongTheWorkflow) {
  auto lOrder = MakeSCDocument<TSCOrder>();
  TSCOrderMode& lMode = lOrder->OrderMode();
  // An order without positions cannot move on to mode 2; one article is enough to allow it.
  EXPECT_FALSE(lMode.IsModeAllowed(2));
  lOrder->Positions()->Append(Article(10));
  EXPECT_TRUE(lMode.IsModeAllowed(2));
  lMode.SetValue(2);
  EXPECT_EQ(lOrder->Header()->State->Value(), osApproved);
  EXPECT_TRUE(lMode.IsModeAllowed(1));
  // From mode 2 the way back to 1 is open, but 4 cannot be reached by skipping 3.
  EXPECT_FALSE(lMode.IsModeAllowed(4));
  // SetValue does not ask IsModeAllowed: the refused 4 is taken here and sets osSent. Callers that
  // must keep to the workflow have to ask first.
  lMode.SetValue(4);
  EXPECT_EQ(lOrder->Header()->State->Value(), osSent);
  EXPECT_FALSE(lMode.IsModeAllowed(1));
  // A number that is no mode sets the state to osNone.
  lMode.SetValue(9);
  EXPECT_EQ(lOrder->Header()->State->Value(), osNone);
  // Clearing opens the order again.
  lOrder->Clear();
  EXPECT_EQ(lMode.Value(), 1);
}

TEST(SCTemplate, CopiesAnotherDocument) {
  auto lSource = MakeSCDocument<TSCOrder>();
  lSource->Name.SetValue(QStringLiteral("Quelle"));
  lSource->Positions()->Append(Article(10));
  lSource->Header()->State->SetValue(osApproved);
  auto lCopy = MakeSCDocument<TSCOrder>();
  ASSERT_TRUE(lCopy->LoadFrom(lSource.get()));
  EXPECT_EQ(lCopy->Name.vValue, QStringLiteral("Quelle"));
  EXPECT_EQ(lCopy->OrderMode().Value(), 2);
  EXPECT_EQ(lCopy->Positions()->GetPosCountSpecial(pctAll), 1);
  // Copying from a document counts as one change, whereas loading from XML counts none.
  EXPECT_EQ(lCopy->ModifiedCount(), 1);
  // Types 4 and 0 create no document, although MakeFilepath answers for both, so callers have to
  // expect a null pointer.
  EXPECT_EQ(CreateSCDocument(4), nullptr);
  EXPECT_EQ(CreateSCDocument(0), nullptr);
}

}  // namespace

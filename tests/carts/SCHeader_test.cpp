// Cart states and headers: the switches the state field may offer, the
// letters and texts of the states, clearing, copying between header kinds,
// the "header" element with older files' names, and values by name.
#include "carts/SCHeader.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <sstream>

#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"

namespace {

// These tests check the states of a cart and the headers that hold them: permitted switches,
// letters and texts, change reports, XML and access by name. The table tests run once per row and
// fetch it with GetParam. FilledHeader supplies headers with known values, which the later tests
// save, load, copy or query, so changing a value there changes what several tests expect. Tests
// that read or write numbers and dates as text first call InitFormatSettings with a German locale.
struct TSwitchCase {
  bool vOffer;
  TSCCartStateType vState;
  // For orders, zero positions narrows the choice: osNew with 0 offers just osNew, while with 1 it
  // also offers osComplete and osApproved.
  int vPositions;
  TSCCartStateTypeSet vAllowed;
};

class SCCartStateSwitches : public ::testing::TestWithParam<TSwitchCase> {};

TEST_P(SCCartStateSwitches, OffersTheStatesOfTheTable) {
  const TSwitchCase& lCase = GetParam();
  // Either object ends up behind a pointer to the base class, so the offer's own rules must be
  // reached through a call on TSCCartState.
  std::unique_ptr<TSCCartState> lState =
      lCase.vOffer ? std::make_unique<TSCCartOfferState>() : std::make_unique<TSCCartState>();
  lState->SetValue(lCase.vState);
  // Comparing the whole sets as bytes makes a surplus switch fail just as a missing one does.
  EXPECT_EQ(lState->GetAllowedStateSwitchesForCurrentState(lCase.vPositions).AsByte(),
            lCase.vAllowed.AsByte());
}

// In these rows the current state stays among the choices, except for osNone, which offers only
// osNew. osReset appears only after osDone.
INSTANTIATE_TEST_SUITE_P(Table, SCCartStateSwitches,
                         ::testing::Values(
                             // Orders and templates.
                             TSwitchCase{false, osNone, 1, {osNew}}, TSwitchCase{false, osNew, 0, {osNew}},
                             TSwitchCase{false, osNew, 1, {osNew, osComplete, osApproved}},
                             TSwitchCase{false, osComplete, 0, {osNew, osComplete}},
                             TSwitchCase{false, osComplete, 1, {osNew, osComplete, osApproved}},
                             TSwitchCase{false, osApproved, 0, {osNew, osComplete, osApproved}},
                             TSwitchCase{false, osApproved, 1, {osNew, osComplete, osApproved}},
                             TSwitchCase{false, osShippingActive, 1, {osShippingActive, osSent}},
                             TSwitchCase{false, osSent, 1, {osSent, osDone}},
                             TSwitchCase{false, osDone, 1, {osSent, osDone, osReset}},
                             // Offers ignore the positions; an approved offer may be sent.
                             TSwitchCase{true, osNone, 0, {osNew}},
                             TSwitchCase{true, osNew, 0, {osNew, osComplete, osApproved}},
                             TSwitchCase{true, osComplete, 0, {osNew, osComplete, osApproved}},
                             TSwitchCase{true, osApproved, 0, {osNew, osComplete, osApproved, osSent}},
                             TSwitchCase{true, osShippingActive, 1, {osShippingActive, osSent}},
                             TSwitchCase{true, osSent, 0, {osSent, osDone}},
                             TSwitchCase{true, osDone, 0, {osSent, osDone, osReset}}));

struct TLetterCase {
  const char* vLetter;
  TSCCartStateType vState;
};

class SCCartStateLetters : public ::testing::TestWithParam<TLetterCase> {};

TEST_P(SCCartStateLetters, SetsTheStateOfTheLetterWithCase) {
  TSCCartState lState;
  // Starting from osApproved means an unknown letter has to set osNone actively; leaving the old
  // state in place would fail those rows.
  lState.SetValue(osApproved);
  lState.SetAsChar(QString::fromLatin1(GetParam().vLetter));
  EXPECT_EQ(lState.Value(), GetParam().vState);
}

// Letters count only in upper case: "N" gives osNew but "n" gives osNone, as do the empty text and
// the unused "X".
INSTANTIATE_TEST_SUITE_P(Table, SCCartStateLetters,
                         ::testing::Values(TLetterCase{"N", osNew}, TLetterCase{"K", osComplete},
                                           TLetterCase{"G", osApproved}, TLetterCase{"C", osShippingActive},
                                           TLetterCase{"A", osSent}, TLetterCase{"Z", osDone},
                                           TLetterCase{"n", osNone}, TLetterCase{"", osNone},
                                           TLetterCase{"X", osNone}));

TEST(SCCartState, ReportsOnlyRealChanges) {
  TSCCartState lState;
  int lChanges = 0;
  lState.SetOnDoModified([&](TSCCartState*) { ++lChanges; });
  // Only the first of these three calls changes the value. The repeated osNew and the letter "N",
  // which means the same state, must stay silent, so the count is 1.
  lState.SetValue(osNew);
  lState.SetValue(osNew);
  lState.SetAsChar(QStringLiteral("N"));
  EXPECT_EQ(lChanges, 1);
  // osReset has no letter, so asChar returns an empty text for it.
  lState.SetValue(osReset);
  EXPECT_EQ(lState.asChar(), QString());
}

TEST(SCCartState, MapsShownTextsBackAndTheResetChoiceToNew) {
  TSCCartState lState;
  // Only one key gets a translation; the others return the default passed in. This shows that
  // "Abgeschlossen" is the built-in text of osDone.
  lState.SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDODH_OrderStatusSent") ? QStringLiteral("Sent") : pDefault;
  });
  EXPECT_EQ(lState.asString(osSent), QStringLiteral("Sent"));
  EXPECT_EQ(lState.asString(osDone), QStringLiteral("Abgeschlossen"));
  EXPECT_EQ(lState.asString(osNone), QString());
  // The way back compares with the texts as currently shown, so "Sent" is found while
  // "Abgeschickt" matches nothing and gives osNone. The reset text gives osNew and not osReset, so
  // choosing it from a list never stores osReset.
  EXPECT_EQ(lState.GetValueFromString(QStringLiteral("Sent")), osSent);
  EXPECT_EQ(lState.GetValueFromString(QStringLiteral("Rücksetzen auf Neu")), osNew);
  EXPECT_EQ(lState.GetValueFromString(QStringLiteral("Abgeschickt")), osNone);
}

TEST(SCHeader, ResetOfADoneCartMakesItEditableAgain) {
  int lChanges = 0;
  auto lHeader = MakeSCHeader<TSCOrderHeader>(nullptr, [&](TSCHeader*) { ++lChanges; });
  lHeader->State->SetValue(osDone);
  EXPECT_TRUE(lHeader->IsReadonly());
  const TSCCartStateTypeSet lAllowed = lHeader->State->GetAllowedStateSwitchesForCurrentState(3);
  ASSERT_TRUE(lAllowed.Contains(osReset));
  // This follows the path of a choice in the state field: osReset becomes its text, the text
  // becomes osNew, and that is set. With the earlier step to osDone this makes two reported
  // changes.
  lHeader->State->SetValue(lHeader->State->GetValueFromString(lHeader->State->asString(osReset)));
  EXPECT_EQ(lHeader->State->Value(), osNew);
  EXPECT_FALSE(lHeader->IsReadonly());
  EXPECT_EQ(lChanges, 2);
}

TEST(SCHeader, ClearGivesTheDefaults) {
  auto lHeader = MakeSCHeader<TSCOfferHeader>();
  // These fields get values first so that Clear has something to remove.
  lHeader->ProjectID = TAtomarString::Create("P-1");
  lHeader->AdditionalCalculationFactor = TAtomarFloat::Create(10.0);
  lHeader->DeliveryAddress.City = QStringLiteral("Nordstadt");
  lHeader->CreatedAt = TAtomarDateTime::Create(45000.0);
  lHeader->Clear();
  EXPECT_EQ(lHeader->State->Value(), osNew);
  // Clear does not treat all fields alike: the project and the rebate stay assigned with an empty
  // or zero value, while CreatedAt becomes unassigned. Code that tests vAssigned depends on this
  // difference.
  EXPECT_TRUE(lHeader->ProjectID.vAssigned);
  EXPECT_EQ(lHeader->ProjectID.vValue, QString());
  EXPECT_EQ(lHeader->CreatedWith.vValue, QStringLiteral("0"));
  EXPECT_FALSE(lHeader->CreatedAt.vAssigned);
  EXPECT_TRUE(lHeader->ProjectRebate.vAssigned);
  EXPECT_EQ(lHeader->ProjectRebate.vValue, Currency());
  EXPECT_EQ(lHeader->AdditionalCalculationFactor.vValue, 0.0);
  EXPECT_EQ(lHeader->DeliveryAddress.City, QString());
  // Emptying the address must still leave it marked as the delivery address.
  EXPECT_EQ(lHeader->DeliveryAddress.AddressType, catDeliveryAddress);
}

// A header with a value in every field.
template <class T>
std::unique_ptr<T> FilledHeader() {
  auto lHeader = MakeSCHeader<T>();
  // Clearing first gives defaults to the fields that are not set below, such as the partial
  // delivery flag of an order.
  lHeader->Clear();
  lHeader->State->SetValue(osApproved);
  lHeader->CreatedBy = TAtomarString::Create("anna");
  // A whole number is read as year, month and day, so 20240131 is later shown as 31.01.2024. The
  // test of Clear passes a floating-point value instead.
  lHeader->CreatedAt = TAtomarDateTime::Create(20240131);
  lHeader->CreatedWith = TAtomarString::Create("4.2.0.1");
  lHeader->LastChangeBy = TAtomarString::Create("bert");
  lHeader->LastChangeAt = TAtomarDateTime::Create(20240201);
  lHeader->UsedPLVersion = TAtomarString::Create("2024.1");
  lHeader->UsedSWVersion = TAtomarString::Create("4.2");
  lHeader->SetListpriceTag(QStringLiteral("LP2"));
  lHeader->ProjectID = TAtomarString::Create("Halle Süd");
  lHeader->ProjectInfo = TAtomarString::Create("two lines\r\nof info");
  lHeader->CustomerNumber = TAtomarString::Create("K-4711");
  lHeader->CustomerPriceGroup = TAtomarString::Create("PG3");
  // Scaled amounts count ten-thousandths: 50000 is 5.00, which the lookup by name shows as "5,00".
  lHeader->ProjectRebate = TAtomarCurrency::Create(Currency::FromScaled(50000));
  // The branch is dropped at compile time for a header without addresses, so the template also
  // compiles for the plain TSCHeader, which has none of these members.
  if constexpr (std::is_base_of_v<TSCHeaderWithAdresses, T>) {
    lHeader->CompanyAddress.Company1 = QStringLiteral("Muster Werke");
    lHeader->CompanyAddress.CountryCode = QStringLiteral("004");
    lHeader->DeliveryAddress.Company1 = QStringLiteral("Lager Ost");
    lHeader->DeliveryAddress.Company3 = QStringLiteral("Frau Kurz");
    lHeader->DeliveryAddress.Street = QStringLiteral("Hauptstr. 1");
    lHeader->CustomerContact.Firstname = QStringLiteral("Eva");
    lHeader->CustomerContact.Lastname = QStringLiteral("Kurz");
    lHeader->KorvaneContact.Contact = QStringLiteral("Herr Lang");
    lHeader->KorvaneContact.OrgID = QStringLiteral("ORG9");
  }
  return lHeader;
}

// A pugixml document is itself a node, so whole documents can be passed here and compared as text.
std::string Text(pugi::xml_node pNode) {
  std::ostringstream lOut;
  pNode.print(lOut, "  ");
  return lOut.str();
}

template <class T>
void ExpectRoundTrip() {
  // The header is saved, loaded into a new one and saved again. Any entry that is written but not
  // read back makes the two texts differ. The direct checks at the end cover values that equal
  // texts alone would not prove.
  auto lHeader = FilledHeader<T>();
  pugi::xml_document lDoc;
  ASSERT_TRUE(lHeader->SaveToXML(lDoc));
  auto lRead = MakeSCHeader<T>();
  ASSERT_TRUE(lRead->LoadFrom(lDoc.child("header")));
  pugi::xml_document lAgain;
  lRead->SaveToXML(lAgain);
  EXPECT_EQ(Text(lDoc), Text(lAgain));
  EXPECT_EQ(lRead->State->Value(), osApproved);
  EXPECT_EQ(lRead->ProjectID.vValue, QStringLiteral("Halle Süd"));
  EXPECT_EQ(lRead->ListpriceTag(), QStringLiteral("LP2"));
}

TEST(SCHeader, EveryKindRoundTripsThroughTheFile) {
  ExpectRoundTrip<TSCHeader>();
  ExpectRoundTrip<TSCOrderHeader>();
  ExpectRoundTrip<TSCOfferHeader>();
}

TEST(SCHeader, OrderEntriesComeFirstAndTheOfferFactorLast) {
  auto lOrder = FilledHeader<TSCOrderHeader>();
  pugi::xml_document lDoc;
  pugi::xml_node lNode = lOrder->SaveToXML(lDoc);
  // The position of the entries is part of the expected file form, so inserting an order entry
  // before "orderdate" breaks this test.
  EXPECT_STREQ(lNode.first_child().attribute("name").value(), "orderdate");
  auto lOffer = FilledHeader<TSCOfferHeader>();
  pugi::xml_document lOfferDoc;
  EXPECT_STREQ(lOffer->SaveToXML(lOfferDoc).last_child().attribute("name").value(),
               "additionalcalculationfactor");
}

TEST(SCHeader, ReadsTheNamesOfOlderFiles) {
  pugi::xml_document lDoc;
  pugi::xml_node lNode = lDoc.append_child("header");
  // The old name "projectnumber" has to fill ProjectID, and "customergroup" has to fill
  // CustomerPriceGroup. The empty "customerpricegroup" entry after it must not wipe out "PG1".
  TADTConvert::AStringToXML(lNode, TAtomarString::Create("P-77"), QStringLiteral("projectnumber"));
  TADTConvert::AStringToXML(lNode, TAtomarString::Create("PG1"), QStringLiteral("customergroup"));
  TADTConvert::AStringToXML(lNode, TAtomarString::Create(""), QStringLiteral("customerpricegroup"));
  auto lHeader = MakeSCHeader<TSCOrderHeader>();
  // A state is set beforehand to show that loading without a status entry resets it to osNone and
  // does not keep osSent.
  lHeader->State->SetValue(osSent);
  ASSERT_TRUE(lHeader->LoadFrom(lNode));
  EXPECT_EQ(lHeader->ProjectID.vValue, QStringLiteral("P-77"));
  EXPECT_EQ(lHeader->CustomerPriceGroup.vValue, QStringLiteral("PG1"));
  // No status entry, no rebate entry.
  EXPECT_EQ(lHeader->State->Value(), osNone);
  EXPECT_FALSE(lHeader->IsReadonly());
  // A missing rebate entry still leaves the rebate assigned.
  EXPECT_TRUE(lHeader->ProjectRebate.vAssigned);
  // The element name must match exactly; "headers" is refused.
  EXPECT_FALSE(lHeader->LoadFrom(lDoc.append_child("headers")));
}

TEST(SCHeader, OfferCopiedFromAnOrderFailsButKeepsTheSharedFields) {
  auto lOrder = FilledHeader<TSCOrderHeader>();
  auto lOffer = MakeSCHeader<TSCOfferHeader>();
  lOffer->Clear();
  // False does not mean that nothing happened: the shared fields have already been taken over, so
  // a caller cannot count on an unchanged offer.
  EXPECT_FALSE(lOffer->LoadFrom(lOrder.get()));
  EXPECT_EQ(lOffer->CustomerNumber.vValue, QStringLiteral("K-4711"));
  EXPECT_EQ(lOffer->DeliveryAddress.Company3, QStringLiteral("Frau Kurz"));
  // The other way round the order takes what it can and succeeds.
  auto lOrderCopy = MakeSCHeader<TSCOrderHeader>();
  // The temporary header lives until the end of the full expression, so the raw pointer stays
  // valid during the call.
  EXPECT_TRUE(lOrderCopy->LoadFrom(FilledHeader<TSCOfferHeader>().get()));
  // A clone has the class and the values.
  std::unique_ptr<TSCHeader> lClone = lOrder->Clone();
  // The clone is returned as a TSCHeader pointer, so the cast is needed to show that it is still
  // an order header.
  ASSERT_NE(dynamic_cast<TSCOrderHeader*>(lClone.get()), nullptr);
  EXPECT_EQ(lClone->ProjectInfo.vValue, lOrder->ProjectInfo.vValue);
}

struct TNameCase {
  const char* vName;
  const char* vValue;
};

class SCHeaderValueNames : public ::testing::TestWithParam<TNameCase> {
 protected:
  // This runs once before the first row, because the expected texts use the German decimal comma
  // and day.month.year dates.
  static void SetUpTestSuite() { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
};

TEST_P(SCHeaderValueNames, AnswersByName) {
  auto lHeader = FilledHeader<TSCOrderHeader>();
  lHeader->ReqDeliveryDate = TAtomarDateTime::Create(20240315);
  // The names are plain ASCII, but the expected values contain an umlaut stored as UTF-8, hence
  // the two conversions.
  EXPECT_EQ(lHeader->GetValueFromName(QString::fromLatin1(GetParam().vName)),
            QString::fromUtf8(GetParam().vValue));
}

// Names ignore case and may start with a dot. "projectname" and "PROJECTNUMBER" both read
// ProjectID. One contact name is joined as "Kurz, Eva" from last and first name, while the other
// comes from its Contact field. Unknown names and empty fields both give an empty text, so the
// result does not tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Table, SCHeaderValueNames,
    ::testing::Values(TNameCase{"projectname", "Halle Süd"}, TNameCase{"PROJECTNUMBER", "Halle Süd"},
                      TNameCase{"PROJECTREBATE", "5,00"}, TNameCase{"STATUS", "3"},
                      TNameCase{"STATUS_OLDTQ55", "3"}, TNameCase{"PARTIALDELIVERY", "1"},
                      TNameCase{"CREATEDAT", "31.01.2024"}, TNameCase{"REQDELIVERYDATE", "15.03.2024"},
                      TNameCase{".DELIVERYADDRESS.COMPANY3", "Frau Kurz"},
                      TNameCase{"COMPANYADDRESS.COMPANY3", ""},
                      TNameCase{"COMPANYADDRESS.COMPANY1", "Muster Werke"},
                      TNameCase{"CUSTOMERCONTACT.NAME", "Kurz, Eva"},
                      TNameCase{"KORVANECONTACT.NAME", "Herr Lang"}, TNameCase{"UNKNOWN", ""}));

TEST(SCHeader, SetsValuesByName) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  auto lHeader = FilledHeader<TSCOfferHeader>();
  // The text is split at the comma and both parts are trimmed: " Berg , Jan " gives last name
  // "Berg" and first name "Jan".
  lHeader->SetValueToName(QStringLiteral("CUSTOMERCONTACT.NAME"), QStringLiteral(" Berg , Jan "));
  EXPECT_EQ(lHeader->CustomerContact.Lastname, QStringLiteral("Berg"));
  EXPECT_EQ(lHeader->CustomerContact.Firstname, QStringLiteral("Jan"));
  // The leading blank and the lower case in the name are tolerated, and the German comma makes
  // "12,5" the number 12.5.
  lHeader->SetValueToName(QStringLiteral(" acfaktor"), QStringLiteral("12,5"));
  EXPECT_EQ(lHeader->AdditionalCalculationFactor.vValue, 12.5);
  lHeader->SetValueToName(QStringLiteral("PROJECTREBATE"), QStringLiteral("7,5"));
  // 7.5 in ten-thousandths is 75000.
  EXPECT_EQ(lHeader->ProjectRebate.vValue, Currency::FromScaled(75000));
  lHeader->SetValueToName(QStringLiteral("LISTPRICETAG"), QStringLiteral("LP3"));
  EXPECT_EQ(lHeader->ListpriceTag(), QStringLiteral("LP3"));
  // A contact name without a field after it must change nothing, which the last check shows by
  // finding "Berg" again.
  lHeader->SetValueToName(QStringLiteral("CUSTOMERCONTACT"), QStringLiteral("x"));
  lHeader->SetValueToName(QStringLiteral("PARTIALDELIVERY"), QStringLiteral("0"));
  EXPECT_EQ(lHeader->CustomerContact.Lastname, QStringLiteral("Berg"));
}

struct TStatusCase {
  const char* vText;
  TSCCartStateType vState;
};

class SCHeaderStatusByName : public ::testing::TestWithParam<TStatusCase> {};

TEST_P(SCHeaderStatusByName, KeepsTheFieldAState) {
  auto lHeader = MakeSCHeader<TSCHeader>();
  // osApproved is set first so that a row expecting no change can be told from one that falls back
  // to osNew.
  lHeader->State->SetValue(osApproved);
  lHeader->SetValueToName(QStringLiteral("STATUS"), QString::fromLatin1(GetParam().vText));
  EXPECT_EQ(lHeader->State->Value(), GetParam().vState);
}

// "7" and a text that is no number both end as osNew. Numbers outside the range, here "8" and
// "-1", leave the old state in place, so the field never holds a value that is not a state.
INSTANTIATE_TEST_SUITE_P(Table, SCHeaderStatusByName,
                         ::testing::Values(TStatusCase{"5", osSent}, TStatusCase{"0", osNone},
                                           TStatusCase{"7", osNew}, TStatusCase{"x", osNew},
                                           TStatusCase{"8", osApproved}, TStatusCase{"-1", osApproved}));

}  // namespace

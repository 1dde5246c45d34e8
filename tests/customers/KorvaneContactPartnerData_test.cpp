/*
 * Checks contact partner records through XML output and input, display texts and copying, and then
 * two lookup classes. Several tests start from the filled record that Partner() builds, while the
 * others use a default record to show how empty fields behave. The site test covers the language
 * fallback for names and the ordered list of contact pointers. The last test covers lookup by org
 * ID when IDs differ only in case.
 */
#include "customers/KorvaneContactPartnerData.h"

#include "CustomerTestSupport.h"

namespace {

// Fax, State and IsPersonal keep their defaults here, so the round trip below can show that these
// elements are not written.
TKorvaneContactPartner Partner() {
  TKorvaneContactPartner p(QStringLiteral("17"));
  p.OrgID = QStringLiteral("ORG1");
  p.Title = ctMrs;
  p.Contact = QStringLiteral("Eva Ernst");
  p.Company1 = QStringLiteral("Korvane AG");
  p.Division = QStringLiteral("Vertrieb");
  p.CountryCode = QStringLiteral("DE");
  p.ZipCode = QStringLiteral("90402");
  p.City = QStringLiteral("Nürnberg");
  p.Street1 = QStringLiteral("Platz 1");
  p.Phone = QStringLiteral("0911");
  p.EMail = QStringLiteral("eva@korvane.example");
  return p;
}

TEST(KorvaneContactPartner, XmlRoundTripWithTitleAndCountry) {
  pugi::xml_document doc;
  const TKorvaneContactPartner p = Partner();
  pugi::xml_node node = p.SaveToXML(doc.append_child("h"), QStringLiteral("korvanecontact"));
  // The comparison is on the whole string, so element order counts too. The title is stored as a
  // number: ctMrs comes out as 2.
  EXPECT_EQ(
      SerializeXml(node),
      QStringLiteral(
          "<korvanecontact><id>17</id><orgid>ORG1</orgid><company1>Korvane AG</company1>"
          "<division>Vertrieb</division><title>2</title><contact>Eva Ernst</contact>"
          "<countrycode>DE</countrycode><zipcode>90402</zipcode><city>Nürnberg</city>"
          "<street1>Platz 1</street1><phone>0911</phone><mail>eva@korvane.example</mail></korvanecontact>"));
  TKorvaneContactPartner back;
  // Preset to a value that the XML does not hold. Loading must reset fields whose element is
  // absent, otherwise a reused object would keep the old fax number.
  back.Fax = QStringLiteral("cleared");
  ASSERT_TRUE(back.LoadFrom(node, QStringLiteral("korvanecontact")));
  EXPECT_EQ(back.Title, ctMrs);
  EXPECT_EQ(back.CountryCode, QStringLiteral("DE"));
  EXPECT_EQ(back.Fax, QString());
  EXPECT_EQ(back.CompleteText(false), p.CompleteText(false));
  EXPECT_FALSE(back.IsPersonal);
}

TEST(KorvaneContactPartner, PersonalFlagBlankStateAndOtherWriters) {
  TKorvaneContactPartner p;
  p.IsPersonal = true;
  // A state of blanks is left out like an empty one, whereas an empty id, company1 or phone still
  // gives an empty element.
  p.State = QStringLiteral("  ");
  pugi::xml_document doc;
  EXPECT_EQ(SerializeXml(p.SaveToXML(doc.append_child("h"), QStringLiteral("k"))),
            QStringLiteral("<k><id/><company1/><countrycode/><zipcode/><city/><street1/><phone/"
                           "><ispersonal>1</ispersonal></k>"));
  // Another writer spells the zip code "ZipCode" and leaves title out.
  ASSERT_TRUE(doc.load_string(
      "<k><ID>5</ID><ZipCode>1010</ZipCode><title>x</title><ispersonal>yes</ispersonal></k>"));
  // Child elements are found without regard to case, so ID and ZipCode are read. The title "x" is
  // no number and gives ctNone, and "yes" does not set the personal flag, which is written as 1.
  TKorvaneContactPartner q;
  ASSERT_TRUE(q.LoadFrom(doc.first_child(), QStringLiteral("k")));
  EXPECT_EQ(q.ID, QStringLiteral("5"));
  EXPECT_EQ(q.ZipCode, QStringLiteral("1010"));
  EXPECT_EQ(q.Title, ctNone);
  EXPECT_FALSE(q.IsPersonal);
  // The name of the record's own element is compared with case: "K" does not match <k>.
  EXPECT_FALSE(q.LoadFrom(doc.first_child(), QStringLiteral("K")));
}

TEST(KorvaneContactPartner, DisplayTexts) {
  TKorvaneContactPartner p;
  p.CountryCode = QStringLiteral("AT");
  p.ZipCode = QStringLiteral("1010");
  p.City = QStringLiteral("Wien");
  p.Phone = QStringLiteral("01");
  // Lines are joined with CR LF and empty ones are skipped. Passing true drops the phone line.
  EXPECT_EQ(p.CompleteText(false), QStringLiteral("AT 1010 Wien\r\n01"));
  EXPECT_EQ(p.CompleteText(true), QStringLiteral("AT 1010 Wien"));
  p.State = QStringLiteral(" W ");
  EXPECT_EQ(p.CompleteText(true), QStringLiteral("AT 1010 Wien\r\nW"));
  // The separator stays even when both contact and company are empty.
  EXPECT_EQ(p.ShortText(), QStringLiteral(", "));
  EXPECT_EQ(Partner().ShortText(), QStringLiteral("Eva Ernst, Korvane AG"));
  EXPECT_EQ(Partner().SortKey(), QStringLiteral("Eva ErnstVertriebKorvane AG"));
}

TEST(KorvaneContactPartner, CopyNeedsASource) {
  TKorvaneContactPartner p = Partner();
  // The cast selects the overload that takes a pointer. A null source returns false and leaves the
  // target as it was, so the ID is still 17.
  EXPECT_FALSE(p.LoadFrom(static_cast<const TKorvaneContactPartner*>(nullptr)));
  EXPECT_EQ(p.ID, QStringLiteral("17"));
  TKorvaneContactPartner empty;
  ASSERT_TRUE(p.LoadFrom(&empty));
  EXPECT_EQ(p.ID, QString());
}

TEST(ContactSite, NamesFallBackToEnglishThenGerman) {
  TContactSite site(QStringLiteral("S1"), QStringLiteral("DE"));
  site.AddName(QStringLiteral("DE"), QStringLiteral("Nürnberg"));
  // Neither FR nor EN exists yet, so the German name is returned. Once EN is added it takes
  // precedence over German, and an exact match beats both.
  EXPECT_EQ(site.GetName(QStringLiteral("FR")), QStringLiteral("Nürnberg"));
  site.AddName(QStringLiteral("EN"), QStringLiteral("Nuremberg"));
  EXPECT_EQ(site.GetName(QStringLiteral("FR")), QStringLiteral("Nuremberg"));
  site.AddName(QStringLiteral("FR"), QStringLiteral("Nuremberg (FR)"));
  EXPECT_EQ(site.GetName(QStringLiteral("fr")), QStringLiteral("Nuremberg (FR)"));
  TContactSite nameless(QStringLiteral("S2"), QStringLiteral("DE"));
  EXPECT_EQ(nameless.GetName(QStringLiteral("DE")), QString());

  // The site returns these same addresses, so it keeps pointers and not copies. The contacts are
  // local variables and must never be deleted through the site.
  TKorvaneContactPartner b(QStringLiteral("b")), a(QStringLiteral("A"));
  EXPECT_TRUE(site.AddContact(&b));
  EXPECT_TRUE(site.AddContact(&a));
  // Adding a contact again reports success but does not enter it twice, so the count stays at 2.
  EXPECT_TRUE(site.AddContact(&a));
  ASSERT_EQ(site.ContactCount(), 2);
  EXPECT_EQ(site.GetContactByIndex(0), &a);  // sorted by ID without regard to case
  EXPECT_EQ(site.GetContactByIndex(2), nullptr);
  EXPECT_EQ(site.GetContactByID(QStringLiteral("B")), &b);
}

TEST(OrgIDs, LookupIgnoresCaseAndKeepsTheFirstOfEqualIds) {
  TLMROrgIDController ids;
  // With an empty second argument OrgIDfPWD() returns the org ID itself, "Org-A". With "OLD-B"
  // given, it returns that value.
  ASSERT_TRUE(ids.AddOrgID(QStringLiteral("Org-A"), QString(), QStringLiteral("a@edi")));
  ASSERT_TRUE(ids.AddOrgID(QStringLiteral("ORG-B"), QStringLiteral("OLD-B"), QStringLiteral("b@edi")));
  // A duplicate is accepted and counted, but lookups still find the entry added first, with a@edi.
  ASSERT_TRUE(ids.AddOrgID(QStringLiteral("org-a"), QString(), QStringLiteral("second@edi")));
  EXPECT_EQ(ids.Count(), 3);
  ASSERT_NE(ids.GetData(QStringLiteral("ORG-A")), nullptr);
  EXPECT_EQ(ids.GetData(QStringLiteral("ORG-A"))->EDIMailAddr(), QStringLiteral("a@edi"));
  EXPECT_EQ(ids.GetData(QStringLiteral("org-a"))->OrgIDfPWD(), QStringLiteral("Org-A"));
  EXPECT_EQ(ids.OrgIDData(QStringLiteral("org-b"))->OrgIDfPWD(), QStringLiteral("OLD-B"));
  EXPECT_EQ(ids.GetData(QStringLiteral("ORG-C")), nullptr);
}

}  // namespace

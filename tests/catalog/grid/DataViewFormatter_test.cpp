/*
 * Checks how grid cell texts are turned into display texts by a mask, which is either a known name
 * such as WEIGHT or a pattern with "%s". Tables of data, mask and expected text run through one
 * helper, once for each locale, because numbers are both read and written in the user's format.
 * The last test covers the text hook and the output destination.
 */
#include "catalog/grid/DataViewFormatter.h"

#include <gtest/gtest.h>

namespace {

// Every text is its default, as a text store without translations gives it.
QString Defaults(const QString&, const QString&, const QString& pDefault) { return pDefault; }

struct tCase {
  const char* vData;
  const char* vMask;
  const char* vResult;
};

// Failures do not stop the loop, so one run reports every wrong case with its locale, mask and
// data.
void Check(const TDataViewFormatter& pFormatter, const std::vector<tCase>& pCases, const char* pLocale) {
  for (const tCase& c : pCases)
    EXPECT_EQ(pFormatter.Format(QString::fromUtf8(c.vData), QString::fromUtf8(c.vMask)), QString::fromUtf8(c.vResult))
        << pLocale << ": " << c.vMask << " " << c.vData;
}

TEST(DataViewFormatter, MasksUnderAGermanLocale) {
  // The format is passed in explicitly, so the results do not depend on the locale of the machine.
  const TDataViewFormatter f(Defaults, TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)));
  // A weight changes its unit with its size: 0,5 KG becomes 500 g and 1234,5 kg becomes 1,23 T.
  // Grams have no decimals, so 12,5 G gives 13 g, while kilograms have three. Zero and unreadable
  // numbers give an empty text, but an unknown unit such as LB leaves the data untouched. Mask
  // names are accepted in either case.
  Check(f,
        {
            {"12,50 EUR", "PRICE", "12,50 EUR"},
            {"", "price", "auf Anfrage"},
            {"0,5 KG", "WEIGHT", "500 g"},
            {"1500 KG", "weight", "1,50 T"},
            {"1234,5 kg", "WEIGHT", "1,23 T"},
            {"12,3456 KG", "WEIGHT", "12,346 kg"},
            {"12 G", "WEIGHT", "12 g"},
            {"12,5 G", "WEIGHT", "13 g"},
            {"2 T", "WEIGHT", "2,00 T"},
            {"2,5", "WEIGHT", "2,500"},
            {"0 KG", "WEIGHT", ""},
            {"abc KG", "WEIGHT", ""},
            {"3 LB", "WEIGHT", "3 LB"},
            {"12,5", "REBATE", "12,500 %"},
            {"abc", "REBATE", "0,000 %"},
            {"20060701", "ROHS", "ab 01.07.2006 RoHS-Konform"},
            {"2023-07-01", "ROHS", "ab 01.07.2023 RoHS-Konform"},
            {"2023-07-01 00:00:00", "ROHS", "ab 01.07.2023 RoHS-Konform"},
            {"20991231", "ROHS", "nicht RoHS-Konform"},
            {"2099-12-31", "ROHS", "nicht RoHS-Konform"},
            {"", "ROHS", "RoHS Konformität in Klärung"},
            {"0", "ROHS", "RoHS Konformität in Klärung"},
            {"abc", "ROHS", "ab  RoHS-Konform"},
            {"", "RPPROD", "Keine Rücknahmepflicht"},
            {"3", "RPPROD", "IT- und Telekommunikationsgeräte"},
            {"6", "RPPROD", "Überwachungs- und Kontrollinstrumente"},
            {"9", "RPPROD", "automatische Ausgabegeräte"},
            {"B", "DELIVERYCLASS", "B (5 Tage)"},
            {"1", "DELIVERYCLASS", "1 Tag"},
            {"X", "DELIVERYCLASS", "(Auf Anfrage)"},
            {"ST", "QTYUNIT", "Stück"},
            {"XX", "QTYUNIT", ""},
        },
        "de_DE");
}

TEST(DataViewFormatter, MasksUnderAnEnglishLocale) {
  const TDataViewFormatter f(Defaults,
                             TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)));
  // The same data can change its meaning with the locale: "0,5 KG" is not a number here and gives
  // an empty text. The comma in "1,235 g" is the grouping sign, after 1234.5 was rounded up.
  Check(f,
        {
            {"0.5 KG", "WEIGHT", "500 g"},
            {"1500 KG", "WEIGHT", "1.50 T"},
            {"1234.5 G", "WEIGHT", "1,235 g"},
            {"2 T", "WEIGHT", "2.00 T"},
            {"0,5 KG", "WEIGHT", ""},
            {"abc", "REBATE", "0.000 %"},
            {"20060701", "ROHS", "ab 01/07/2006 RoHS-Konform"},
        },
        "en_GB");
}

// A mask from the data is a pattern: only "%s" takes the value.
TEST(DataViewFormatter, OtherMasksArePatterns) {
  const TDataViewFormatter f(Defaults);
  // Only the first "%s" is replaced, and other percent signs stay as they are, in the mask as well
  // as in the value. An empty mask and NONE return the data, while a pattern without "%s" replaces
  // it completely.
  Check(f,
        {
            {"12", "%s mm", "12 mm"},
            {"12", "%n %d %s %s %x", "%n %d 12 %s %x"},
            {"100%", "%s", "100%"},
            {"12", "", "12"},
            {"12", "NONE", "12"},
            {"12", "Maß", "Maß"},
        },
        "pattern");
}

// Without a hook there is no source even for the default texts, so the key itself is shown.
TEST(DataViewFormatter, WithoutTextHookTheKeysAreShown) {
  TDataViewFormatter f;
  EXPECT_EQ(f.Format("", "PRICE"), "IDPricing_OnRequest");
  EXPECT_EQ(f.Format("ST", "QTYUNIT"), "IDUnitText_Piece");
  EXPECT_EQ(f.CurrentDestination(), desDisplay);
  f.SetCurrentDestination(desExport);
  EXPECT_EQ(f.CurrentDestination(), desExport);
  // The hook is asked for the current language with the default.
  QStringList asked;
  const TDataViewFormatter g([&](const QString& pKey, const QString& pLang, const QString& pDefault) {
    asked << pKey + "|" + pLang + "|" + pDefault;
    return QStringLiteral("T");
  });
  EXPECT_EQ(g.Format("", "RPPROD"), "T");
  // The part between the bars is empty because no language was set. The single entry also proves
  // that one Format call asks for one text only.
  EXPECT_EQ(asked, QStringList{"IDRPPROD_Nothing||Keine Rücknahmepflicht"});
}

}  // namespace

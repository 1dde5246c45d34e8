#include "articles/CommonDataClasses.h"

#include <gtest/gtest.h>

TEST(MultiLangText, LanguageLookupIgnoresCaseAndKeepsTheCodeAsGiven) {
  TMultiLangText text;
  text.SetLangText(QStringLiteral("de"), QStringLiteral("Schütz"));
  text.SetLangText(QStringLiteral("EN"), QStringLiteral("Contactor"));
  ASSERT_EQ(text.Count(), 2);
  TLangText* de = text.GetAsLangText(QStringLiteral("DE"));
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->LangISO(), QStringLiteral("de"));
  EXPECT_EQ(de->Text().vValue, QStringLiteral("Schütz"));
  EXPECT_FALSE(text.LangISOExists(QStringLiteral("FR")));
  EXPECT_EQ(text.GetAsLangText(QStringLiteral("FR")), nullptr);
}

TEST(MultiLangText, SettingALanguageAgainReplacesItsTextAndDate) {
  TMultiLangText text;
  text.SetLangText(QStringLiteral("DE"), TAtomarString::Create("alt"),
                   TAtomarDateTime::Create(qint32(20240101)));
  text.SetLangText(QStringLiteral("de"), QStringLiteral("neu"));
  ASSERT_EQ(text.Count(), 1);
  EXPECT_EQ(text.Items(0)->Text().vValue, QStringLiteral("neu"));
  EXPECT_FALSE(text.Items(0)->Changed().vAssigned);
}

TEST(MultiLangText, CopiesAreIndependentAndLoadFromSourceAppends) {
  TMultiLangText a;
  a.SetLangText(QStringLiteral("DE"), QStringLiteral("A"));
  TMultiLangText b(a);
  b.SetLangText(QStringLiteral("DE"), QStringLiteral("B"));
  EXPECT_EQ(a.GetAsLangText(QStringLiteral("DE"))->Text().vValue, QStringLiteral("A"));
  ASSERT_TRUE(b.LoadFromSource(a));
  EXPECT_EQ(b.Count(), 2);  // appended, the first entry of a language still wins
  EXPECT_EQ(b.GetAsLangText(QStringLiteral("DE"))->Text().vValue, QStringLiteral("B"));
  ASSERT_TRUE(a.LoadFromSource(a));
  EXPECT_EQ(a.Count(), 2);
}

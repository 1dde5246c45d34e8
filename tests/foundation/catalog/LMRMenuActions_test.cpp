/*
 * Checks the translation between menu action texts and their numbers in both directions, along
 * with the parameter a text may carry. ActionFromString finds the number first, and
 * ParamFromActionString then needs that number together with the same text to cut out the
 * parameter.
 */
#include "foundation/catalog/LMRMenuActions.h"

#include <gtest/gtest.h>

namespace {

// A menu text with the number and the parameter it should give.
struct ActionCase {
  const char* text;
  int action;
  const char* param;
};

TEST(LMRMenuActionsTest, ActionsAndParametersFromText) {
  const ActionCase cases[] = {
      {"MNUMAIN_Quit", 2, ""},
      {"mnumain_quit", 2, ""},  // letter case does not matter
      // No action: the "parameter" of action 0 is the whole text.
      {"MNUMAIN_Quit ", 0, "MNUMAIN_Quit "},  // no trimming
      {"MNUMAIN_Catalog", 1, ""},
      {"MNUMAIN_VEXEL_OFFLINE", 149, ""},
      {"MNUPOP_DGS_ImageDatabaseINET", 126, ""},
      {"URL:OnlineImageDBURL", TLMRMenuActionTranslate::cURLAction, "OnlineImageDBURL"},
      {"url:ShopHome", TLMRMenuActionTranslate::cURLAction, "ShopHome"},
      {"URL:", TLMRMenuActionTranslate::cURLAction, ""},
      {"", 0, ""},
      {"UNKNOWN", 0, "UNKNOWN"},
  };
  for (const ActionCase& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    // Both calls get the same text, as a caller would do it: "url:ShopHome" gives the URL action,
    // and with that number the rest after the prefix, "ShopHome".
    EXPECT_EQ(TLMRMenuActionTranslate::ActionFromString(text), c.action) << c.text;
    EXPECT_EQ(TLMRMenuActionTranslate::ParamFromActionString(c.action, text), QString::fromLatin1(c.param))
        << c.text;
  }
}

TEST(LMRMenuActionsTest, NamesFromNumbers) {
  EXPECT_EQ(TLMRMenuActionTranslate::StringFromAction(-10001), QStringLiteral("URL:"));
  EXPECT_EQ(TLMRMenuActionTranslate::StringFromAction(0), QString());
  EXPECT_EQ(TLMRMenuActionTranslate::StringFromAction(70), QStringLiteral("MNUSCM_CART"));
  // Numbers outside the table give an empty text, just like 0.
  EXPECT_EQ(TLMRMenuActionTranslate::StringFromAction(150), QString());
  EXPECT_EQ(TLMRMenuActionTranslate::StringFromAction(-1), QString());
  // Every name maps back to its own number.
  for (int i = 1; i < TLMRMenuActionTranslate::cActionCount; ++i)
    EXPECT_EQ(TLMRMenuActionTranslate::ActionFromString(TLMRMenuActionTranslate::StringFromAction(i)), i)
        << i;
}

TEST(LMRMenuActionsTest, ParameterOnlyForTheActionNamed) {
  // A text that names another action gives no parameter.
  EXPECT_EQ(TLMRMenuActionTranslate::ParamFromActionString(2, QStringLiteral("URL:Home")), QString());
  // The same check the other way round: a plain menu name holds nothing for the URL action.
  EXPECT_EQ(TLMRMenuActionTranslate::ParamFromActionString(-10001, QStringLiteral("MNUMAIN_Quit")),
            QString());
}

}  // namespace

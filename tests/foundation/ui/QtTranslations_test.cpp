#include "foundation/ui/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

QString SaveAs() { return QCoreApplication::translate("QFileDialog", "Save As"); }

TEST(QtTranslations, QtsOwnTextsFollowTheLanguageAndAreReplacedByTheNext) {
  struct TCase {
    const char* vLanguage;
    bool vLoaded;
  };
  // German as the program names it, as a locale and as Qt would; English and
  // nonsense have no catalogue and leave Qt's own texts.
  for (const TCase& c : {TCase{"DE", true}, TCase{"de_DE", true}, TCase{"EN", false}, TCase{"x", false},
                         TCase{"", false}, TCase{"Deutsch", true}}) {
    SCOPED_TRACE(c.vLanguage);
    EXPECT_EQ(LoadQtTranslations(QString::fromLatin1(c.vLanguage)), c.vLoaded);
    if (c.vLoaded)
      EXPECT_EQ(SaveAs(), QStringLiteral("Speichern unter"));
    else
      EXPECT_EQ(SaveAs(), QStringLiteral("Save As"));
  }
  LoadQtTranslations(QString());
}

}  // namespace

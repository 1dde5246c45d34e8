/*
 * Drives the translator for Qt's print dialogs with a fake lookup and reads window titles and
 * action texts back from real dialogs. The lookup records its requests and falls back to the
 * default it is handed, so both the questions asked and the texts shown can be checked.
 * SetLangTexts has to run before a dialog is built, and again after the language changes. The last
 * test checks the text table itself for duplicate or contradictory rows.
 */
#include "foundation/text/dxPrintingSystemLanguageChanger.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSet>

namespace {

// Language files as a map "LANG/KEY" -> text, with a current language.
struct Texts {
  QString current = QStringLiteral("DE");
  QMap<QString, QString> files;
  QStringList asked;  // "LANG/KEY=default" of every lookup
  // The returned function captures this, so a Texts object must outlive the changer using it; the
  // tests declare it first for that reason. An empty language means the current one. With "EN"
  // current and no files, key "sdxBtnCancel" and default "Cancel" log "EN/sdxBtnCancel=Cancel" and
  // return "Cancel".
  TLangStringHookFunc hook() {
    return [this](const QString& k, const QString& l, const QString& d) {
      const QString lang = l.isEmpty() ? current : l;
      asked << lang + QLatin1Char('/') + k + QLatin1Char('=') + d;
      return files.value(lang + QLatin1Char('/') + k, d);
    };
  }
};

QStringList actionTexts(const QWidget& pDialog) {
  QStringList out;
  for (const QAction* a : pDialog.findChildren<QAction*>()) out << a->text();
  return out;
}

TEST(PrintingTextsTest, GermanDefaultsWhenTheLanguageFilesHaveNoText) {
  Texts texts;
  texts.current = QStringLiteral("EN");
  tdxPrintingSystemLanguageChanger changer(texts.hook());
  changer.SetLangTexts();
  // The English text is asked for (so debug mode records it), then the current language with the German
  // default.
  EXPECT_TRUE(texts.asked.contains(QStringLiteral("EN/sdxPrintPreview=Print Preview")));
  // The logged default tells the two lookups of one key apart, since language and key are the same
  // in both.
  EXPECT_TRUE(texts.asked.contains(QStringLiteral("EN/sdxPrintPreview=Druckvorschau")));
  EXPECT_TRUE(texts.asked.contains(QStringLiteral("EN/sdxBtnCancel=Cancel")));

  QPrinter printer;
  QPrintPreviewDialog preview(&printer);
  EXPECT_EQ(preview.windowTitle(), QStringLiteral("Druckvorschau"));
  const QStringList actions = actionTexts(preview);
  EXPECT_TRUE(actions.contains(QStringLiteral("Nächste Seite")))
      << actions.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(actions.contains(QStringLiteral("Hochformat")));
  QPrintDialog print(&printer);
  EXPECT_EQ(print.windowTitle(), QStringLiteral("Drucken"));
}

TEST(PrintingTextsTest, ALanguageChangeReachesDialogsOpenedAfterwards) {
  Texts texts;
  texts.files.insert(QStringLiteral("EN/sdxPrintPreview"), QStringLiteral("Print preview"));
  texts.files.insert(QStringLiteral("DE/sdxPrintPreview"), QStringLiteral("Seitenansicht"));
  tdxPrintingSystemLanguageChanger changer(texts.hook());
  QPrinter printer;
  changer.SetLangTexts();
  {
    QPrintPreviewDialog preview(&printer);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Seitenansicht"));
  }
  texts.current = QStringLiteral("EN");
  changer.SetLangTexts();
  {
    QPrintPreviewDialog preview(&printer);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Print preview"));
    EXPECT_TRUE(
        actionTexts(preview).contains(QStringLiteral("Nächste Seite")));  // no English text: German default
  }
}

TEST(PrintingTextsTest, WithoutLookupAndAfterwards) {
  QPrinter printer;
  {
    // No lookup is passed, so the German texts must come from the table alone. The inner scope
    // ends the changer's life before the last dialog is built.
    tdxPrintingSystemLanguageChanger changer;
    EXPECT_TRUE(changer.isEmpty());
    changer.SetLangTexts();
    QPrintPreviewDialog preview(&printer);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Druckvorschau"));
    EXPECT_EQ(changer.translate("QFileDialog", "Print Preview"), QString());  // only the print dialogs' texts
  }
  // Freed, it no longer answers.
  QPrintPreviewDialog preview(&printer);
  EXPECT_EQ(preview.windowTitle(), QStringLiteral("Print Preview"));
}

TEST(PrintingTextsTest, TableRowsAreWellFormed) {
  int count = 0;
  const TPrintingSystemText* rows = tdxPrintingSystemLanguageChanger::Texts(count);
  // The lower bound stops the test here if the table is nearly empty; otherwise the loop could
  // pass without checking anything.
  ASSERT_GT(count, 50);
  QSet<QString> seen;
  QMap<QString, QString> germanByKey;
  for (int i = 0; i < count; ++i) {
    const QString key = QString::fromLatin1(rows[i].Key);
    EXPECT_TRUE(key.startsWith(QLatin1String("sdx"))) << rows[i].Key;
    // Context and source text together identify a Qt text, so a second row with the same pair
    // would be ambiguous.
    const QString id =
        QString::fromLatin1(rows[i].Context) + QLatin1Char('/') + QString::fromUtf8(rows[i].Source);
    EXPECT_FALSE(seen.contains(id)) << id.toStdString();
    seen.insert(id);
    // A key used for several Qt texts has one German default.
    const QString german = QString::fromUtf8(rows[i].German);
    if (germanByKey.contains(key)) {
      EXPECT_EQ(germanByKey.value(key), german) << rows[i].Key;
    }
    germanByKey.insert(key, german);
  }
}

}  // namespace

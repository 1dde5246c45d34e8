/*
 * Exercises a frame that shows an info file in one of three panels, chosen by the file name's
 * extension, and reports success and the loaded path. The fixture shows and initialises one frame
 * per test, writes small files to a temporary folder and reads back which panel is visible. Loads
 * within a test share that frame, so a case also checks what the load before it left behind. HTML
 * loads depend on Init() having been called first.
 */
#include "foundation/ui/FraShowInfoFile.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWebEngineView>

#include "TestSupport.h"
#include "WebEngineAsan.h"
#include "WebWait.h"
#include "foundation/ui/WebBrowserWrapper.h"

namespace {

class FraShowInfoFileTest : public ::testing::Test {
 protected:
  FraShowInfoFileTest() {
    frame.resize(500, 400);
    frame.show();
    frame.Init();
    frame.Wrapper()->SetNavigateTimeout(10000);
  }
  // The body runs before the members are destroyed, so DeInit() still finds a live frame and the
  // files still on disk.
  ~FraShowInfoFileTest() override { frame.DeInit(); }
  QString file(const QString& pName, const QByteArray& pData) {
    const QString path = tmp.path() + QLatin1Char('/') + pName;
    EXPECT_TRUE(testsupport::writeFile(path, pData));
    return path;
  }
  // Which panel shows: "RTF", "HTML", "TEXT" or "" for none.
  QString shownPanel() const {
    // isVisible() is true only if the parents are shown too, which is why the constructor calls
    // show(). Two visible panels would give "RTF,TEXT" and fail the comparison.
    QStringList shown;
    if (frame.paShowRTF->isVisible()) shown << QStringLiteral("RTF");
    if (frame.paShowHTML->isVisible()) shown << QStringLiteral("HTML");
    if (frame.paShowText->isVisible()) shown << QStringLiteral("TEXT");
    return shown.join(QLatin1Char(','));
  }
  QTemporaryDir tmp;
  TfraShowInfoFile frame;
};

TEST_F(FraShowInfoFileTest, ThePanelFollowsTheExtension) {
  const QByteArray html = "<html><body><p>Hinweis</p></body></html>";
  struct Case {
    const char* name;
    QByteArray data;
    bool result;
    const char* panel;
  };
  const Case cases[] = {
      {"Info.TXT",
       "Gr\xFC\xDF"
       "e aus der Textdatei",
       true, "TEXT"},
      {"info.txt", "klein geschrieben", true, "TEXT"},
      {"Info.rtf", "{\\rtf1\\ansi Zeile 1\\par Zeile 2}", true, "RTF"},
      {"Info.htm", html, true, "HTML"},
      {"Info.MHT", html, true, "HTML"},  // shown whatever the page gives
      {"Info.html", html, false, ""},
      {"Info.pdf", "%PDF", false, ""},
  };
  for (const Case& c : cases) {
    const QString path = file(QString::fromLatin1(c.name), c.data);
    EXPECT_EQ(frame.LoadFile(path), c.result) << c.name;
    EXPECT_EQ(shownPanel(), QString::fromLatin1(c.panel)) << c.name;
    // Info.html follows the successful Info.MHT, so an empty path and panel here prove that a
    // refused load clears the earlier one.
    EXPECT_EQ(frame.Filename(), c.result ? path : QString()) << c.name;
  }
}

TEST_F(FraShowInfoFileTest, ContentsOfEachKind) {
  // The literal is split because \xDF directly followed by e would be read as one longer hex
  // escape.
  ASSERT_TRUE(frame.LoadFile(file(QStringLiteral("a.txt"),
                                  "Gr\xFC\xDF"
                                  "e")));
  EXPECT_EQ(frame.txtInfo->toPlainText(), QStringLiteral("Grüße"));
  ASSERT_TRUE(frame.LoadFile(
      file(QStringLiteral("a.rtf"), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Zeile 1\\par Zeile \\'e4}")));
  EXPECT_EQ(frame.rtfInfo->toPlainText(), QStringLiteral("Zeile 1\nZeile ä"));
  ASSERT_TRUE(frame.LoadFile(file(QStringLiteral("a.htm"), "<html><body>Seite</body></html>")));
  EXPECT_EQ(RunScript(frame.webInfo->page(), QStringLiteral("document.body.innerText")).toString(),
            QStringLiteral("Seite"));
}

TEST_F(FraShowInfoFileTest, MissingFileShowsNothing) {
  ASSERT_TRUE(frame.LoadFile(file(QStringLiteral("a.txt"), "x")));
  EXPECT_FALSE(frame.LoadFile(tmp.path() + QStringLiteral("/missing.txt")));
  EXPECT_EQ(frame.Filename(), QString());
}

TEST(FraShowInfoFileNoInit, HTMLNeedsTheBrowserWrapper) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + QStringLiteral("/a.htm");
  ASSERT_TRUE(testsupport::writeFile(path, "<html></html>"));
  // The file exists, so only the skipped Init() accounts for the refusal.
  TfraShowInfoFile frame;
  EXPECT_FALSE(frame.LoadFile(path));
}

}  // namespace

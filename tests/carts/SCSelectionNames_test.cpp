// Names of new carts and folders in the cart selection dialog, over a
// scratch cart folder.
#include "carts/SCSelectionNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "carts/SCTemplate.h"

namespace {

// Runs the name checks and name proposals for carts and folders against a real temporary folder.
// The fixture is built anew for each test: SetUp leaves three empty cart files and one subfolder,
// and the tests pass only the folder's path and compare the answers. The expected values therefore
// depend on exactly these entries, and another file added here can shift the proposed numbers.
class SCSelectionNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    // The extension in capitals makes the lookup prove that it ignores case, and Neues Angebot1
    // occupies the first number a proposal would try.
    for (const char* lName : {"Neue Bestellung.order", "Neues Angebot.OFFER", "Neues Angebot1.offer"}) {
      QFile lFile(vDir.filePath(QString::fromUtf8(lName)));
      ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(vDir.path()).mkdir(QStringLiteral("Neuer Ordner")));
  }
  QString Folder() const { return vDir.path(); }
  QTemporaryDir vDir;
};

TEST_F(SCSelectionNamesTest, NewCartNamesAreCheckedInTheOrderTheDialogReports) {
  // Open carts are given as file names with their extension. Neither of these exists in the
  // folder, so cneAlreadyOpen can come only from this list.
  const QStringList lOpen = {QStringLiteral("Offen.order"), QStringLiteral("Kunde?.offer")};
  struct TCase {
    const char* Name;
    qint32 Type;
    TSCCreateNameError Expected;
  } const lCases[] = {
      {"", kSCTypeOrder, cneEmpty},
      {"Frage?", kSCTypeOrder, cneIllegalChars},
      {"a/b", kSCTypeOrder, cneIllegalChars},
      {"Kunde?", kSCTypeOffer, cneIllegalChars},  // illegal before open
      {"offen", kSCTypeOrder, cneAlreadyOpen},    // open names without case
      {"Offen", kSCTypeOffer, cneNone},           // another type, another file
      {"Neue Bestellung", kSCTypeOrder, cneAlreadyExists},
      {"neues angebot", kSCTypeOffer, cneAlreadyExists},  // the file's extension in capitals
      {"Neue Bestellung", kSCTypeTemplate, cneNone},
      {"Projekt 7", kSCTypeOrder, cneNone},
  };
  for (const TCase& c : lCases)
    EXPECT_EQ(CheckNewCartName(QString::fromUtf8(c.Name), Folder(), c.Type, lOpen), c.Expected) << c.Name;
}

TEST_F(SCSelectionNamesTest, ProposalsTakeTheFirstFreeNumber) {
  // The number follows the name without a blank. Neues Angebot and Neues Angebot1 are both taken,
  // which leads to 2, while a name that is still free comes back without a number.
  EXPECT_EQ(ProposeCartName(QStringLiteral("Neue Bestellung"), Folder(), kSCTypeOrder), "Neue Bestellung1");
  EXPECT_EQ(ProposeCartName(QStringLiteral("Neues Angebot"), Folder(), kSCTypeOffer), "Neues Angebot2");
  EXPECT_EQ(ProposeCartName(QStringLiteral("Neues Template"), Folder(), kSCTypeTemplate), "Neues Template");
  // The asterisk is dropped before the lookup: Neuer *Ordner becomes Neuer Ordner, which exists,
  // so 1 is appended.
  EXPECT_EQ(ProposeFolderName(QStringLiteral("Neuer *Ordner"), Folder()), "Neuer Ordner1");
  EXPECT_EQ(ProposeFolderName(QStringLiteral("Archiv"), Folder()), "Archiv");
}

TEST_F(SCSelectionNamesTest, FolderNamesFromTheUserStayInsideAndNew) {
  struct TCase {
    const char* Name;
    bool Accepted;
  } const lCases[] = {
      {"", false},           {" ", false},   {".", false},    {"..", false},           {"/", false},
      {"../x", false},       {"a/b", false}, {"a\\b", false}, {"neuer ordner", false},  // exists without case
      {"Kunden 2026", true}, {"..x", true},
  };
  // Names that are blank, consist of one or two dots or hold either kind of slash are refused, but
  // ..x is an ordinary name despite its leading dots.
  for (const TCase& c : lCases)
    EXPECT_EQ(IsAcceptableFolderName(QString::fromUtf8(c.Name), Folder()), c.Accepted) << c.Name;
}

}  // namespace

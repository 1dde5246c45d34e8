// How the selection dialog looks at cart files: read-only, the lock test
// beside them, cached until the file changes.
#include "carts/SCFileStates.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <pugixml.hpp>

#include "CartFileSupport.h"
#include "carts/SCCartLock.h"
#include "carts/SCTemplate.h"

using namespace carttest;

namespace {

// The tests write cart files into a temporary folder, ask a TSCFileStates to look at them, and
// compare the reported state, icon, lock and document with what was written. Stamp takes a file's
// bytes and modification time, so that a test can show a look left the file alone. Each test makes
// its own TSCFileStates, so no remembered look passes from one test to the next. Within a test the
// order matters: a look taken before a change or a lock is what the later look has to see past.
struct TFileStamp {
  QByteArray Bytes;
  QDateTime Modified;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp Stamp(const QString& pFile) {
  QFile lFile(pFile);
  lFile.open(QIODevice::ReadOnly);
  return {lFile.readAll(), QFileInfo(pFile).lastModified()};
}

// GoogleTest builds a new fixture for each test, so every test starts in an empty folder, which
// QTemporaryDir removes afterwards.
class SCFileStatesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }
  QString Path(const QString& pName) const { return vDir.filePath(pName); }

  // A failed ASSERT leaves only this helper, not the calling test. The test is marked as failed
  // but runs on, so further failures after a failed write may just follow from it.
  void WriteCart(qint32 pType, const QString& pName, TSCCartStateType pState) {
    TTestCart lCart;
    ASSERT_TRUE(lCart.CreateCart(pType));
    lCart.SCData()->Header()->CustomerNumber = TAtomarString::Create(QStringLiteral("K-4711"));
    lCart.SCData()->Header()->State->SetValue(pState);
    ASSERT_TRUE(lCart.SaveCart(Path(pName)));
    ASSERT_TRUE(lCart.CloseCart());
  }

  QTemporaryDir vDir;
};

TEST_F(SCFileStatesTest, StatesAndIconsByHeaderTypeAndOpenHere) {
  WriteCart(kSCTypeOrder, QStringLiteral("Neu.order"), osNew);
  WriteCart(kSCTypeOrder, QStringLiteral("Versandt.order"), osSent);
  WriteCart(kSCTypeOffer, QStringLiteral("Fertig.offer"), osComplete);
  // The upper-case ending must still count as an offer: the table expects icon 4 for this file,
  // not -1.
  ASSERT_TRUE(QFile::rename(Path(QStringLiteral("Fertig.offer")), Path(QStringLiteral("Fertig.OFFER"))));
  WriteCart(kSCTypeTemplate, QStringLiteral("Offen.template"), osNew);
  QFile lBroken(Path(QStringLiteral("Kaputt.order")));
  ASSERT_TRUE(lBroken.open(QIODevice::WriteOnly));
  lBroken.write("not an archive");
  lBroken.close();

  TSCFileStates lStates;
  // The template is saved as osNew, yet its row expects sfsOpenHere and no document, so this
  // answer goes before the state in the header.
  lStates.IsOpenHere = [&](const QString& pFile) { return pFile == Path(QStringLiteral("Offen.template")); };
  struct TCase {
    const char* File;
    TSCFileState State;
    // The icon depends on the file's ending as well as on the state: sfsOther gives 3 for an order
    // but 4 for an offer.
    int Icon;
    bool WithDocument;
  } const lCases[] = {
      {"Neu.order", sfsNew, 0, true},       {"Versandt.order", sfsOther, 3, true},
      {"Fertig.OFFER", sfsOther, 4, true},  {"Offen.template", sfsOpenHere, 8, false},
      {"Kaputt.order", sfsOther, 3, false}, {"Fehlt.order", sfsOther, 3, false},
  };
  for (const TCase& c : lCases) {
    const QString lFile = Path(QString::fromLatin1(c.File));
    const TSCFileLook lLook = lStates.Look(lFile);
    EXPECT_EQ(lLook.State, c.State) << c.File;
    EXPECT_EQ(TSCFileStates::IconIndex(lFile, lLook.State), c.Icon) << c.File;
    EXPECT_EQ(lLook.XML != nullptr, c.WithDocument) << c.File;
    EXPECT_FALSE(lLook.Locked) << c.File;
  }
  // Looking at a missing file gives sfsOther and must not create it.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Fehlt.order"))));
  EXPECT_EQ(TSCFileStates::IconIndex(Path(QStringLiteral("x.txt")), sfsNew), -1);
  // This is the second look at an unchanged file, so a remembered look must still carry its
  // document.
  const TSCFileLook lNew = lStates.Look(Path(QStringLiteral("Neu.order")));
  ASSERT_TRUE(lNew.XML);
  EXPECT_STREQ(lNew.XML->document_element().name(), "shoppingcart");
}

TEST_F(SCFileStatesTest, LookingLeavesFilesAsTheyAreAndCreatesNothing) {
  WriteCart(kSCTypeOrder, QStringLiteral("A.order"), osNew);
  WriteCart(kSCTypeOffer, QStringLiteral("B.offer"), osSent);
  // Hidden entries are listed too, so a helper file left behind by a look would show up in the
  // comparison.
  const QStringList lBefore =
      QDir(vDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const TFileStamp lA = Stamp(Path(QStringLiteral("A.order")));
  const TFileStamp lB = Stamp(Path(QStringLiteral("B.offer")));
  TSCFileStates lStates;
  // The second round looks at files already known, so reading and answering from the cache are
  // both checked. Four looks at two files must leave two entries.
  for (int i = 0; i < 2; ++i)
    for (const QString& lName : lBefore) lStates.Look(Path(lName));
  EXPECT_EQ(QDir(vDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), lBefore);
  EXPECT_EQ(Stamp(Path(QStringLiteral("A.order"))), lA);
  EXPECT_EQ(Stamp(Path(QStringLiteral("B.offer"))), lB);
  EXPECT_EQ(lStates.CachedCount(), 2);
}

TEST_F(SCFileStatesTest, AChangedFileIsReadAgain) {
  const QString lFile = Path(QStringLiteral("A.order"));
  WriteCart(kSCTypeOrder, QStringLiteral("A.order"), osNew);
  TSCFileStates lStates;
  EXPECT_EQ(lStates.Look(lFile).State, sfsNew);
  const QDateTime lFirst = QFileInfo(lFile).lastModified();
  QFile::remove(lFile);
  WriteCart(kSCTypeOrder, QStringLiteral("A.order"), osSent);
  QFile lChanged(lFile);
  ASSERT_TRUE(lChanged.open(QIODevice::ReadWrite));
  // The rewritten file could carry nearly the same time as the first one. Moving it 60 seconds on
  // makes the change visible by time. Qt needs the file open to set its time.
  ASSERT_TRUE(lChanged.setFileTime(lFirst.addSecs(60), QFileDevice::FileModificationTime));
  lChanged.close();
  EXPECT_EQ(lStates.Look(lFile).State, sfsOther);
}

TEST_F(SCFileStatesTest, AFileHeldByAnotherProcessIsLockedWhileHeld) {
  const QString lFile = Path(QStringLiteral("Held.order"));
  WriteCart(kSCTypeOrder, QStringLiteral("Held.order"), osNew);
  TSCFileStates lStates;
  // This look makes the file known as sfsNew. The file itself does not change afterwards, so the
  // next look must notice the lock without relying on a new file time.
  EXPECT_EQ(lStates.Look(lFile).State, sfsNew);
  QProcess lHolder;
  // Without a fork, so killing the holder frees the lock.
  lHolder.start(QStringLiteral("flock"), {QStringLiteral("--no-fork"), TSCCartLock::LockFileName(lFile),
                                          QStringLiteral("sleep"), "30"});
  ASSERT_TRUE(lHolder.waitForStarted());
  // A started process need not hold the lock yet, so the test polls up to 100 times with 20 ms
  // pauses, about two seconds, before it insists on the lock.
  for (int i = 0; i < 100 && !IsCartInUse(lFile); ++i) QThread::msleep(20);
  ASSERT_TRUE(IsCartInUse(lFile));
  const TSCFileLook lHeld = lStates.Look(lFile);
  EXPECT_TRUE(lHeld.Locked);
  EXPECT_EQ(lHeld.State, sfsOther);
  lHolder.kill();
  // kill() does not wait for the process to end, and the lock may last until then.
  lHolder.waitForFinished();
  const TSCFileLook lFree = lStates.Look(lFile);
  EXPECT_FALSE(lFree.Locked);
  EXPECT_EQ(lFree.State, sfsNew);
}

}  // namespace

// The cart file and the cart object: what each save writes into the
// archive, names and types taken from the file, renaming, the lock of an
// open cart (another loader here, another process, a killed holder), and
// saves that fail: reported, the file unchanged, the changes kept.
#include "carts/ShoppingCart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "CartFileSupport.h"
#include "TestSupport.h"
#include "ZipArchiveSupport.h"

using namespace carttest;

namespace {

// Gives each test its own temporary directory, removed with the fixture. Carts are local to the
// tests and therefore gone, with their locks, before the directory is.
class ShoppingCartTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }
  QString Path(const QString& pName) const { return vDir.filePath(pName); }

  // A new cart of pType with two positions saved as pFile.
  std::unique_ptr<TTestCart> NewCart(qint32 pType, const QString& pFile) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The returned
    // cart is still open and keeps its file locked until it is closed or destroyed.
    auto lCart = std::make_unique<TTestCart>();
    EXPECT_TRUE(lCart->CreateCart(pType));
    lCart->SCData()->Positions()->Append(Article(10));
    lCart->SCData()->Positions()->Append(Article(20, 2));
    EXPECT_TRUE(lCart->SaveCart(Path(pFile)));
    return lCart;
  }

  QTemporaryDir vDir;
};

// A save writes the new document as Data.XML and keeps the previous one under Archive with a time
// stamp. The stamp is the same for every save here, so the second archived document needs a
// counter: first "...09.XML", then "...09.1.XML".
TEST_F(ShoppingCartTest, EachSaveKeepsTheEarlierDocumentInTheArchive) {
  auto lCart = NewCart(kSCTypeOrder, QStringLiteral("A.order"));
  const QString lFile = Path(QStringLiteral("A.order"));
  EXPECT_EQ(EntryNames(lFile), QStringList{QStringLiteral("Data.XML")});
  const QByteArray lFirst = testsupport::readFile(lFile);
  const QByteArray lFirstData = EntryBytes(lFile, QStringLiteral("Data.XML"));
  ASSERT_FALSE(lFirstData.isEmpty());
  // Nothing was changed since the first save, yet an explicit save still archives the earlier
  // document.
  ASSERT_TRUE(lCart->SaveCart());
  EXPECT_EQ(EntryBytes(lFile, QStringLiteral("Archive/Data.XML.20240131_14-05-09.XML")), lFirstData);
  lCart->SCData()->Positions()->Append(Article(30));
  ASSERT_TRUE(lCart->SaveCart());
  // Equal to the first document as well, because the second save wrote unchanged content. The
  // added article 30 appears only in the current Data.XML.
  EXPECT_EQ(EntryBytes(lFile, QStringLiteral("Archive/Data.XML.20240131_14-05-09.1.XML")), lFirstData);
  EXPECT_NE(EntryBytes(lFile, QStringLiteral("Data.XML")), lFirstData);
  EXPECT_EQ(EntryNames(lFile),
            (QStringList{QStringLiteral("Data.XML"), QStringLiteral("Archive/Data.XML.20240131_14-05-09.XML"),
                         QStringLiteral("Archive/Data.XML.20240131_14-05-09.1.XML")}));
  EXPECT_NE(testsupport::readFile(lFile), lFirst);
}

// An archive entry written with a backslash has to count as taken. If it were overlooked, the new
// entry would get the plain name without ".1".
TEST_F(ShoppingCartTest, CountsOnFromArchiveEntriesOfOlderPrograms) {
  pugi::xml_document lXML;
  {
    auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Old.order"));
    // reset copies the whole tree, so the document outlives the cart that produced it.
    lXML.reset(*lCart->SCData()->SaveToXML());
    // The cart has to let go of the file before the hand-made archive replaces it.
    ASSERT_TRUE(lCart->CloseCart());
  }
  std::ostringstream lText;
  lXML.save(lText);
  const QByteArray lData = QByteArray::fromStdString(lText.str());
  const QString lFile = Path(QStringLiteral("Old.order"));
  ASSERT_TRUE(testsupport::MakeArchive(
      lFile, {{"Data.XML", lData}, {"Archive\\Data.XML.20240131_14-05-09.XML", lData}}));
  TTestCart lCart;
  ASSERT_TRUE(lCart.LoadCart(lFile));
  ASSERT_TRUE(lCart.SaveCart());
  EXPECT_TRUE(EntryNames(lFile).contains(QStringLiteral("Archive/Data.XML.20240131_14-05-09.1.XML")));
}

// The file name wins over the name stored inside: after a rename from outside, the cart is called
// "Offer 7".
TEST_F(ShoppingCartTest, AFileRenamedOutsideGivesItsNameAsOneChange) {
  {
    auto lCart = NewCart(kSCTypeOffer, QStringLiteral("Offer 6.offer"));
    ASSERT_TRUE(lCart->CloseCart());
  }
  ASSERT_TRUE(QFile::rename(Path(QStringLiteral("Offer 6.offer")), Path(QStringLiteral("Offer 7.offer"))));
  TTestCart lCart;
  ASSERT_TRUE(lCart.LoadCart(Path(QStringLiteral("Offer 7.offer"))));
  EXPECT_EQ(lCart.SCData()->Name.vValue, QStringLiteral("Offer 7"));
  // The corrected name counts as one change, so the cart is already modified after loading, before
  // the user has done anything.
  EXPECT_EQ(lCart.SCData()->ModifiedCount(), 1);
  // The location is stored in canonical form with a slash at the end. The expectation is made
  // canonical too, because a temporary directory may be reached through a symbolic link.
  EXPECT_EQ(lCart.SCData()->LocationPath.vValue, QDir(vDir.path()).canonicalPath() + QLatin1Char('/'));
  EXPECT_EQ(lCart.SCData()->Positions()->GetPosCountSpecial(pctAll), 2);
}

// An offer saved under an ".order" name gets the extension of its type. Only the last suffix is
// exchanged, so the dot inside "My.Cart" survives in both file and name.
TEST_F(ShoppingCartTest, TheTypeGivesTheExtension) {
  auto lCart = NewCart(kSCTypeOffer, QStringLiteral("My.Cart.order"));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("My.Cart.offer"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("My.Cart.order"))));
  EXPECT_EQ(lCart->SCData()->Name.vValue, QStringLiteral("My.Cart"));
}

// The extension is recognised without case, but saving must not rewrite it: on a case-sensitive
// file system that would create a second file, X.order, and leave X.ORDER outdated.
TEST_F(ShoppingCartTest, ACartOpenedWithAnUpperCaseExtensionSavesIntoItsFile) {
  {
    auto lCart = NewCart(kSCTypeOrder, QStringLiteral("X.order"));
    ASSERT_TRUE(lCart->CloseCart());
  }
  ASSERT_TRUE(QFile::rename(Path(QStringLiteral("X.order")), Path(QStringLiteral("X.ORDER"))));
  const qsizetype lEntries = EntryNames(Path(QStringLiteral("X.ORDER"))).size();
  TTestCart lCart;
  ASSERT_TRUE(lCart.LoadCart(Path(QStringLiteral("X.ORDER"))));
  lCart.SCData()->Positions()->Append(Article(30));
  ASSERT_TRUE(lCart.SaveCart());
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("X.order"))));
  // One entry more is the archived earlier document, which proves that the save went into the
  // opened file.
  EXPECT_EQ(EntryNames(Path(QStringLiteral("X.ORDER"))).size(), lEntries + 1)
      << EntryNames(Path(QStringLiteral("X.ORDER"))).join(QLatin1Char(' ')).toStdString();
}

// A file name and the cart type expected for it; 0 means that the file is no cart.
struct TTypeCase {
  const char* vName;
  qint32 vType;
};

class CartTypeFromFile : public ::testing::TestWithParam<TTypeCase> {};

TEST_P(CartTypeFromFile, ReadsTheExtensionWithoutCase) {
  EXPECT_EQ(GetCartTypeFromFilename(QString::fromLatin1(GetParam().vName)), GetParam().vType);
}

// The rows with 0 are names found beside a cart or close to one: a lock file, a temporary file, a
// foreign extension, and "order" without a dot. None of them may be taken for a cart.
INSTANTIATE_TEST_SUITE_P(Table, CartTypeFromFile,
                         ::testing::Values(TTypeCase{"/c/A.order", 1}, TTypeCase{"/c/A.ORDER", 1},
                                           TTypeCase{"B.Offer", 2}, TTypeCase{"/c/T.template", 3},
                                           TTypeCase{"/c/.A.order.lock", 0}, TTypeCase{"/c/A.order.tmpX1", 0},
                                           TTypeCase{"/c/A.error", 0}, TTypeCase{"/c/order", 0}));

// A refused rename has to leave name, file and lock as they were. A successful one moves all three
// together.
TEST_F(ShoppingCartTest, RenamingMovesFileAndLock) {
  auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Alt.order"));
  // The second save adds an archive entry, which makes the check after renaming meaningful: the
  // new file holds Data.XML alone, so the archive does not move along.
  ASSERT_TRUE(lCart->SaveCart());
  auto lOther = NewCart(kSCTypeOrder, QStringLiteral("Belegt.order"));
  // Refused because the target exists and is even held open by lOther.
  EXPECT_FALSE(lCart->RenameCart(QStringLiteral("Belegt")));
  EXPECT_EQ(lCart->SCData()->Name.vValue, QStringLiteral("Alt"));
  EXPECT_TRUE(IsCartInUse(Path(QStringLiteral("Alt.order"))));

  ASSERT_TRUE(lCart->RenameCart(QStringLiteral("Neu")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Alt.order"))));
  EXPECT_EQ(EntryNames(Path(QStringLiteral("Neu.order"))), QStringList{QStringLiteral("Data.XML")});
  EXPECT_TRUE(IsCartInUse(Path(QStringLiteral("Neu.order"))));
  EXPECT_FALSE(IsCartInUse(Path(QStringLiteral("Alt.order"))));
  EXPECT_FALSE(QFile::exists(TSCCartLock::LockFileName(Path(QStringLiteral("Alt.order")))));
  // Hidden files are not listed, so the two are the renamed cart and "Belegt.order"; nothing else
  // was left behind.
  EXPECT_EQ(QDir(vDir.path()).entryList(QDir::Files).size(), 2);
}

// Valid types here are 1 to 3. The neighbours 0 and 4 and a missing entry must make loading fail,
// without a half-built document and without a lock that stays.
TEST_F(ShoppingCartTest, StoredTypesOutsideTheCartTypesCreateNoDocument) {
  // The null pointer stands for a document that has no ordertype entry at all.
  for (const char* lType : std::initializer_list<const char*>{"0", "4", nullptr}) {
    QByteArray lData = "<?xml version=\"1.0\"?><shoppingcart version=\"1.00.00\">";
    if (lType) lData += QByteArray("<entry name=\"ordertype\" type=\"integer\">") + lType + "</entry>";
    lData += "<position number=\"0\" quantity=\"1\" type=\"group\"><positions/></position></shoppingcart>";
    const QString lFile = Path(QStringLiteral("T.order"));
    ASSERT_TRUE(testsupport::MakeArchive(lFile, {{"Data.XML", lData}}));
    TTestCart lCart;
    EXPECT_FALSE(lCart.LoadCart(lFile)) << (lType ? lType : "missing");
    EXPECT_EQ(lCart.SCData(), nullptr);
    // The lock taken for the attempt must be given back, or a damaged file would stay blocked
    // while the failed cart object lives.
    EXPECT_FALSE(IsCartInUse(lFile));
  }
}

// The lock works between two cart objects in one process and also towards another process. Closing
// the first cart releases it for both.
TEST_F(ShoppingCartTest, AnOpenCartIsRefusedToASecondLoaderAndFreedOnClose) {
  auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Offen.order"));
  const QString lFile = Path(QStringLiteral("Offen.order"));
  EXPECT_TRUE(IsCartInUse(lFile));
  TTestCart lSecond;
  // The refused object is used again below, so a failed load must leave it able to load later.
  EXPECT_FALSE(lSecond.LoadCart(lFile));
  // Another process sees it in use as well.
  EXPECT_EQ(RunInChild([&] { return IsCartInUse(lFile) ? 0 : 1; }), 0);
  ASSERT_TRUE(lCart->CloseCart());
  EXPECT_FALSE(IsCartInUse(lFile));
  EXPECT_TRUE(lSecond.LoadCart(lFile));
  // A lock file is never a cart.
  EXPECT_EQ(GetCartTypeFromFilename(TSCCartLock::LockFileName(lFile)), 0);
}

// A child process holds the lock while the parent tries to load, and then ends without releasing
// it. Two pipes set the order: lReady tells the parent that the lock is taken, lRelease tells the
// child to end.
TEST_F(ShoppingCartTest, ACartHeldByAnotherProcessIsNotAttachedUntilItEnds) {
  {
    auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Fremd.order"));
    ASSERT_TRUE(lCart->CloseCart());
  }
  const QString lFile = Path(QStringLiteral("Fremd.order"));
  int lReady[2];
  int lRelease[2];
  ASSERT_EQ(::pipe(lReady), 0);
  ASSERT_EQ(::pipe(lRelease), 0);
  const pid_t lPid = ::fork();
  // In the child each unused pipe end is closed first. If it kept its own writing end of lRelease,
  // its read would never see the end of the pipe and the child would wait forever.
  if (lPid == 0) {
    ::close(lReady[0]);
    ::close(lRelease[1]);
    TSCCartLock lLock;
    const char lOK = lLock.Acquire(lFile) ? '1' : '0';
    (void)!::write(lReady[1], &lOK, 1);
    // Nothing is ever written to lRelease. The read returns when the parent closes its end, and
    // _exit then skips destructors, so lLock never gets to release itself.
    char lByte;
    (void)!::read(lRelease[0], &lByte, 1);
    // Ends without releasing: the lock goes with the process.
    ::_exit(0);
  }
  ::close(lReady[1]);
  ::close(lRelease[0]);
  char lOK = '0';
  // Waits for the child's report. As the parent has closed its own writing end, a child that dies
  // early gives 0 bytes here and no endless wait.
  ASSERT_EQ(::read(lReady[0], &lOK, 1), 1);
  ::close(lReady[0]);
  // '0' would mean that the child did not get the lock, and the checks below would prove nothing.
  ASSERT_EQ(lOK, '1');
  TTestCart lCart;
  EXPECT_FALSE(lCart.LoadCart(lFile));
  EXPECT_TRUE(IsCartInUse(lFile));
  ::close(lRelease[1]);
  ::waitpid(lPid, nullptr, 0);
  // The process has been waited for, so it is certainly gone. A lock file it may have left must
  // not count as use.
  EXPECT_FALSE(IsCartInUse(lFile));
  EXPECT_TRUE(lCart.LoadCart(lFile));
}

// Destroying a modified cart saves it, even without CloseCart.
TEST_F(ShoppingCartTest, FreeingACartWithChangesSavesThem) {
  const QString lFile = Path(QStringLiteral("Frei.order"));
  {
    auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Frei.order"));
    lCart->SCData()->Positions()->Append(Article(30));
  }
  // The current document plus the archived first one: exactly one save happened on destruction.
  EXPECT_EQ(EntryNames(lFile).size(), 2);
  EXPECT_FALSE(IsCartInUse(lFile));
  TTestCart lCart;
  ASSERT_TRUE(lCart.LoadCart(lFile));
  EXPECT_EQ(lCart.SCData()->Positions()->GetPosCountSpecial(pctAll), 3);
}

// A standard XML reader turns raw CR LF and CR into LF; the file writes CR
// as "&#13;", and the program's loader also reads older files with raw CR.
TEST_F(ShoppingCartTest, LineEndsOfFreeTextsSurviveEveryXMLReader) {
  // Holds a CR LF pair and a single CR, the two forms that line end conversion would turn into LF.
  const QString kText = QStringLiteral("a\r\nb\rc");
  const QString lFile = Path(QStringLiteral("Zeilen.order"));
  {
    TTestCart lCart;
    ASSERT_TRUE(lCart.CreateCart(kSCTypeOrder));
    auto lPosition = Article(10);
    lPosition->SetFreeText(TAtomarString::Create(kText));
    lCart.SCData()->Positions()->Append(std::move(lPosition));
    ASSERT_TRUE(lCart.SaveCart(lFile));
    ASSERT_TRUE(lCart.CloseCart());
  }
  const QByteArray lData = EntryBytes(lFile, QStringLiteral("Data.XML"));
  // A raw CR would be lost in any reader that follows the XML rules; a character reference is not
  // touched by that conversion.
  EXPECT_FALSE(lData.contains('\r'));
  pugi::xml_document lStandard;
  ASSERT_TRUE(lStandard.load_buffer(lData.constData(), size_t(lData.size())));  // default: parse_eol
  EXPECT_EQ(QString::fromUtf8(
                lStandard.select_node("//*[@type='string' and @name='freetext']").node().text().get()),
            kText);

  // The same document as older programs wrote it.
  QByteArray lOld = lData;
  // Puts the raw characters back, which gives the older form of the same document. The cart's own
  // loader has to return the identical text for both files.
  lOld.replace("&#13;", "\r");
  ASSERT_TRUE(testsupport::MakeArchive(Path(QStringLiteral("Alt.order")), {{"Data.XML", lOld}}));
  for (const QString& lName : {QStringLiteral("Zeilen.order"), QStringLiteral("Alt.order")}) {
    TTestCart lCart;
    ASSERT_TRUE(lCart.LoadCart(Path(lName))) << lName.toStdString();
    const auto* lRead = dynamic_cast<TSCPositionArticle*>(lCart.SCData()->Positions()->GetPositionByIndex(0));
    ASSERT_NE(lRead, nullptr);
    EXPECT_EQ(lRead->FreeText().vValue, kText) << lName.toStdString();
  }
}

// In memory the addresses hold country keys such as "004", while the file uses another code.
// Loading has to undo what saving converted.
TEST_F(ShoppingCartTest, CountryKeysOnLoadAndIsoCodesInTheFile) {
  const QString lFile = Path(QStringLiteral("Land.order"));
  {
    TTestCart lCart;
    ASSERT_TRUE(lCart.CreateCart(kSCTypeOrder));
    // The cast holds because the cart was created as an order.
    auto* lOrder = static_cast<TSCOrder*>(lCart.SCData());
    lOrder->OrderHeader()->CompanyAddress.CountryCode = QStringLiteral("004");
    lOrder->OrderHeader()->DeliveryAddress.CountryCode = QStringLiteral("038");
    ASSERT_TRUE(lCart.SaveCart(lFile));
    ASSERT_TRUE(lCart.CloseCart());
  }
  // The first round reads what a new cart wrote, the second what a loaded cart wrote. A conversion
  // missing on one side or applied twice would show at the latest in the second.
  for (int lRound = 0; lRound < 2; ++lRound) {
    TTestCart lCart;
    ASSERT_TRUE(lCart.LoadCart(lFile));
    auto* lOrder = static_cast<TSCOrder*>(lCart.SCData());
    EXPECT_EQ(lOrder->OrderHeader()->CompanyAddress.CountryCode, QStringLiteral("004"));
    EXPECT_EQ(lOrder->OrderHeader()->DeliveryAddress.CountryCode, QStringLiteral("038"));
    ASSERT_TRUE(lCart.SaveCart());
    ASSERT_TRUE(lCart.CloseCart());
  }
}

// Progress is reported as step and total, starting at 1 and ending with the total, so a display
// can reach its full length.
TEST_F(ShoppingCartTest, ReportsTheStepsOfALoad) {
  {
    auto lCart = NewCart(kSCTypeTemplate, QStringLiteral("V.template"));
    ASSERT_TRUE(lCart->CloseCart());
  }
  TTestCart lCart;
  std::vector<int> lSteps;
  lCart.OnLoadProgress = [&](int pStep, int pSteps) {
    EXPECT_EQ(pSteps, 3);
    lSteps.push_back(pStep);
  };
  ASSERT_TRUE(lCart.LoadCart(Path(QStringLiteral("V.template"))));
  EXPECT_EQ(lSteps, (std::vector<int>{1, 2, 3}));
}

// ---- saves that fail ----------------------------------------------------------------

TEST_F(ShoppingCartTest, AFailedAutomaticSaveIsReportedAndTheCartStaysOpen) {
  auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Auto.order"));
  const QString lFile = Path(QStringLiteral("Auto.order"));
  const QByteArray lBefore = testsupport::readFile(lFile);
  QStringList lReported;
  lCart->OnSaveFailed = [&](TShoppingCart*, const QString& pFile) { lReported << pFile; };
  // From here on writing the document fails; the save inside NewCart has already succeeded.
  lCart->TestLoader()->vFailDocument = true;
  for (int i = 1; i <= 10; ++i) lCart->SCData()->Positions()->Append(Article(100 + i));
  // Ten changes lead to one automatic save and so to one report. More reports would mean a new
  // attempt, and a new message to the user, with each further change.
  EXPECT_EQ(lReported.size(), 1);
  // The cart has to stay modified, since otherwise closing it would drop the ten articles
  // silently.
  EXPECT_TRUE(lCart->SCData()->Modified());
  EXPECT_EQ(testsupport::readFile(lFile), lBefore);
  // Closing fails the same way and keeps the cart; once writing works
  // again the next close saves.
  EXPECT_FALSE(lCart->CloseCart());
  EXPECT_EQ(lReported.size(), 2);
  // A close that failed keeps the lock too, so nobody else can open the file while unsaved changes
  // exist.
  EXPECT_TRUE(IsCartInUse(lFile));
  lCart->TestLoader()->vFailDocument = false;
  EXPECT_TRUE(lCart->CloseCart());
  TTestCart lAgain;
  ASSERT_TRUE(lAgain.LoadCart(lFile));
  // Two articles from NewCart and the ten added ones: nothing was lost through the two failed
  // saves.
  EXPECT_EQ(lAgain.SCData()->Positions()->GetPosCountSpecial(pctAll), 12);
}

// Every step of a save fails once in turn: the save reports false, the
// file keeps its bytes and opens with the old content.
TEST_F(ShoppingCartTest, AFailureAtEachStepOfASaveLeavesTheOldFile) {
  const QString lFile = Path(QStringLiteral("Stufe.order"));
  auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Stufe.order"));
  ASSERT_TRUE(lCart->SaveCart());
  lCart->SCData()->Positions()->Append(Article(30));
  int lFailures = 0;
  // Lets call number lStep of the loader fail, one step further in each round. The limit of 20
  // only ends the loop if the break below is never reached.
  for (int lStep = 1; lStep < 20; ++lStep) {
    const QByteArray lBefore = testsupport::readFile(lFile);
    TTestLoader* lLoader = lCart->TestLoader();
    // Failure is switched off while the loader is pointed at the file again, so these calls cannot
    // be the ones that fail.
    lLoader->vFailAt = 0;
    lLoader->SetFilename(QString());
    lLoader->SetFilename(lFile);
    ASSERT_TRUE(lLoader->Active());
    // Counting starts right before the save, so lStep refers to calls of the save alone.
    lLoader->vCalls = 0;
    lLoader->vFailAt = lStep;
    const bool lSaved = lCart->SaveCart();
    // A save that succeeded with fewer calls than lStep never came to the failing one. With six
    // calls, for example, rounds 1 to 6 each hit a call and round 7 ends the loop.
    if (lSaved && lLoader->vCalls < lStep) break;  // every step has failed once
    if (!lSaved) {
      ++lFailures;
      EXPECT_EQ(testsupport::readFile(lFile), lBefore) << "step " << lStep;
      EXPECT_TRUE(lCart->SCData()->Modified());
    }
    // Tried from another process, where loading has to fail: neither a failed nor a successful
    // save may give up the lock of the open cart.
    EXPECT_EQ(RunInChild([&] {
                TTestCart lOther;
                return lOther.LoadCart(lFile) ? 0 : 1;
              }),
              1)
        << "still locked at step " << lStep;
  }
  // Guards the test itself: if the loader's calls were no longer counted, the loop would end early
  // without a single failure.
  EXPECT_GE(lFailures, 3);
  // The cart still carries changes, and closing has to be able to write them.
  lCart->TestLoader()->vFailAt = 0;
  ASSERT_TRUE(lCart->CloseCart());
  TTestCart lAgain;
  ASSERT_TRUE(lAgain.LoadCart(lFile));
}

// A limit on the size of written files in a child process takes the place of a full disk. For each
// limit the save must fail, the cart must remain modified and the file must keep its bytes.
TEST_F(ShoppingCartTest, ASaveOntoAFullDiskFailsAndKeepsTheFile) {
  const QString lFile = Path(QStringLiteral("Voll.order"));
  {
    auto lCart = NewCart(kSCTypeOrder, QStringLiteral("Voll.order"));
    for (int i = 1; i <= 40; ++i) lCart->SCData()->Positions()->Append(Article(100 + i));
    ASSERT_TRUE(lCart->CloseCart());
  }
  const QByteArray lBefore = testsupport::readFile(lFile);
  // The limits cut off writing at the first byte, early, halfway, and just above the old size.
  // Even the last is too small, as the new file holds one more article and also the archived
  // document.
  for (rlim_t lLimit : {rlim_t(0), rlim_t(512), rlim_t(lBefore.size() / 2), rlim_t(lBefore.size() + 100)}) {
    // 0: saved, 1: save failed but the cart kept its changes, 2: other.
    const int lResult = RunInChild(
        [&] {
          TTestCart lCart;
          if (!lCart.LoadCart(lFile)) return 2;
          lCart.SCData()->Positions()->Append(Article(500));
          if (lCart.SaveCart()) return 0;
          // The cart is destroyed when the lambda returns, with its changes still unsaved, so the
          // unchanged bytes checked below cover that last attempt as well.
          return lCart.SCData()->Modified() ? 1 : 2;
        },
        lLimit);
    EXPECT_EQ(lResult, 1) << "limit " << lLimit;
    EXPECT_EQ(testsupport::readFile(lFile), lBefore) << "limit " << lLimit;
    // The child has ended, so its lock must be gone even though its save failed.
    EXPECT_FALSE(IsCartInUse(lFile));
    // No temporary file is left beside the cart.
    EXPECT_EQ(QDir(vDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "limit " << lLimit;
  }
}

// A first save that breaks off must not leave a partial file under the final name, where it would
// look like a cart.
TEST_F(ShoppingCartTest, ANewCartFileAppearsOnlyWhenComplete) {
  const QString lFile = Path(QStringLiteral("sub/Neu.order"));
  const int lResult = RunInChild(
      [&] {
        TTestCart lCart;
        if (!lCart.CreateCart(kSCTypeOrder)) return 2;
        // Forty articles make the file larger than the 1024 bytes allowed to the child.
        for (int i = 1; i <= 40; ++i) lCart.SCData()->Positions()->Append(Article(i * 10));
        return lCart.SaveCart(lFile) ? 0 : 1;
      },
      1024);
  EXPECT_EQ(lResult, 1);
  EXPECT_FALSE(QFile::exists(lFile));
  // Hidden files are included, so a remaining lock or temporary file would be counted too.
  EXPECT_EQ(QDir(vDir.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

}  // namespace

/*
 * Checks how a complete part number is split into number and options, and how a number is
 * normalised through the trimlib library. Splitting uses static functions and needs no library.
 * Normalising needs the library's folder set first; the fixture does this before a test and resets
 * it afterwards. A load then leaves a compact and a readable record to fetch.
 */
#include "articles/PartNoNormalizer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "articles/TrimlibHook.h"

namespace {

struct TSplitCase {
  const char* vText;
  const char* vNumber;
  const char* vOptions;
};

// The compact form drops the hyphens inside the number but keeps the one before a final Z; the
// readable form keeps them all.
struct TNormalizeCase {
  const char* vValue;
  const char* vOptions;
  bool vResult;
  const char* vNormalized;
  const char* vReadable;
  const char* vOptionsOut;
  const char* vNormByte;
};

class PartNoNormalizer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build supplies the path of the library file, while the hook expects the folder that
    // holds it.
    SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
  }
  void TearDown() override { SetTrimlibFolder(QString()); }
};

}  // namespace

// The suite has its own name because GoogleTest doesn't allow TEST and TEST_F to share one.
TEST(PartNoNormalizerSplit, CompleteNumbersSplitIntoNumberAndOptions) {
  const TSplitCase lCases[] = {
      // Z options after the last "-Z".
      {"7qx2214-1kg40-0xb0-z a01+b02", "7QX2214-1KG40-0XB0-Z", "A01+B02"},
      {"3AB1234-5CD67-8EF9-ZR1A", "3AB1234-5CD67-8EF9-Z", "R1A"},
      // Completion codes at the end, with or without "+".
      {"7qx2219-0xb0a1b+c2d", "7QX2219-0XB0", "A1B+C2D"},
      {"7QX29A1B", "7QX29", "A1B"},
      // Blanks inside the number do not shift where the options begin.
      {"7QX2 214-1KG40-0XB0-Z A01", "7QX2214-1KG40-0XB0-Z", "A01"},
      {"7QX2 219-0XB0 A1B", "7QX2219-0XB0", "A1B"},
      // No pattern: the number itself, upper-cased, without options.
      {"7qx1015", "7QX1015", ""},
      {"7QX2214-1KG40-0XB0 A1B", "7QX2214-1KG40-0XB0 A1B", ""},
      {"7QX2214-Z", "7QX2214-Z", ""},
      {"", "", ""},
  };
  for (const TSplitCase& c : lCases) {
    SCOPED_TRACE(c.vText);
    EXPECT_EQ(tPartNoNormalizerTemplate::GetPartNoFromCompleteNo(c.vText), c.vNumber);
    EXPECT_EQ(tPartNoNormalizerTemplate::GetOptionsFromCompleteNo(c.vText), c.vOptions);
    // Starting from "stale" shows that both outputs are overwritten, also when the options are
    // empty.
    QString lNumber = QStringLiteral("stale");
    QString lOptions = QStringLiteral("stale");
    tPartNoNormalizerTemplate::SplitCompleteNo(c.vText, lNumber, lOptions);
    EXPECT_EQ(lNumber, c.vNumber);
    EXPECT_EQ(lOptions, c.vOptions);
  }
}

TEST_F(PartNoNormalizer, NumbersGoThroughTrimlibUpperCased) {
  const TNormalizeCase lCases[] = {
      {"3ab1234-5cd67-8ef9-z", "r1a+a12", true, "3AB12345CD678EF9-Z", "3AB1234-5CD67-8EF9-Z", "R1A+A12",
       "F2"},
      {"3AB1234-5CD67-8EF9-Z", "R1AA12", true, "3AB12345CD678EF9-Z", "3AB1234-5CD67-8EF9-Z", "R1A+A12", "F2"},
      {"3AB1234-5CD67-8EF1", "", true, "3AB12345CD678EF1", "3AB1234-5CD67-8EF1", "", "F"},
      {"0ab1234", "", false, "", "", "", "X"},
      {"", "", false, "", "", "", "XX"},
  };
  // One normaliser serves all rows, so the failing rows after the good ones also prove that a
  // failed load clears the earlier result.
  tPartNoNormalizer lNormalizer;
  for (const TNormalizeCase& c : lCases) {
    SCOPED_TRACE(c.vValue);
    tPartNoRec lNumber = tPartNoRec::Create(c.vValue);
    lNumber.SetOptions(c.vOptions);
    EXPECT_EQ(lNormalizer.LoadNumber(lNumber), c.vResult);
    const tPartNoRec lNormalized = lNormalizer.NormalizedNumber();
    const tPartNoRec lReadable = lNormalizer.ReadableNumber();
    EXPECT_EQ(lNormalized.Value(), c.vNormalized);
    EXPECT_EQ(lReadable.Value(), c.vReadable);
    for (const tPartNoRec& lRec : {lNormalized, lReadable}) {
      EXPECT_EQ(lRec.Options(), c.vOptionsOut);
      EXPECT_EQ(lRec.NormByte(), c.vNormByte);
    }
  }
  // The normaliser's answer is a record like any other.
  ASSERT_TRUE(lNormalizer.LoadNumber(tPartNoRec::Create("3AB1234-5CD67-8EF9-Z", "R1A+A12", "")));
  // The options follow the Z directly, without a blank, in the form the split test takes apart.
  EXPECT_EQ(lNormalizer.ReadableNumber().GetCompleteNumber(), "3AB1234-5CD67-8EF9-ZR1A+A12");
}

TEST_F(PartNoNormalizer, WithoutTheLibraryNothingIsNormalised) {
  QTemporaryDir lEmpty;
  // Replaces the folder set by the fixture with an empty one, so no library can be found there;
  // TearDown resets it.
  SetTrimlibFolder(lEmpty.path());
  tPartNoNormalizer lNormalizer;
  EXPECT_FALSE(lNormalizer.LoadNumber(tPartNoRec::Create("3AB1234-5CD67-8EF1")));
  EXPECT_EQ(lNormalizer.NormalizedNumber().Value(), "");
  EXPECT_EQ(lNormalizer.ReadableNumber().Value(), "");
}

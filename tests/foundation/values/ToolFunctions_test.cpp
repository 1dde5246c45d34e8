/*
 * Checks a mixed set of helpers that cut, match, encode and convert text, take paths apart, and
 * probe, delete and run files. The text and path tests are mostly tables whose literals pass
 * through S(), and a failure prints the input. The file tests work in a temporary folder made for
 * each test, so they can lock, delete and change permissions without touching other data. They
 * need a POSIX system for flock, file modes and the shell script.
 */
#include "foundation/values/ToolFunctions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <limits>

#include "TestSupport.h"
#include "foundation/values/ValueConversion.h"
#include "foundation/values/WindowsInfo.h"

namespace {

// Reads the literal as UTF-8, so "ä" becomes one character and not two.
QString S(const char* p) { return QString::fromUtf8(p); }

// ---- strings ----------------------------------------------------------------

TEST(ToolStringTest, CutToken) {
  // The text is changed in place: the token is returned, the rest stays in the variable, and the
  // delimiter belongs to neither. If the delimiter is empty or not found, the whole text is the
  // token. An empty token does not mean the end, as "/a" gives "" and leaves "a".
  struct Case {
    const char* text;
    const char* delimiter;
    const char* token;
    const char* rest;
  } cases[] = {
      {"a/b/c", "/", "a", "b/c"},     {"abc", "/", "abc", ""}, {"", "/", "", ""},
      {"a::b::c", "::", "a", "b::c"}, {"/a", "/", "", "a"},    {"a", "", "a", ""},
  };
  for (const Case& c : cases) {
    QString text = S(c.text);
    EXPECT_EQ(CutToken(text, S(c.delimiter)), S(c.token)) << c.text;
    EXPECT_EQ(text, S(c.rest)) << c.text;
  }
}

TEST(ToolStringTest, CutLastToken) {
  // The mirror image of CutToken: the cut is at the last delimiter, so "a.b.c" returns "c" and
  // leaves "a.b". Without a delimiter the whole text is returned and nothing is left.
  struct Case {
    const char* text;
    const char* delimiter;
    const char* tail;
    const char* rest;
  } cases[] = {
      {"a.b.c", ".", "c", "a.b"},
      {"abc", ".", "abc", ""},
      {"a.", ".", "", "a"},
      {"x--y--z", "--", "z", "x--y"},
  };
  for (const Case& c : cases) {
    QString text = S(c.text);
    EXPECT_EQ(CutLastToken(text, S(c.delimiter)), S(c.tail)) << c.text;
    EXPECT_EQ(text, S(c.rest)) << c.text;
  }
}

TEST(ToolStringTest, TrimTextBoth) {
  // Repeats are removed as well, here two line ends in front and one behind. A text made up of
  // nothing else becomes empty.
  EXPECT_EQ(TrimTextBoth(S("\r\n\r\nabc\r\n"), S("\r\n")), S("abc"));
  EXPECT_EQ(TrimTextBoth(S("xxaxx"), S("x")), S("a"));
  EXPECT_EQ(TrimTextBoth(S("abab"), S("ab")), QString());
  EXPECT_EQ(TrimTextBoth(S("abc"), QString()), S("abc"));  // no endless loop
}

TEST(ToolStringTest, FillPlaceholders) {
  // Values are used in order, and inserted text is searched again. "%s!" becomes "x%s!" with the
  // first value, and the second then fills the new placeholder to give "xy!". Placeholders without
  // a value stay as they are, and surplus values are dropped.
  struct Case {
    const char* text;
    QStringList values;
    const char* result;
  } cases[] = {
      {"%s und %s", {S("a"), S("b")}, "a und b"},
      {"%s %s %s", {S("a"), S("b")}, "a b %s"},
      {"%s", {S("a"), S("b")}, "a"},
      {"%s!", {S("x%s"), S("y")}, "xy!"},  // an element's own placeholder takes the next one
      {"100%", {S("a")}, "100%"},
      {"%s", {}, "%s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(S(c.text), c.values), S(c.result)) << c.text;
}

TEST(ToolStringTest, TextMatchesMask) {
  // The mask has to cover the whole text, so "a" does not match "ab". For "abxbyd" and "a*b?d" the
  // first "b" leads nowhere, because "d" does not follow two places on; the star has to stretch to
  // the second "b". Case is ignored character by character: "ß" is not widened to "SS", so "Masse"
  // does not match "MAßE". A "]" closes a set at once, which leaves "[]" empty.
  struct Case {
    const char* text;
    const char* mask;
    bool match;
  } cases[] = {
      {"", "*", true},
      {"abc", "*", true},
      {"abc", "A?C", true},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "b*", false},
      {"abc", "a*b*c", true},
      {"abxbyd", "a*b?d", true},
      {"a1", "a[0-9]", true},
      {"ax", "a[0-9]", false},
      {"ac", "a[!b]", true},
      {"ab", "a[!b]", false},
      {"B", "[a-c]", true},
      {"abc", "a[", false},
      {"x.txt", "*.TXT", true},
      {"Ärger", "ä*", true},
      {"abc", "", false},
      {"", "", true},
      {"ab", "a", false},
      {"a", "a?", false},
      {"Maße", "MA?E", true},
      {"Maße", "maße", true},
      {"Masse", "MAßE", false},
      // blanks count as characters, at either end
      {" abc", "abc", false},
      {" abc", " abc", true},
      {"abc ", "abc", false},
      {"abc ", "abc?", true},
      {"abc ", "*c ", true},
      // sets: ranges, a "-" at the end, empty and reversed ones, upper-cased
      {"a-", "a[x-]", true},
      {"É", "é", true},
      {"é", "[à-ê]", true},
      {"ä", "[!ä]", false},
      {"b", "[!ä]", true},
      {"a", "[]", false},
      {"]", "[]]", false},
      {"x", "[z-a]", false},
      {"x", "[!z-a]", true},
      {"ab", "*[B-C]", true},
      {"7QX2 214-1KG40-0XB0", "7qx2 *-?kg4[0-9]-*", true},
      // runs
      {"abc", "**c", true},
      {"", "?", false},
      {"abc", "*?", true},
      {"aXbXc", "a*X*c", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextMatchesMask(S(c.text), S(c.mask)), c.match) << c.text << " " << c.mask;
}

// One parsed mask tested on many texts in turn, and its copies, answer as
// the mask parsed anew for each text.
TEST(ToolStringTest, TextMaskParsedOnce) {
  // The expected answers come from TextMatchesMask, which the table above pins down. The masks
  // include unclosed, empty and reversed sets, so odd masks have to survive parsing once and being
  // copied as well.
  const char* const kMasks[] = {"*",      "?",      "",        " ",     "a*",    "*c",   "A?C",
                                "[a-c]*", "[!a-c]", "a[0-9]?", "a[",    "[]",    "ä*",   "*É",
                                "MA?E",   "3qf40*", "* 214-*", "*[x-]", "[z-a]", "abc ", " abc"};
  const char* const kTexts[] = {"",     "a",     "abc",  "ABC",  "a1x",     "ax",   "Ärger",          "cafÉ",
                                "Maße", "MASSE", " abc", "abc ", "3QF40 1", "3qf4", "7QX2 214-1KG40", "-",
                                "x"};
  for (const char* lMaskText : kMasks) {
    SCOPED_TRACE(lMaskText);
    const TTextMask lMask(S(lMaskText));
    EXPECT_EQ(lMask.Mask(), S(lMaskText));
    TTextMask lCopy;
    {
      // The original is destroyed at the end of this block, before the copy is used. A copy that
      // still pointed into the original's data would fail below.
      const TTextMask lOriginal(S(lMaskText));
      lCopy = lOriginal;
    }
    for (const char* lText : kTexts) {
      const bool lExpected = TextMatchesMask(S(lText), S(lMaskText));
      EXPECT_EQ(lMask.Matches(S(lText)), lExpected) << lText;
      EXPECT_EQ(lCopy.Matches(S(lText)), lExpected) << lText;
    }
  }
  // A default mask is the empty one.
  EXPECT_TRUE(TTextMask().Matches(QString()));
  EXPECT_FALSE(TTextMask().Matches(S("a")));
}

TEST(ToolStringTest, WildcardMatches) {
  // Brackets are ordinary characters here, unlike in TextMatchesMask: "a[0-9]" does not match
  // "a1", but "a[1].*" matches "a[1].txt". A star also runs across a slash, so "*f" matches
  // "dir/f".
  struct Case {
    const char* text;
    const char* mask;
    bool match;
  } cases[] = {
      {"a[1].txt", "a[1].*", true}, {"a1", "a[0-9]", false}, {"A.TXT", "a.txt", true}, {"ab", "a?", true},
      {"dir/f", "*f", true},        {"", "", true},          {"x", "", false},         {" a", "a", false},
      {"Maße", "MA?E", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatches(S(c.text), S(c.mask)), c.match) << c.text << " " << c.mask;
}

// The order of QString::compare without case, whichever path a pair takes:
// ASCII in place, or QString from the first other character on.
TEST(ToolStringTest, CompareTextNoCase) {
  // The signs "_", "[" and "@" reveal which way case is folded. "_" is 95 and sorts before a small
  // "b" (98) but after a capital "B" (66), so folding to capitals would reverse "a_" and "ab".
  // Pairs such as "ab ä" and "ab" differ only after an ASCII beginning.
  const QStringList kTexts{"",    "a",     "A",      "ab",   "AB",     "aB_", "a_",   "a[",  "a@",   "7QX2",
                           "7qx2 214", "Ä", "ä",    "aä",   "AÄ",     "ab ä", "é",  "E",   "ß",    "SS",
                           "z",   "Z\u0101", "\u00ff", "~"};
  // Only the result of QString::compare is reduced to its sign. CompareTextNoCase is compared as
  // it is and so has to return exactly -1, 0 or 1.
  const auto lSign = [](int pOrder) { return pOrder < 0 ? -1 : (pOrder > 0 ? 1 : 0); };
  // Both loops run over the full list, so each pair is tested in both orders and each text also
  // against itself.
  for (const QString& a : kTexts)
    for (const QString& b : kTexts)
      EXPECT_EQ(CompareTextNoCase(a, b), lSign(a.compare(b, Qt::CaseInsensitive)))
          << a.toStdString() << " / " << b.toStdString();
}

TEST(ToolStringTest, URLEncodeText) {
  // A blank becomes "%20" and not "+". Letters, digits and "-._~" pass unchanged, while "ü" is the
  // two bytes C3 BC and gives "%C3%BC".
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b", "a%20b"},
      {"Müller-Straße", "M%C3%BCller-Stra%C3%9Fe"},  // UTF-8 bytes of non-ASCII characters
      {"!#$%&'()*+,/:;=?@[]", "%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
      {"a\tb\r\n", "a%09b%0D%0A"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(URLEncodeText(S(c.in)), S(c.out)) << c.in;
}

TEST(ToolStringTest, HTMLEncodeTextEscapesOnce) {
  // The "&" of a written reference must not be encoded again: "&" gives "&#38;", not a reference
  // within a reference. The emoji takes two QChars but has the single code 128512. Text after a
  // zero character is dropped, and the input is a QString so that this row can hold one.
  struct Case {
    QString in;
    const char* out;
  } cases[] = {
      {S("a<b"), "a&#60;b"},
      {S("Tom & \"Jerry\""), "Tom&#32;&#38;&#32;&#34;Jerry&#34;"},
      {S("x_[1]"), "x_[1]"},
      {S("ä;"), "&#228;&#59;"},
      {S("😀"), "&#128512;"},  // one reference for the whole character
      {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(HTMLEncodeText(c.in), S(c.out)) << c.out;
}

TEST(ToolStringTest, IsValidFloatStr) {
  // These settings make the comma the decimal sign, so "1.5" is refused. A point that groups
  // thousands is refused as well, as in "1.000,5".
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(IsValidFloatStr(S("1,5")));
  EXPECT_TRUE(IsValidFloatStr(S("-2E3")));
  EXPECT_FALSE(IsValidFloatStr(S("1.5")));
  EXPECT_FALSE(IsValidFloatStr(S("1.000,5")));
  EXPECT_FALSE(IsValidFloatStr(QString()));
}

TEST(ToolStringTest, HexStrToInt) {
  // One leading "$" is optional, and no digits at all count as 0 and not as an error. The result
  // is a signed 32-bit number: "FFFFFFFF" sets all its bits and reads as -1.
  struct Case {
    const char* in;
    qint32 value;
  } cases[] = {
      {"$FF", 255},
      {"ff", 255},
      {"", 0},
      {"$", 0},
      {"FFFFFFFF", -1},
      {"7fffffff", 2147483647},
      {"123456789", 0x23456789},  // the ninth digit shifts the first out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexStrToInt(S(c.in)), c.value) << c.in;
    // A default of -5 differs from the values in the table, so falling back to it by mistake would
    // show.
    EXPECT_EQ(HexStrToIntDef(S(c.in), -5), c.value) << c.in;
  }
  for (const char* bad : {"G1", "0x10", "-1", "$$1", " 1"}) {
    // The message is part of what is checked, which EXPECT_THROW could not do. If nothing is
    // thrown, ADD_FAILURE reports the text that was accepted.
    try {
      HexStrToInt(S(bad));
      ADD_FAILURE() << bad << " was read";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "No Hex-Number");
    }
    EXPECT_EQ(HexStrToIntDef(S(bad), -5), -5) << bad;
  }
}

TEST(ToolStringTest, VariantUTF8ToString) {
  // A null variant and an empty byte array both give an empty text. An invalid QVariant() is not
  // taken for null and throws, and so does a variant that already holds a QString.
  EXPECT_EQ(VariantUTF8ToString(VarNull()), QString());
  EXPECT_EQ(VariantUTF8ToString(QVariant(QByteArray("M\xc3\xbcller"))), S("Müller"));
  EXPECT_EQ(VariantUTF8ToString(QVariant(QByteArray())), QString());
  EXPECT_THROW(VariantUTF8ToString(QVariant(S("text"))), EConvertError);
  EXPECT_THROW(VariantUTF8ToString(QVariant()), EConvertError);
}

// ---- names and paths --------------------------------------------------------

TEST(ToolPathTest, NumberedAndFreeNames) {
  // The number goes directly before the extension, and 0 is written only if the last argument is
  // true. The point in the folder "a.b" does not start an extension, so "README" gets its number
  // at the end.
  EXPECT_EQ(BuildNumberedFilename(S("LOG_20160117.LOG"), 2, false), S("LOG_201601172.LOG"));
  EXPECT_EQ(BuildNumberedFilename(S("LOG_20160117.LOG"), 0, false), S("LOG_20160117.LOG"));
  EXPECT_EQ(BuildNumberedFilename(S("LOG_20160117.LOG"), 0, true), S("LOG_201601170.LOG"));
  EXPECT_EQ(BuildNumberedFilename(S("C:\\a.b\\README"), 3, false), S("C:\\a.b\\README3"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString report = dir.filePath(S("report.pdf"));
  // A name that is still free comes back unchanged. Once it is taken, ".1" goes before the
  // extension, and the count rises until no such file exists.
  EXPECT_EQ(GetFreeFilename(report), report);
  ASSERT_TRUE(testsupport::writeFile(report, "x"));
  EXPECT_EQ(GetFreeFilename(report), dir.filePath(S("report.1.pdf")));
  ASSERT_TRUE(testsupport::writeFile(dir.filePath(S("report.1.pdf")), "x"));
  EXPECT_EQ(GetFreeFilename(report), dir.filePath(S("report.2.pdf")));
  // A name written with backslashes keeps them.
  const QString windowsStyle = QString(report).replace(QLatin1Char('/'), QLatin1Char('\\'));
  EXPECT_EQ(GetFreeFilename(windowsStyle),
            QString(dir.filePath(S("report.2.pdf"))).replace(QLatin1Char('/'), QLatin1Char('\\')));
}

TEST(ToolPathTest, ExtractFilenameOnly) {
  // Without the extension, the name is cut at its last point, so "a.b.txt" gives "a.b". A name
  // with no point, like "README", gives an empty answer in that mode. Slash and backslash both end
  // the folder part.
  struct Case {
    const char* path;
    bool withExtension;
    const char* name;
  } cases[] = {
      {"C:\\x\\README", false, ""},        {"C:\\x\\a.b.txt", false, "a.b"},
      {"C:\\x\\a.b.txt", true, "a.b.txt"}, {"/opt/x/file.ini", false, "file"},
      {"plain.txt", false, "plain"},       {"dir.d/name", true, "name"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFilenameOnly(S(c.path), c.withExtension), S(c.name)) << c.path;
}

TEST(ToolPathTest, ResolveRelativePath) {
  // The base is a folder, and each leading ".." takes one level off it: "C:\\a\\b" with
  // "..\\..\\d.txt" gives "C:\\d.txt". A backslash at the start of the relative part does not lead
  // to the root, and an empty base leaves the relative part unchanged.
  struct Case {
    const char* base;
    const char* relative;
    const char* result;
  } cases[] = {
      {"C:\\a\\b", "..\\c\\d.txt", "C:\\a\\c\\d.txt"},
      {"C:\\a\\b", ".\\d.txt", "C:\\a\\b\\d.txt"},
      {"C:\\a\\b\\", "\\d.txt", "C:\\a\\b\\d.txt"},
      {"C:\\a\\b", "..\\..\\d.txt", "C:\\d.txt"},
      {"C:\\", "..\\x", "C:\\x"},  // never above the root
      {"/opt/lumora/data", "../pics/a.png", "/opt/lumora/pics/a.png"},
      {"/a", "../../x", "/x"},
      {"", "x.txt", "x.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveRelativePath(S(c.base), S(c.relative)), S(c.result)) << c.relative;
}

TEST(ToolPathTest, IsValidFilename) {
  EXPECT_TRUE(IsValidFilename(QString()));
  EXPECT_TRUE(IsValidFilename(S("Angebot 12 (neu).xml")));
  // One forbidden character at a time is placed between two harmless letters, so a failure points
  // to that character by its code.
  for (QChar c : S("<>:\"/|\\?*")) EXPECT_FALSE(IsValidFilename(S("a") + c + S("b"))) << int(c.unicode());
}

// ---- files ------------------------------------------------------------------

class ToolFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }
  QString path(const char* pName) const { return vDir.filePath(S(pName)); }
  QTemporaryDir vDir;
};

TEST_F(ToolFileTest, IsFileInUseSeesTheAdvisoryLock) {
  // A true answer does not prove that another program holds the file: one that is missing or
  // cannot be opened for writing also counts as in use.
  EXPECT_TRUE(IsFileInUse(path("missing.txt")));
  EXPECT_TRUE(IsFileInUse(vDir.path()));  // a folder cannot be opened for writing

  const QString file = path("cart.xml");
  ASSERT_TRUE(testsupport::writeFile(file, "data"));
  EXPECT_FALSE(IsFileInUse(file));

  const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, not to the process. The probe opens the
  // file anew and so meets this lock although it runs in the same process.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(IsFileInUse(file));
  EXPECT_TRUE(IsFileInUse(QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'))));
  // The probe must not have dropped the holder's lock.
  const int other = ::open(QFile::encodeName(file).constData(), O_RDWR);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
  ::close(fd);
  // Closing the holder's descriptor released the lock, so the file counts as free again.
  EXPECT_FALSE(IsFileInUse(file));
}

TEST_F(ToolFileTest, GetFileSizeByName) {
  ASSERT_TRUE(testsupport::writeFile(path("b.txt"), "12345"));
  ASSERT_TRUE(testsupport::writeFile(path("a.TXT"), "123"));
  ASSERT_TRUE(testsupport::writeFile(path("README"), "1234567"));
  ASSERT_TRUE(QDir(vDir.path()).mkdir(S("sub.d")));

  EXPECT_EQ(GetFileSizeByName(path("b.txt")), 5);
  // "a.TXT" with 3 bytes and "b.txt" with 5 both match. The different sizes tell which one was
  // taken.
  EXPECT_EQ(GetFileSizeByName(path("*.txt")), 3);  // first by name, case ignored
  EXPECT_EQ(GetFileSizeByName(path("b.t?t")), 5);
  EXPECT_EQ(GetFileSizeByName(path("READ*.*")), 7);  // "*.*" also finds names without "."
  // A folder that matches gives 0, while -1 is kept for no match at all.
  EXPECT_EQ(GetFileSizeByName(path("sub.d")), 0);
  EXPECT_EQ(GetFileSizeByName(path("*.pdf")), -1);
  EXPECT_EQ(GetFileSizeByName(path("missing.txt")), -1);
}

TEST_F(ToolFileTest, DeleteFolderAndFiles) {
  ASSERT_TRUE(testsupport::writeFile(path("tree/a/b/c.txt"), "x"));
  ASSERT_TRUE(testsupport::writeFile(path("tree/d.txt"), "x"));
  EXPECT_TRUE(DeleteFolder(QString(path("tree")).replace(QLatin1Char('/'), QLatin1Char('\\'))));
  EXPECT_FALSE(QFileInfo::exists(path("tree")));
  EXPECT_FALSE(DeleteFolder(path("tree")));
  EXPECT_FALSE(DeleteFolder(QString()));  // not the working folder

  ASSERT_TRUE(testsupport::writeFile(path("a.tmp"), "x"));
  ASSERT_TRUE(testsupport::writeFile(path("B.TMP"), "x"));
  ASSERT_TRUE(testsupport::writeFile(path("c.txt"), "x"));
  // This folder matches the mask "*.tmp" by its name but has to survive with its content, since
  // the mask is meant for files.
  ASSERT_TRUE(testsupport::writeFile(path("keep.tmp/inner.txt"), "x"));
  QFile::setPermissions(path("a.tmp"), QFile::ReadOwner);  // read-only goes too
  EXPECT_TRUE(DeleteFilesByMask(vDir.path(), S("*.tmp")));
  EXPECT_FALSE(QFileInfo::exists(path("a.tmp")));
  EXPECT_FALSE(QFileInfo::exists(path("B.TMP")));
  EXPECT_TRUE(QFileInfo::exists(path("c.txt")));
  EXPECT_TRUE(QFileInfo::exists(path("keep.tmp/inner.txt")));
  // Having nothing to delete counts as success here, even if the folder is missing. DeleteFolder
  // and ForceDeleteFile answer false when their target does not exist.
  EXPECT_TRUE(DeleteFilesByMask(vDir.path(), S("*.none")));
  EXPECT_TRUE(DeleteFilesByMask(path("missing"), S("*")));

  EXPECT_FALSE(ForceDeleteFile(path("missing.txt")));
  EXPECT_TRUE(ForceDeleteFile(path("c.txt")));

  // A link goes; the read-only file it points to keeps its mode.
  ASSERT_TRUE(testsupport::writeFile(path("target.txt"), "x"));
  QFile::setPermissions(path("target.txt"), QFile::ReadOwner);
  ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
  // Changing permissions through a link acts on its target. Making "link.txt" writable before the
  // removal would therefore alter "target.txt", which the last check rules out.
  EXPECT_TRUE(ForceDeleteFile(path("link.txt")));
  EXPECT_FALSE(QFileInfo(path("link.txt")).isSymLink());
  EXPECT_FALSE(QFile::permissions(path("target.txt")).testFlag(QFile::WriteOwner));
}

TEST_F(ToolFileTest, IsFolderWritable) {
  const QString user = GetWindowsUserName();
  // Named like a leftover probe file of the current user, which IsFolderWritable is expected to
  // clear away. The file carrying another user's name has to stay.
  const QString stale = vDir.path() + S("/Tmp_") + user + S("_1.txt");
  const QString foreign = path("Tmp_someoneelse_1.txt");
  ASSERT_TRUE(testsupport::writeFile(stale, "x"));
  ASSERT_TRUE(testsupport::writeFile(foreign, "x"));

  EXPECT_TRUE(IsFolderWritable(vDir.path() + QLatin1Char('/')));
  EXPECT_TRUE(IsFolderWritable(vDir.path()));
  EXPECT_FALSE(QFileInfo::exists(stale));
  // The second condition waives the check when the account running the test has a name that begins
  // like the foreign one.
  EXPECT_TRUE(QFileInfo::exists(foreign) || user.startsWith(S("someoneelse")));
  // No probe file of this user may remain after the two calls, neither the old one nor their own.
  const QStringList left = QDir(vDir.path()).entryList({S("Tmp_") + user + S("_*")}, QDir::Files);
  EXPECT_TRUE(left.isEmpty()) << left.join(S(", ")).toStdString();

  // errno is cleared first so that ENOENT can come only from this call. Callers can read there why
  // the folder was refused.
  errno = 0;
  EXPECT_FALSE(IsFolderWritable(path("missing/")));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(ToolFileTest, ExecuteFile) {
  EXPECT_FALSE(ExecuteFile(path("missing.sh"), QString(), true));

  // The script writes its arguments into its working folder, which must be
  // its own folder.
  const QString script = path("bin/run.sh");
  // The script writes one argument per line, so the file shows how the arguments were split. Each
  // run overwrites out.txt.
  ASSERT_TRUE(testsupport::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > out.txt\n"));
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // A single string is split at blanks, and quotes hold a group together and are then removed.
  // This one gives two arguments, "one" and "two words".
  ASSERT_TRUE(ExecuteFile(script, S("one \"two words\""), true));
  EXPECT_EQ(testsupport::readFile(path("bin/out.txt")), QByteArray("one\ntwo words\n"));

  // Arguments given one by one stay as they are: quotes and blanks included.
  ASSERT_TRUE(ExecuteFile(script, QStringList{S("\"one\" two"), S("--x=$HOME"), QString()}, true));
  // "$HOME" arrives unexpanded, so no shell has read the arguments. The empty third argument is
  // not lost: it makes the blank line at the end.
  EXPECT_EQ(testsupport::readFile(path("bin/out.txt")), QByteArray("\"one\" two\n--x=$HOME\n\n"));

  // Removing the old file keeps its content from being mistaken for the new result. With false as
  // last argument the call need not wait for the script, so the test polls for up to 20 seconds.
  ASSERT_TRUE(QFile::remove(path("bin/out.txt")));
  ASSERT_TRUE(ExecuteFile(script, S("three"), false));
  QDeadlineTimer deadline(20000);
  // Waits for the full content and not just for the file, because the shell creates out.txt empty
  // before the loop writes to it.
  while (testsupport::readFile(path("bin/out.txt")) != "three\n" && !deadline.hasExpired())
    QThread::msleep(20);
  EXPECT_EQ(testsupport::readFile(path("bin/out.txt")), QByteArray("three\n"));
}

TEST(ToolMiscTest, StrToBoolDef) {
  // Running each text with both defaults shows who decided. Equal answers come from the text, as
  // for "0.0" or " 2 ", while differing ones mean the text was not understood and the default was
  // returned, as for "yes", "1x" and the empty text.
  struct Case {
    const char* text;
    bool withFalse;  // the answer with the default false
    bool withTrue;
  };
  const Case cases[] = {
      {"0", false, false},   {"1", true, true},    {"-1", true, true},      {" 2 ", true, true},
      {"0.0", false, false}, {"True", true, true}, {"FALSE", false, false}, {"true ", true, true},
      {"yes", false, true},  {"abc", false, true}, {"", false, true},       {"1x", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToBoolDef(S(c.text), false), c.withFalse) << c.text;
    EXPECT_EQ(StrToBoolDef(S(c.text), true), c.withTrue) << c.text;
  }
}

TEST(ToolMiscTest, GetTempFolder) {
  const QString temp = GetTempFolder();
  // The closing slash lets callers append a file name directly.
  EXPECT_TRUE(temp.endsWith(QLatin1Char('/')));
  EXPECT_TRUE(QFileInfo(temp).isDir());
}

}  // namespace

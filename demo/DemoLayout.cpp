/*
 * Derives the folder paths of the demo installation from one root and gives its writers a context
 * with a single sticky error. The first failure stays in vError; after it makeDir refuses, and as
 * both file writers call makeDir first, they write nothing more. writeXml builds its text in
 * memory and goes through writeFile, so the same rule holds for it.
 */
#include "demo/DemoLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <pugixml.hpp>
#include <sstream>

#include "foundation/files/OwnerOnlyFile.h"

// Members initialise in declaration order, so root must stay declared first and dataDir before
// releaseDir.
TDemoLayout::TDemoLayout(const QString& pRoot)
    : root(QDir::cleanPath(QFileInfo(pRoot).absoluteFilePath())),
      programDir(root + QStringLiteral("/Program")),
      dataDir(root + QStringLiteral("/Data")),
      releaseDir(dataDir + QLatin1Char('/') + QLatin1String(kDemoRelease)),
      usersDir(root + QStringLiteral("/Users/Personal")),
      allUsersDir(root + QStringLiteral("/Users/AllUsers")),
      archiveDir(root + QStringLiteral("/Users/Archive")) {}

QByteArray DemoAnsi(const QString& pText) {
  // The characters Windows-1252 places in 0x80..0x9F; the rest is Latin-1.
  static const std::pair<char16_t, char> kExtra[] = {
      {u'\u20AC', '\x80'}, {u'\u201A', '\x82'}, {u'\u201E', '\x84'}, {u'\u2026', '\x85'},
      {u'\u2018', '\x91'}, {u'\u2019', '\x92'}, {u'\u201C', '\x93'}, {u'\u201D', '\x94'},
      {u'\u2022', '\x95'}, {u'\u2013', '\x96'}, {u'\u2014', '\x97'}, {u'\u2122', '\x99'}};
  QByteArray tOut;
  tOut.reserve(pText.size());
  for (const QChar tChar : pText) {
    const char16_t tCode = tChar.unicode();
    // U+0080 to U+009F are left to the table: U+20AC becomes 0x80, while U+0081 has no entry and
    // becomes "?". A character beyond U+FFFF arrives as two surrogates and gives two question
    // marks.
    if (tCode < 0x80 || (tCode >= 0xA0 && tCode <= 0xFF)) {
      tOut += char(tCode);
      continue;
    }
    char tMapped = '?';
    for (const auto& [tFrom, tTo] : kExtra)
      if (tFrom == tCode) tMapped = tTo;
    tOut += tMapped;
  }
  return tOut;
}

bool TDemoContext::fail(const QString& pText) {
  // An empty text would leave ok() true, so pass a message.
  if (vError.isEmpty()) vError = pText;
  return false;
}

bool TDemoContext::makeDir(const QString& pPath) {
  if (!ok()) return false;
  if (!QDir().mkpath(pPath)) return fail(QStringLiteral("Cannot create the folder %1").arg(pPath));
  return true;
}

bool TDemoContext::writeFile(const QString& pPath, const QByteArray& pBytes) {
  if (!makeDir(QFileInfo(pPath).absolutePath())) return false;
  QSaveFile tFile(pPath);
  // Until commit succeeds, an existing file at pPath keeps its old content.
  if (!tFile.open(QIODevice::WriteOnly) || tFile.write(pBytes) != pBytes.size() || !tFile.commit())
    return fail(QStringLiteral("Cannot write %1: %2").arg(pPath, tFile.errorString()));
  return true;
}

bool TDemoContext::writeOwnerOnlyFile(const QString& pPath, const QByteArray& pBytes) {
  if (!makeDir(QFileInfo(pPath).absolutePath())) return false;
  QString tError;
  if (!WriteOwnerOnlyFile(pPath, pBytes, &tError)) return fail(tError);
  return true;
}

bool TDemoContext::writeXml(const QString& pPath, const pugi::xml_document& pDoc) {
  std::ostringstream tOut;
  pDoc.save(tOut, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string tText = tOut.str();
  return writeFile(pPath, QByteArray(tText.data(), qsizetype(tText.size())));
}

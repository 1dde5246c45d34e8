#include "foundation/values/WindowsInfo.h"

#include <grp.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <cctype>
#include <vector>

#ifndef LUMORA_VERSION
#define LUMORA_VERSION "0.0.0.0"
#endif

namespace {

// Linux binaries carry no version resource; ours carry this marker, which
// GetFileVersionString looks for in a program file.
[[gnu::used]] const char kVersionMarker[] = "LUMORA-FILE-VERSION:" LUMORA_VERSION;
// Must match the start of kVersionMarker character for character; otherwise the search in
// GetFileVersionString finds nothing.
constexpr QByteArrayView kMarkerPrefix("LUMORA-FILE-VERSION:");

// "1.2" gives "1.2.0.0"; false unless one to four numbers of 0..65535.
bool normaliseVersion(const QString& pText, QString& pVersion) {
  // An empty text splits into one empty part, which toUInt refuses, so "" and "1..2" both fail.
  const QStringList parts = pText.split(QLatin1Char('.'));
  if (parts.size() > 4) return false;
  QStringList out;
  for (const QString& p : parts) {
    bool ok = false;
    const uint n = p.toUInt(&ok);
    if (!ok || n > 0xFFFF) return false;
    out << QString::number(n);
  }
  while (out.size() < 4) out << QStringLiteral("0");
  // Written on success alone; after a refusal the caller's text is as it was.
  pVersion = out.join(QLatin1Char('.'));
  return true;
}

// Takes the quotes off a value. Single-quoted text is kept as it stands; in double-quoted text a
// backslash gives way to the character after it, so "a\"b" becomes a"b. Text without a matching
// pair comes back unchanged.
QString unquote(const QString& pValue) {
  if (pValue.size() >= 2 && pValue.front() == QLatin1Char('\'') && pValue.back() == QLatin1Char('\'')) {
    return pValue.mid(1, pValue.size() - 2);
  }
  if (pValue.size() < 2 || pValue.front() != QLatin1Char('"') || pValue.back() != QLatin1Char('"'))
    return pValue;
  QString out;
  const QString inner = pValue.mid(1, pValue.size() - 2);
  for (qsizetype i = 0; i < inner.size(); ++i) {
    // A backslash in last place has nothing to escape and is kept.
    if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size()) ++i;
    out.append(inner[i]);
  }
  return out;
}

// Fills the fields whose keys are present and leaves the others alone, so a file that can't be
// opened changes nothing. If a key is repeated, the last line wins.
void readOSRelease(const QString& pFileName, TOSVersionInfo& pInfo) {
  QFile file(pFileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // eq <= 0 drops lines without "=" as well as those with no key before it.
    if (line.startsWith(QLatin1Char('#')) || eq <= 0) continue;
    const QString key = line.left(eq);
    const QString value = unquote(line.mid(eq + 1));
    if (key == QLatin1String("NAME"))
      pInfo.vName = value;
    else if (key == QLatin1String("VERSION"))
      pInfo.vVersion = value;
    else if (key == QLatin1String("VERSION_ID"))
      pInfo.vVersionId = value;
    else if (key == QLatin1String("PRETTY_NAME"))
      pInfo.vPrettyName = value;
    else if (key == QLatin1String("ID"))
      pInfo.vId = value;
  }
}

bool groupIsAdmin(gid_t pGid) {
  // getgrgid_r puts the strings of the entry in here, so the buffer must live until gr_name has
  // been copied. An entry too large for it makes the call fail and counts as no admin group.
  std::vector<char> buffer(16384);
  group grp{};
  group* found = nullptr;
  if (getgrgid_r(pGid, &grp, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  const QByteArray name(found->gr_name);
  return name == "sudo" || name == "wheel" || name == "admin";
}

}  // namespace

QString GetWindowsUserName() {
  std::vector<char> buffer(16384);
  passwd pwd{};
  passwd* found = nullptr;
  // A user id without an entry returns 0 but leaves found null, hence both tests.
  if (getpwuid_r(geteuid(), &pwd, buffer.data(), buffer.size(), &found) != 0 || !found) return QString();
  return QString::fromLocal8Bit(found->pw_name);
}

TOSVersionInfo GetOSVersionInfo(const QString& pOSReleaseFile) {
  TOSVersionInfo info;
  if (!pOSReleaseFile.isEmpty()) {
    readOSRelease(pOSReleaseFile, info);
  } else if (QFile::exists(QStringLiteral("/etc/os-release"))) {
    readOSRelease(QStringLiteral("/etc/os-release"), info);
  } else {
    readOSRelease(QStringLiteral("/usr/lib/os-release"), info);
  }
  // Independent of the os-release part: the kernel fields are filled even when no such file was
  // read.
  utsname uts{};
  if (uname(&uts) == 0) {
    info.vKernelName = QString::fromLocal8Bit(uts.sysname);
    info.vKernelRelease = QString::fromLocal8Bit(uts.release);
    info.vMachine = QString::fromLocal8Bit(uts.machine);
    // "6.1.0-18-amd64": major, minor, then the patch level as build.
    const QStringList parts = info.vKernelRelease.section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'));
    // value() yields an empty text for an absent part and toInt makes 0 of it, so "6.1" gives
    // build number 0.
    info.vMajorVersion = parts.value(0).toInt();
    info.vMinorVersion = parts.value(1).toInt();
    info.vBuildNumber = parts.value(2).toInt();
  }
  return info;
}

QString GetWindowsVersionName() { return GetWindowsVersionName(GetOSVersionInfo()); }

QString GetWindowsVersionName(const TOSVersionInfo& pInfo) {
  if (!pInfo.vPrettyName.trimmed().isEmpty()) return pInfo.vPrettyName.trimmed();
  if (!pInfo.vName.trimmed().isEmpty()) return (pInfo.vName + QLatin1Char(' ') + pInfo.vVersion).trimmed();
  if (!pInfo.vKernelName.isEmpty())
    return (pInfo.vKernelName + QLatin1Char(' ') + pInfo.vKernelRelease).trimmed();
  return QStringLiteral("Unbekannte Windows-Version");
}

QString GetProgramVersion() {
  QString version;
  return normaliseVersion(QStringLiteral(LUMORA_VERSION), version) ? version : QStringLiteral("0.0.0.0");
}

QString GetFileVersionString(const QString& pFileName) {
  static const QString kNone = QStringLiteral("0.0.0.0");
  QFile file(QString(pFileName).replace(QLatin1Char('\\'), QLatin1Char('/')));
  // A file of no bytes has nothing to map and is treated like one that can't be opened.
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return kNone;
  const uchar* data = file.map(0, file.size());
  if (!data) return kNone;
  // A view into the mapping, which lasts as long as file; the version is therefore copied into a
  // QString before returning.
  const QByteArrayView content(data, file.size());
  // The prefix also stands alone in this code's constants; skip such hits.
  for (qsizetype pos = content.indexOf(kMarkerPrefix); pos >= 0;
       pos = content.indexOf(kMarkerPrefix, pos + 1)) {
    qsizetype end = pos + kMarkerPrefix.size();
    while (end < content.size() && (std::isdigit(static_cast<uchar>(content[end])) || content[end] == '.'))
      ++end;
    QString version;
    const QString text =
        QString::fromLatin1(content.sliced(pos + kMarkerPrefix.size(), end - pos - kMarkerPrefix.size()));
    if (end < content.size() && content[end] == '\0' && normaliseVersion(text, version)) return version;
  }
  return kNone;
}

bool IsUserAdmin() {
  if (geteuid() == 0) return true;
  const int count = getgroups(0, nullptr);
  if (count < 0) return false;
  // One entry more than counted, so that the size is never 0, which would make getgroups report
  // the count again instead of filling the list.
  std::vector<gid_t> groups(static_cast<size_t>(count) + 1);
  const int n = getgroups(static_cast<int>(groups.size()), groups.data());
  if (n < 0) return false;
  groups.resize(static_cast<size_t>(n));
  // POSIX leaves open whether getgroups includes the effective group, so it is added; a duplicate
  // merely costs a second lookup.
  groups.push_back(getegid());
  for (gid_t g : groups) {
    if (groupIsAdmin(g)) return true;
  }
  return false;
}

QString GetSystemLanguageName() {
  const QLocale system = QLocale::system();
  // The C locale names no real language and is reported as English.
  if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
    return QStringLiteral("EN");
  QString code = QLocale::languageToCode(system.language(), QLocale::ISO639Part1);
  // Languages without a two-letter code fall back to the part of the locale name before "_".
  if (code.isEmpty()) code = system.name().section(QLatin1Char('_'), 0, 0);
  return code.toUpper();
}

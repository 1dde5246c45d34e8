/*
 * Holds the update's identity (type, kind, release, sub-release, version), its order and key text,
 * the filters over it and the reading of description files. Versions are whole numbers of
 * ten-thousandths, so they compare exactly, and a text that cannot be read becomes 0.
 * LoadFromFile, LoadFromString and LoadFromBytes all end in LoadFromIni, which fills the fields,
 * lets MakesSense reject unusable ones and only then reads prerequisites, texts and links. Filters
 * reuse tUpdate for their own type, release and border version.
 */
#include "shell/UpdaterBaseClasses.h"

#include <QFileInfo>
#include <limits>

#include "foundation/log/LogInfo.h"
#include "foundation/text/IniFile.h"

namespace {

const QString kSectionVersion = QStringLiteral("VERSION");
const QString kSectionPrerequisite = QStringLiteral("PREREQUISITE");
const QString kSectionInfo = QStringLiteral("INFO");
const QString kFallbackLanguage = QStringLiteral("XX");

// Accepts only ASCII digits; QChar's own test would also take digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// ---- versions and codes -----------------------------------------------------

TUpdateVersion UpdateVersionFromText(const QString& pText) {
  // Reads an optional sign, digits and an optional "." with decimals. "1.05" gives 1 * 10000 + 500
  // = 10500. Malformed text such as "1,05" or "1.0a" gives 0, the same as a real zero.
  const QString tText = pText.trimmed();
  qsizetype i = 0;
  bool tNegative = false;
  if (i < tText.size() && (tText[i] == QLatin1Char('+') || tText[i] == QLatin1Char('-'))) {
    tNegative = tText[i] == QLatin1Char('-');
    ++i;
  }
  // Whole part: up to 14 digits keep ten-thousandths inside 64 bits.
  constexpr TUpdateVersion kMaxWhole = std::numeric_limits<TUpdateVersion>::max() / kUpdateVersionScale - 1;
  TUpdateVersion tWhole = 0;
  int tDigits = 0;
  for (; i < tText.size() && isDigit(tText[i]); ++i, ++tDigits) {
    tWhole = tWhole * 10 + tText[i].digitValue();
    // Tested after each digit, so the next multiplication cannot overflow; the 1 taken off the
    // limit leaves room for the decimals and the rounding.
    if (tWhole > kMaxWhole) return 0;
  }
  TUpdateVersion tFraction = 0;
  int tFractionDigits = 0;
  bool tRoundUp = false;
  if (i < tText.size() && tText[i] == QLatin1Char('.')) {
    for (++i; i < tText.size() && isDigit(tText[i]); ++i, ++tDigits, ++tFractionDigits) {
      // Four decimals are kept, the fifth decides the rounding and further ones are only checked
      // to be digits: "1.23456" gives 12345 + 1 = 12346.
      if (tFractionDigits < 4) {
        tFraction = tFraction * 10 + tText[i].digitValue();
      } else if (tFractionDigits == 4) {
        tRoundUp = tText[i].digitValue() >= 5;
      }
    }
  }
  // At least one digit is needed on either side of the point, so ".5" and "5." are valid and "."
  // is not. Leftover characters make the text invalid.
  if (tDigits == 0 || i != tText.size()) return 0;
  // Fills up short decimals: in "1.5" the 5 becomes 5000. Without this it would count as 5
  // ten-thousandths.
  for (int n = std::min(tFractionDigits, 4); n < 4; ++n) tFraction *= 10;
  // A round-up carries into the whole part by itself: "1.99995" gives 19999 + 1 = 20000.
  const TUpdateVersion tValue = tWhole * kUpdateVersionScale + tFraction + (tRoundUp ? 1 : 0);
  return tNegative ? -tValue : tValue;
}

QString UpdateVersionToKeyText(TUpdateVersion pVersion) {
  // Negating in unsigned arithmetic also works for the smallest 64-bit value, which has no
  // positive counterpart. 10500 becomes "1.0500", a form UpdateVersionFromText reads back.
  const quint64 tAbs = pVersion < 0 ? quint64(0) - quint64(pVersion) : quint64(pVersion);
  return (pVersion < 0 ? QStringLiteral("-") : QString()) + QString::number(tAbs / kUpdateVersionScale) +
         QLatin1Char('.') + QStringLiteral("%1").arg(tAbs % kUpdateVersionScale, 4, 10, QLatin1Char('0'));
}

bool ProgramVersionToUpdateVersion(const QString& pFileVersion, TUpdateVersion& pVersion) {
  const QStringList tParts = pFileVersion.split(QLatin1Char('.'));
  bool tOK = false;
  const uint tMajor = tParts.value(0).toUInt(&tOK);
  if (!tOK) return false;
  pVersion = UpdateVersionFromText(QString::number(tMajor) + QLatin1Char('.') + tParts.value(1) +
                                   tParts.value(2) + tParts.value(3));
  return true;
}

// Letter case counts. An unknown type becomes utNone, which MakesSense refuses.
quint8 UpdateTypeFromText(const QString& pText) {
  if (pText == QLatin1String("SOFTWARE")) return utSoftware;
  if (pText == QLatin1String("DATA")) return utData;
  if (pText == QLatin1String("CONF")) return utConfigurator;
  return utNone;
}

// Unlike the type, an unknown or missing kind is no error and means udCopy.
quint8 UpdateKindFromText(const QString& pText) {
  if (pText == QLatin1String("DIFFDB")) return udDiffDB;
  if (pText == QLatin1String("REPLACE")) return udReplace;
  if (pText == QLatin1String("INSTALLATION")) return udInstallation;
  return udCopy;
}

// ---- tUpdate ----------------------------------------------------------------

tUpdate::tUpdate() = default;

// Release and sub-release are stored in upper case, so SameUpdate can compare them directly.
tUpdate::tUpdate(quint8 pType, TUpdateVersion pBaseVersion, TUpdateVersion pVersion,
                 const QString& pSubRelease, const QString& pRelease, quint8 pDST)
    : vType(pType),
      vDST(pDST),
      vRelease(pRelease.toUpper()),
      vSubRelease(pSubRelease.toUpper()),
      vVersion(pVersion),
      vBaseVersion(pBaseVersion) {}

tUpdate::tUpdate(quint8 pType, TUpdateVersion pVersion, const QString& pSubRelease, const QString& pRelease,
                 quint8 pDST)
    : tUpdate(pType, 0, pVersion, pSubRelease, pRelease, pDST) {}

// The status is not reset here, so it survives a reload of the same object.
void tUpdate::Clear() {
  vType = utNone;
  vDST = udNone;
  vRelease.clear();
  vSubRelease.clear();
  vVersion = 0;
  vBaseVersion = 0;
}

QString tUpdate::UpdateStatusAsString() const {
  switch (vStatus) {
    case usOnline:
      return QStringLiteral("ONLINE");
    case usLocal:
      return QStringLiteral("LOCAL");
    case usInstalled:
      return QStringLiteral("INSTALLED");
    case usUnused:
      return QStringLiteral("OBSOLETE");
    case usUnknown:
      break;
  }
  return QStringLiteral("UNKNOWN");
}

// An update moves forward from online to local to installed, and may skip local. A local one can
// also become unused, which is final; an installed one can only go back to unknown. From unknown
// every status is open, and setting the current status again is allowed. A refused change is
// logged and leaves the status as it was.
bool tUpdate::SetUpdateStatus(tUpdateStatus pStatus) {
  bool tAllowed = false;
  switch (vStatus) {
    case usUnknown:
      tAllowed = true;
      break;
    case usOnline:
      tAllowed = pStatus == usOnline || pStatus == usLocal || pStatus == usInstalled;
      break;
    case usLocal:
      tAllowed = pStatus == usLocal || pStatus == usInstalled || pStatus == usUnused;
      break;
    case usInstalled:
      tAllowed = pStatus == usUnknown || pStatus == usInstalled;
      break;
    case usUnused:
      tAllowed = pStatus == usUnused;
      break;
  }
  if (!tAllowed) {
    TLogInfo::AddLog(QStringLiteral("cannot set new Status"));
    return false;
  }
  vStatus = pStatus;
  return true;
}

bool tUpdate::MakesSense() const {
  // Software may lack a release, but only if it has no sub-release either; the other types need
  // one. The version test also catches number texts that could not be read.
  return vType != utNone && ((vType == utSoftware && vSubRelease.isEmpty()) || !vRelease.isEmpty()) &&
         vVersion > 0 && vStatus != usUnused;
}

// A data update of kind copy for release "R1" with version 10500 gives "DCR1_01.0500". Kinds other
// than copy, replace and diff add no letter.
QString tUpdate::GetKey(bool pWithSubRelease) const {
  QString tKey;
  switch (vType) {
    case utSoftware:
      tKey = QStringLiteral("S");
      break;
    case utData:
      tKey = QStringLiteral("D");
      break;
    case utConfigurator:
      tKey = QStringLiteral("C");
      break;
    default:
      tKey = QStringLiteral("E");
  }
  switch (vDST) {
    case udCopy:
      tKey += QLatin1Char('C');
      break;
    case udReplace:
      tKey += QLatin1Char('R');
      break;
    case udDiffDB:
      tKey += QLatin1Char('D');
      break;
    default:
      break;
  }
  tKey += vRelease.toUpper();
  if (pWithSubRelease && !vSubRelease.isEmpty()) tKey += vSubRelease.toUpper();
  tKey += QLatin1Char('_');
  // Pads the whole part to two digits, so that as text 9.5 ("09.5000") sorts before 10
  // ("10.0000").
  if (vVersion < 10 * kUpdateVersionScale) tKey += QLatin1Char('0');
  return tKey + UpdateVersionToKeyText(vVersion);
}

// The base version and the status do not belong to the identity.
bool tUpdate::SameUpdate(const tUpdate& pOther) const {
  return vType == pOther.vType && vDST == pOther.vDST && vRelease == pOther.vRelease &&
         vSubRelease == pOther.vSubRelease && vVersion == pOther.vVersion;
}

// Orders by type, release, sub-release, version and last the kind. A missing update compares as
// equal to anything.
int CompareUpdates(const tUpdate* pA, const tUpdate* pB) {
  if (!pA || !pB) return 0;
  // The type is compared as a signed byte, so a value above 127 sorts before 0.
  const auto tTypeA = qint8(pA->UpdateType());
  const auto tTypeB = qint8(pB->UpdateType());
  if (tTypeA != tTypeB) return tTypeA < tTypeB ? -1 : 1;
  if (const int c = pA->UpdateRelease().compare(pB->UpdateRelease(), Qt::CaseSensitive))
    return c < 0 ? -1 : 1;
  if (const int c =
          pA->UpdateSubRelease().toUpper().compare(pB->UpdateSubRelease().toUpper(), Qt::CaseSensitive))
    return c < 0 ? -1 : 1;
  if (pA->UpdateVersion() != pB->UpdateVersion()) return pA->UpdateVersion() < pB->UpdateVersion() ? -1 : 1;
  if (pA->UpdateDST() != pB->UpdateDST()) return pA->UpdateDST() < pB->UpdateDST() ? -1 : 1;
  return 0;
}

// ---- filter -----------------------------------------------------------------

tUpdateFilterEntry::tUpdateFilterEntry(quint8 pType, tUpdateFilterVersionBorderType pBorderType,
                                       TUpdateVersion pVersion, const QString& pSubRelease,
                                       const QString& pRelease)
    : tUpdate(pType, pVersion, pSubRelease, pRelease, udNotGiven), vBorderType(pBorderType) {}

bool tUpdateFilterEntry::MatchesTypeAndRelease(const tUpdate& pUpdate) const {
  return MatchesTypeAndRelease(pUpdate.UpdateType(), pUpdate.UpdateRelease(), pUpdate.UpdateSubRelease());
}

bool tUpdateFilterEntry::MatchesTypeAndRelease(quint8 pType, const QString& pRelease,
                                               const QString& pSubRelease) const {
  // An empty sub-release is no wildcard: such a filter matches only updates without a sub-release.
  return vType == pType && vRelease.compare(pRelease, Qt::CaseInsensitive) == 0 &&
         vSubRelease.compare(pSubRelease, Qt::CaseInsensitive) == 0;
}

bool tUpdateFilterEntry::MatchesVersion(const tUpdate& pUpdate) const {
  // The borders are exclusive: with a low border of 10500, version 10501 passes and 10500 does
  // not.
  switch (vBorderType) {
    case vbtLowBorder:
      return pUpdate.UpdateVersion() > vVersion;
    case vbtHighBorder:
      return pUpdate.UpdateVersion() < vVersion;
    case vbtNone:
      break;
  }
  return true;
}

bool tUpdateFilterList::Add(quint8 pType, const QString& pRelease, tUpdateFilterVersionBorderType pBorderType,
                            TUpdateVersion pVersion, const QString& pSubRelease) {
  // There is one entry per type, release and sub-release. Adding it again can only raise its
  // version, and its border type stays: 10000 followed by 12000 leaves 12000, and a later 11000
  // changes nothing.
  if (tUpdateFilterEntry* tEntry = Find(pType, pRelease, pSubRelease)) {
    if (pVersion > tEntry->UpdateVersion()) {
      tEntry->SetUpdateVersion(pVersion);
      TLogInfo::AddLog(QStringLiteral("Change Filter\t") + tEntry->GetKey(true));
    }
    return true;
  }
  vItems.push_back(std::make_unique<tUpdateFilterEntry>(pType, pBorderType, pVersion, pSubRelease, pRelease));
  TLogInfo::AddLog(QStringLiteral("Add Filter\t") + vItems.back()->GetKey(true));
  return true;
}

tUpdateFilterEntry* tUpdateFilterList::Find(quint8 pType, const QString& pRelease,
                                            const QString& pSubRelease) const {
  for (const auto& tEntry : vItems)
    if (tEntry->MatchesTypeAndRelease(pType, pRelease, pSubRelease)) return tEntry.get();
  return nullptr;
}

// An empty list lets everything pass. Otherwise an update needs at least one entry for its type
// and release, and the first such entry whose border it fails rejects it.
bool tUpdateFilterList::FilterOK(const tUpdate& pUpdate) const {
  if (vItems.empty()) return true;
  bool tResult = false;
  for (const auto& tEntry : vItems) {
    if (!tEntry->MatchesTypeAndRelease(pUpdate)) continue;
    tResult = tEntry->MatchesVersion(pUpdate);
    if (!tResult) break;
  }
  return tResult;
}

// ---- tUpdateInfo ------------------------------------------------------------

tUpdateInfo::tUpdateInfo() = default;

// Keeps the texts in the letter case given, while the tUpdate constructor changes them to upper
// case. GetKey converts them itself, but SameUpdate does not.
tUpdateInfo::tUpdateInfo(quint8 pType, TUpdateVersion pVersion, const QString& pSubRelease,
                         const QString& pRelease, quint8 pDST) {
  vType = pType;
  vDST = pDST;
  vVersion = pVersion;
  vSubRelease = pSubRelease;
  vRelease = pRelease;
}

// A constructor cannot return the load result; vLoaded keeps it.
tUpdateInfo::tUpdateInfo(const QString& pIniFile) { LoadFromFile(pIniFile); }

tUpdateInfo::tUpdateInfo(const tUpdateInfo& pSource) : tUpdate(pSource) {
  // The list owns its entries, so each prerequisite is cloned and the two objects can be changed
  // or destroyed independently.
  for (int i = 0; i < pSource.vPreRequisites.Count(); ++i)
    vPreRequisites.Add(std::make_unique<tUpdate>(*pSource.vPreRequisites[i]));
}

void tUpdateInfo::Clear() {
  tUpdate::Clear();
  vPreRequisites.Clear();
  vTexts.clear();
  vLinks.clear();
  vLoaded = false;
  vSize = 0;
}

// Setting the flag also moves the status, so it fails for an unused update. Clearing the flag
// leaves the status alone.
bool tUpdateInfo::SetIsInstalled(bool pInstalled) {
  if (pInstalled && !SetUpdateStatus(usInstalled)) return false;
  vIsInstalled = pInstalled;
  return true;
}

bool tUpdateInfo::LoadFromFile(const QString& pIniFile) {
  vIniPath = pIniFile;
  const TIniFile tIni(pIniFile);
  // An unreadable file empties the object, so nothing of an earlier load remains; vIniPath still
  // names the file that was tried.
  if (!QFileInfo(pIniFile).isFile() || !tIni.Readable()) {
    Clear();
    return false;
  }
  return LoadFromIni(tIni);
}

bool tUpdateInfo::LoadFromString(const QString& pText) {
  vIniPath.clear();
  return LoadFromIni(TIniFile::FromText(pText));
}

bool tUpdateInfo::LoadFromBytes(const QByteArray& pBytes) {
  vIniPath.clear();
  return LoadFromIni(TIniFile::FromBytes(pBytes));
}

bool tUpdateInfo::LoadFromIni(const TIniFile& pIni) {
  // Must come first, since prerequisites, texts and links are appended below and would otherwise
  // mix with those of an earlier load.
  Clear();
  vType = UpdateTypeFromText(pIni.ReadString(kSectionVersion, QStringLiteral("TYPE"), QString()));
  vDST = UpdateKindFromText(pIni.ReadString(kSectionVersion, QStringLiteral("SUBTYPE"), QString()));
  vRelease = pIni.ReadString(kSectionVersion, QStringLiteral("RELEASE"), QString()).toUpper();
  vSubRelease = pIni.ReadString(kSectionVersion, QStringLiteral("SUBRELEASE"), QString()).toUpper();
  vVersion = UpdateVersionFromText(pIni.ReadString(kSectionVersion, QStringLiteral("NUMBER"), QString()));
  // The steps stop at the first failure, so a bad prerequisite also leaves the texts unread. The
  // fields read above stay filled even then, and only vLoaded tells whether they are valid.
  vLoaded = MakesSense() && LoadPreRequisites(pIni) && LoadInfo(pIni);
  return vLoaded;
}

// A file with one bad prerequisite is invalid as a whole and keeps none.
bool tUpdateInfo::LoadPreRequisites(const TIniFile& pIni) {
  vPreRequisites.Clear();
  const bool tOK = ReadPreRequisites(pIni);
  if (!tOK) vPreRequisites.Clear();
  vPreRequisites.Sort();
  return tOK;
}

bool tUpdateInfo::ReadPreRequisites(const TIniFile& pIni) {
  for (const QString& tKey : pIni.ReadSection(kSectionPrerequisite)) {
    // Keys need only begin with NUMBER, in any case, so "Number1" and "NUMBER2" both count;
    // another key makes the section invalid.
    if (tKey.left(6).compare(QLatin1String("NUMBER"), Qt::CaseInsensitive) != 0) return false;
    const QStringList tItems = pIni.ReadString(kSectionPrerequisite, tKey, QString()).split(QLatin1Char(','));
    const auto item = [&](int n) { return tItems.value(n).trimmed(); };
    // Three items are type, release, version ("DATA,R1,1.05"); with four the sub-release stands
    // before the version ("DATA,R1,A,1.05"). The version is therefore item 2 or 3, counted from 0.
    const bool tWithSubRelease = tItems.size() >= 4;
    auto tPre = std::make_unique<tUpdate>(UpdateTypeFromText(item(0)),
                                          UpdateVersionFromText(item(tWithSubRelease ? 3 : 2)),
                                          tWithSubRelease ? item(2) : QString(), item(1), udNotGiven);
    if (!tPre->MakesSense()) return false;
    // A negative result means not listed yet. A duplicate is dropped without making the file
    // invalid.
    if (vPreRequisites.Exists(*tPre) < 0) vPreRequisites.Add(std::move(tPre));
  }
  return true;
}

bool tUpdateInfo::LoadInfo(const TIniFile& pIni) {
  for (const QString& tKey : pIni.ReadSection(kSectionInfo)) {
    const QString tKind = tKey.left(4);
    QList<QPair<QString, QString>>* tList = nullptr;
    if (tKind.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
      tList = &vTexts;
    else if (tKind.compare(QLatin1String("LINK"), Qt::CaseInsensitive) == 0)
      tList = &vLinks;
    else
      return false;
    // The two characters after the kind are the language: "TEXTDE" goes into vTexts under "DE".
    // Entries keep the order in which ReadSection gives their keys.
    tList->append({tKey.mid(4, 2), pIni.ReadString(kSectionInfo, tKey, QString())});
  }
  return true;
}

QString tUpdateInfo::LookupLanguage(const QList<QPair<QString, QString>>& pList, const QString& pLangISO) {
  // The language is the outer loop, so an "XX" entry standing earlier in the list cannot win over
  // the requested language. An entry that exists but is empty is returned as it is, without
  // falling back.
  for (const QString& tLanguage : {pLangISO, kFallbackLanguage})
    for (const auto& tEntry : pList)
      if (tEntry.first.compare(tLanguage, Qt::CaseInsensitive) == 0) return tEntry.second;
  return QString();
}

QString tUpdateInfo::GetText(const QString& pLangISO) const { return LookupLanguage(vTexts, pLangISO); }
QString tUpdateInfo::GetLink(const QString& pLangISO) const { return LookupLanguage(vLinks, pLangISO); }

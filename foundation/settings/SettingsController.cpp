/*
 * Answers a settings lookup from several sources in a fixed order and sends each write to one
 * level. AddHook keeps two lists in step: one owns the hooks in the order of adding, the other
 * points at them sorted by level letter. Lookups and the search for a writable hook walk the
 * sorted list, GetHook and FlushSettings the owning one. A file takes part only after AddIniFile
 * has accepted it.
 */
#include "foundation/settings/SettingsController.h"

#include <QFileInfo>
#include <exception>

#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"

namespace {

// Defaults of keys that hold secrets stay out of the log.
bool isSecretKey(const QString& key) {
  // The whole path is tested, sections included, and upper-casing makes it ignore case:
  // "Mail/dbPwd" becomes "MAIL/DBPWD" and counts as secret.
  const QString k = key.toUpper();
  return k.contains(QLatin1String("PASSWORD")) || k.contains(QLatin1String("PASSWD")) ||
         k.contains(QLatin1String("PWD"));
}

QString shownDefault(const QString& key, const QString& def) {
  return isSecretKey(key) && !def.isEmpty() ? QStringLiteral("***") : def;
}

}  // namespace

TLMRSettingsController::TLMRSettingsController() {
  AddHook(std::make_unique<TSettingsHookMemory>(shcPrivate));
}

TLMRSettingsController::~TLMRSettingsController() {
  // The index holds plain pointers to the hooks, so it goes before their owners.
  vPrioIndex.clear();
  vHookList.clear();
}

QChar TLMRSettingsController::PriorityLetter(TSettingsHookContent pContent) {
  switch (pContent) {
    case shcPrivate:
      return QLatin1Char('A');
    case shcUserdata:
      return QLatin1Char('C');
    case shcAllUsersData:
      return QLatin1Char('G');
    case shcUserdataSW:
      return QLatin1Char('J');
    case shcDataIni:
      return QLatin1Char('P');
    case shcSoftwareIni:
      return QLatin1Char('X');
    case shcNONE:
      break;
  }
  return {};
}

void TLMRSettingsController::AddHook(std::unique_ptr<TSettingsHook> pHook) {
  const QChar letter = PriorityLetter(pHook->Content());
  // Stops at the first entry whose letter is not smaller: with A, C and G present, a second C
  // lands at index 1, before the older C, and is asked first.
  qsizetype at = 0;
  while (at < vPrioIndex.size() && vPrioIndex[at].first < letter) ++at;
  vPrioIndex.insert(at, {letter, pHook.get()});
  vHookList.push_back(std::move(pHook));
}

bool TLMRSettingsController::AddIniFile(const QString& pFilepath, TSettingsHookContent pContent,
                                        bool pReadOnly) {
  QString file = NormalizePathSeparators(pFilepath);
  if (!QFileInfo::exists(file)) {
    const QString real = ResolvePathNoCase(QFileInfo(file).absoluteFilePath());
    if (!real.isEmpty()) file = real;
  }
  // A missing writable file passes, because its hook starts it: the INI hook creates an empty file
  // at once, the XML hook only a root in memory.
  if (pReadOnly && !QFileInfo::exists(file)) return false;
  const QString ext = QFileInfo(file).suffix().toUpper();
  std::unique_ptr<TSettingsHook> hook;
  if (ext == QLatin1String("XML")) {
    hook = std::make_unique<TSettingsHookXML>(file, pReadOnly, pContent);
  } else if (ext == QLatin1String("INI")) {
    hook = std::make_unique<TSettingsHookINI>(file, pReadOnly, pContent);
  } else {
    return false;
  }
  AddHook(std::move(hook));
  return true;
}

TSettingsHook* TLMRSettingsController::GetHook(TSettingsHookContent pContent) const {
  for (const auto& h : vHookList)
    if (h->Content() == pContent) return h.get();
  return nullptr;
}

QString TLMRSettingsController::GetValue(const QString& pKey, const QString& pDefault,
                                         TSettingsHookContent& pFromContent) {
  TLogInfo::AddLog(QStringLiteral("SETTINGS GET: ") + pKey + QStringLiteral(" (") +
                   shownDefault(pKey, pDefault) + QStringLiteral(")"));
  // Set before the search so that a key no hook holds reports shcNONE along with the default.
  pFromContent = shcNONE;
  for (const auto& [letter, hook] : vPrioIndex) {
    bool found = false;
    const QString value = hook->ReadValue(pKey, pDefault, found);
    // The flag decides, not the text: a hook that reports an empty value as found still ends the
    // search.
    if (found) {
      pFromContent = hook->Content();
      return value;
    }
  }
  return pDefault;
}

// Lets exceptions through, unlike the overloads without pFromContent, which end in the try block
// below.
QString TLMRSettingsController::GetValue(const QString& pKey, TSettingsHookContent& pFromContent) {
  return GetValue(pKey, QString(), pFromContent);
}

QString TLMRSettingsController::GetValue(const QString& pKey, const QString& pDefault) {
  try {
    TSettingsHookContent from = shcNONE;
    return GetValue(pKey, pDefault, from);
  } catch (const std::exception&) {
    TLogInfo::AddLog(QStringLiteral("Settings Controller Data Request Fail"));
    return pDefault;
  }
}

QString TLMRSettingsController::GetValue(const QString& pKey) { return GetValue(pKey, QString()); }

QString TLMRSettingsController::GetValueFrom(TSettingsHookContent pFromContent, const QString& pKey,
                                             const QString& pDefault) {
  TLogInfo::AddLog(QStringLiteral("SETTINGS GET FROM: ") + pKey + QStringLiteral(" (") +
                   shownDefault(pKey, pDefault) + QStringLiteral(")") + QString::number(pFromContent));
  for (const auto& [letter, hook] : vPrioIndex) {
    if (hook->Content() != pFromContent) continue;
    bool found = false;
    const QString value = hook->ReadValue(pKey, pDefault, found);
    if (found) return value;
  }
  return pDefault;
}

bool TLMRSettingsController::SetValue(const QString& pKey, const QString& pValue,
                                      TSettingsHookContent pToContent) {
  TLogInfo::AddLog(QStringLiteral("SETTINGS SET TO: ") + pKey + QString::number(pToContent));
  TSettingsHook* lHook = WritableHook(pToContent);
  // Only one hook is tried; when it refuses the value, others of the level are not asked.
  return lHook && lHook->SetValue(pKey, pValue);
}

bool TLMRSettingsController::SaveValue(const QString& pKey, const QString& pValue,
                                       TSettingsHookContent pToContent) {
  TLogInfo::AddLog(QStringLiteral("SETTINGS SAVE TO: ") + pKey + QString::number(pToContent));
  TSettingsHook* lHook = WritableHook(pToContent);
  // Flush runs only after the value was taken; for an XML hook it saves the whole document,
  // including values set earlier by SetValue.
  return lHook && lHook->SetValue(pKey, pValue) && lHook->Flush();
}

TSettingsHook* TLMRSettingsController::WritableHook(TSettingsHookContent pContent) const {
  for (const auto& [letter, hook] : vPrioIndex)
    if (hook->Content() == pContent && !hook->ReadOnly() && hook->Loaded()) return hook;
  return nullptr;
}

bool TLMRSettingsController::FlushSettings() {
  bool ok = true;
  // Flush stands left of && so that it still runs once ok is false.
  for (const auto& h : vHookList) ok = h->Flush() && ok;
  return ok;
}

/*
 * Finds external programs through the ini files in the sub-folders of a folder, keeps them by key
 * and runs one on request, judging the outcome by the file it leaves. A scan first adds an ini
 * file to the settings store and then reads the entry back from that store by key, so the two
 * steps cannot be swapped. Menu lines are built while entries load, or afterwards when a language
 * is added. A start takes the loaded entry, expands its texts at that moment, and goes through
 * path checks, consent and removal of the old result before the program runs.
 */
#include "articles/ConfiguratorController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <exception>
#include <limits>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/SWVarsController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kIniFileName = QStringLiteral("Configurator.ini");

// The values replace the placeholders in order: "Configurators/%s/Title/%s" with "abc" and "DE"
// gives "Configurators/abc/Title/DE".
QString KeyPath(const char* pPattern, const QStringList& pValues) {
  return FillPlaceholders(QString::fromLatin1(pPattern), pValues);
}

// An integer text; anything else gives 0. The absolute value, as a wait time.
quint32 WaitTime(const QString& pText) {
  bool lOK = false;
  const qint64 lValue = pText.trimmed().toLongLong(&lOK);
  if (!lOK) return 0;
  // Negating in unsigned arithmetic also covers the smallest qint64, whose positive counterpart
  // does not fit the signed type; -200 gives 200.
  const quint64 lAbs = lValue < 0 ? quint64(0) - quint64(lValue) : quint64(lValue);
  return quint32(std::min<quint64>(lAbs, std::numeric_limits<quint32>::max()));
}

// Calls OnSetEnabled with true (and processes events) however the start ends.
class TEnableAgain {
 public:
  explicit TEnableAgain(std::function<void(bool)> pSetEnabled) : vSetEnabled(std::move(pSetEnabled)) {}
  ~TEnableAgain() {
    if (vSetEnabled) vSetEnabled(true);
  }
  // A copy would call the function a second time when it is destroyed.
  TEnableAgain(const TEnableAgain&) = delete;
  TEnableAgain& operator=(const TEnableAgain&) = delete;

 private:
  std::function<void(bool)> vSetEnabled;
};

}  // namespace

// ---------------------------------------------------------------- TConfigurator

TConfigurator::TConfigurator(TSWVarController* pVarController, const QString& strKey,
                             const QString& strFileName, const QString& strParams,
                             const QString& strTransferFile, bool bTrusted, quint32 iWaitAfterExit,
                             bool bWaitForConfigurator, const QString& strMenuHook, const QString& strFolder)
    : m_VarController(pVarController),
      m_Key(strKey.trimmed()),
      m_FileName(strFileName.trimmed()),
      m_Params(strParams.trimmed()),
      m_TransferFile(strTransferFile.trimmed()),
      m_Trusted(bTrusted),
      m_WaitAfterExit(iWaitAfterExit),
      m_WaitForConfigurator(bWaitForConfigurator),
      m_MenuHook(strMenuHook),
      m_Folder(strFolder) {}

// A second non-empty caption for a language replaces the first, while a blank one leaves the
// stored caption as it is.
void TConfigurator::AddCaption(const QString& LangISO, const QString& strCaption) {
  const QString lCaption = strCaption.trimmed();
  if (!lCaption.isEmpty()) m_Caption.SetLangText(LangISO.toUpper(), lCaption);
}

// The answer depends on the variables at the time of the call: a file name that expands to nothing
// fails here, and LoadConfigurator then drops the entry.
bool TConfigurator::IsValid() const { return !m_Key.isEmpty() && !FileName().isEmpty(); }

QString TConfigurator::GetCaptionForLangISO(const QString& LangISO) const {
  const TLangText* lText = m_Caption.GetAsLangText(LangISO);
  return lText ? lText->Text().vValue : QString();
}

// StartConfigurator does not use this joined text; it passes ProgramFile and ParamList, where the
// borders between arguments survive the expansion.
QString TConfigurator::CommandLine() const {
  const QString lParams = Params();
  return lParams.isEmpty() ? FileName() : FileName() + QLatin1Char(' ') + lParams;
}

QStringList TConfigurator::ParamList() const {
  // Two stored words stay two arguments even if the second expands to "a b c". One that expands to
  // empty text stays in the list, so later arguments keep their positions.
  QStringList lArguments = QProcess::splitCommand(m_Params);
  for (QString& lArgument : lArguments) lArgument = Expand(lArgument);
  return lArguments;
}

QString TConfigurator::Expand(const QString& pText) const {
  return m_VarController ? m_VarController->Parse(pText, sweNone) : pText;
}

QString TConfigurator::BelowFolder(const QString& pName) const {
  const QString lName = NormalizePathSeparators(pName);
  if (lName.startsWith(QLatin1Char('/')) || m_Folder.isEmpty()) return lName;
  // cleanPath folds ".." textually: "../b/out.txt" below "/opt/c/a" becomes "/opt/c/b/out.txt". A
  // path can therefore leave the folder, which is why a transfer file also goes through
  // TransferFileAllowed.
  return QDir::cleanPath(WithTrailingSlash(m_Folder) + lName);
}

QString TConfigurator::ProgramFile() const {
  const QString lName = FileName();
  if (lName.isEmpty()) return {};
  const QString lFound = ResolvePathNoCase(BelowFolder(lName));
  // A directory of that name counts as missing; StartConfigurator turns the empty result into
  // scrItemNotFound.
  if (lFound.isEmpty() || !QFileInfo(lFound).isFile()) return {};
  return lFound;
}

// A file that does not exist yet still yields a path, because the start has to check the place
// before the program writes there.
QString TConfigurator::TransferFilePath() const {
  const QString lName = TransferFile();
  if (lName.isEmpty()) return {};
  // An existing file as the disk spells it, else as named.
  const QString lPath = BelowFolder(lName);
  const QString lFound = ResolvePathNoCase(lPath);
  return lFound.isEmpty() ? lPath : lFound;
}

// ---------------------------------------------------------------- TConfiguratorController

TConfiguratorController::TConfiguratorController(TLMRSettingsController* pSettingsController,
                                                 TSWVarController* pVarController)
    : m_SettingsController(pSettingsController), m_VarController(pVarController) {
  // The hook list shares the map with the language lists, so the loop over all lists in
  // LoadConfigurator visits it too.
  AddLanguage(kMenuHookListKey);
}

TConfiguratorController::~TConfiguratorController() = default;

void TConfiguratorController::AddLanguage(const QString& LangISO) {
  const QString lCode = LangISO.toUpper();
  // An existing list is left alone, so a repeated call adds no duplicate lines.
  if (m_ConfiguratorList.count(lCode)) return;
  QStringList& lList = m_ConfiguratorList[lCode];
  for (const auto& lConfigurator : m_Configurators) AddToLanguageList(*lConfigurator, lCode, lList);
}

bool TConfiguratorController::Init(const QString& strConfiguratorsBasePath) {
  try {
    // An empty path or one that is no folder ends the scan without an exception, so Init still
    // returns true.
    ScanConfiguratorFolder(strConfiguratorsBasePath);
    return true;
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Configurators ERROR: ") + QString::fromLocal8Bit(e.what()));
    return false;
  }
}

void TConfiguratorController::ScanConfiguratorFolder(const QString& pPath) {
  if (pPath.isEmpty()) return;
  // Trailing slashes are dropped, but a lone "/" stays as the root.
  QString lPath = NormalizePathSeparators(pPath);
  while (lPath.size() > 1 && lPath.endsWith(QLatin1Char('/'))) lPath.chop(1);
  if (!QFileInfo(lPath).isDir()) return;
  // Hidden folders are left out (the platform knows no system folders).
  const QStringList lFolders =
      QDir(lPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  // The names come sorted regardless of letter case, which fixes the order of the menu lines. When
  // Init runs for several base folders, the one scanned earlier keeps its keys.
  for (const QString& lName : lFolders) {
    // The first folder wins a key; the loser's file never enters the store,
    // where, asked first as the newest, it would answer for the winner.
    if (m_ConfiguratorIndex.contains(lName)) continue;
    const QString lFolder = WithTrailingSlash(lPath) + lName;
    const QString lIni = ResolveFileNoCase(lFolder, kIniFileName);
    if (lIni.isEmpty() || !QFileInfo(lIni).isFile()) continue;
    // The file must be in the store before LoadConfigurator asks for its values; a folder whose
    // file is not accepted loads nothing.
    if (m_SettingsController && m_SettingsController->AddIniFile(lIni, shcDataIni, true))
      LoadConfigurator(lName, lFolder);
  }
}

void TConfiguratorController::LoadConfigurator(const QString& pKey, const QString& pFolder) {
  // The scan calls this only with a settings controller present, so the pointer is used without a
  // check.
  TLMRSettingsController& lSettings = *m_SettingsController;
  const auto lValue = [&](const char* pName) {
    return lSettings.GetValue(KeyPath("Configurators/%s/", {pKey}) + QLatin1String(pName), QString());
  };
  auto lConfigurator = std::make_unique<TConfigurator>(
      m_VarController, pKey, lValue("Filename"), lValue("Params"), lValue("TransferFile"),
      StrToBoolDef(lValue("Trusted"), false), WaitTime(lValue("WaitAfterExit")),
      StrToBoolDef(lValue("WaitForConfigurator"), true), lValue("Menu"), pFolder);
  // The first folder scanned wins a key.
  if (!lConfigurator->IsValid() || m_ConfiguratorIndex.contains(lConfigurator->Key())) return;
  // Moving the unique_ptr does not move the object, so this reference and the plain pointer in the
  // index stay good, also when the vector grows.
  TConfigurator& lAdded = *lConfigurator;
  m_ConfiguratorIndex.insert(lAdded.Key(), &lAdded);
  m_Configurators.push_back(std::move(lConfigurator));
  if (!lAdded.MenuHook().isEmpty())
    m_ConfiguratorList[kMenuHookListKey].append(lAdded.MenuHook() + QLatin1Char('=') + lAdded.Key());
  // This reaches the lists that exist now; a language added later catches up in AddLanguage.
  for (auto& [lCode, lList] : m_ConfiguratorList) AddToLanguageList(lAdded, lCode, lList);
}

void TConfiguratorController::AddToLanguageList(TConfigurator& pConfigurator, const QString& pLangISO,
                                                QStringList& pList) {
  const QString lTitle =
      m_SettingsController
          ->GetValue(KeyPath("Configurators/%s/Title/%s", {pConfigurator.Key(), pLangISO}), QString())
          .trimmed();
  // Without a title the configurator gets no line in this list, and a caption already stored keeps
  // it from being listed twice.
  if (lTitle.isEmpty() || !pConfigurator.GetCaptionForLangISO(pLangISO).isEmpty()) return;
  pConfigurator.AddCaption(pLangISO, lTitle);
  pList.append(lTitle + QLatin1Char('=') + pConfigurator.Key());
}

TConfigurator* TConfiguratorController::GetConfigurator(const QString& Key) const {
  // Gives null for an unknown key. The object stays owned by the controller, which does not remove
  // entries while it lives.
  return m_ConfiguratorIndex.value(Key, nullptr);
}

const QStringList* TConfiguratorController::GetConfiguratorList(const QString& LangISO) const {
  // The code is not upper-cased here: after AddLanguage("de") only "DE" finds the list. Map nodes
  // do not move, so the returned pointer stays good when languages are added, and lines appended
  // later show through it.
  const auto lList = m_ConfiguratorList.find(LangISO.isEmpty() ? kMenuHookListKey : LangISO);
  return lList == m_ConfiguratorList.end() ? nullptr : &lList->second;
}

bool TConfiguratorController::GetConfiguratorsExist(const QString& LangISO) const {
  const QStringList* lList = GetConfiguratorList(LangISO);
  return lList && !lList->isEmpty();
}

bool TConfiguratorController::TransferFileAllowed(const TConfigurator& pConfigurator,
                                                  const QString& pPath) const {
  // One matching folder is enough; an empty one is passed over, so an unset m_TempPath matches
  // nothing.
  for (const QString& lFolder : {pConfigurator.Folder(), GetTempFolder(), m_TempPath})
    if (!lFolder.isEmpty() && IsPathInsideFolder(pPath, lFolder)) return true;
  return false;
}

void TConfiguratorController::SetEnabled(bool pValue) {
  if (FOnSetEnabled) FOnSetEnabled(pValue);
  // Pending events are handled at once, so other handlers of the program can run inside this call.
  QCoreApplication::processEvents();
}

TStartConfiguratorResult TConfiguratorController::StartConfigurator(const QString& Key) {
  TConfigurator* lConfigurator = GetConfigurator(Key);
  if (!lConfigurator) return scrItemNotFound;
  const QString lProgram = lConfigurator->ProgramFile();
  if (lProgram.isEmpty()) return scrItemNotFound;
  // Taken once for the whole start: each call expands the variables anew, so a later one could
  // name a different file from the one checked and deleted.
  const QString lTransferFile = lConfigurator->TransferFilePath();
  if (!lTransferFile.isEmpty() && !TransferFileAllowed(*lConfigurator, lTransferFile)) {
    TLogInfo::AddLog(QStringLiteral("Configurator ") + Key +
                     QStringLiteral(": transfer file outside its folder and the temporary folders: ") +
                     lTransferFile);
    return scrItemExecutionError;
  }

  // Stays null when the user need not wait. Otherwise its destructor enables again on every return
  // below, a declined start included.
  std::unique_ptr<TEnableAgain> lEnableAgain;
  if (lConfigurator->WaitForConfigurator()) {
    SetEnabled(false);
    lEnableAgain = std::make_unique<TEnableAgain>([this](bool pValue) { SetEnabled(pValue); });
  }
  if (!lConfigurator->Trusted()) {
    // A missing handler counts as a refusal.
    const bool lAgreed = FOnStartUntrustedConfigurator && FOnStartUntrustedConfigurator(Key);
    QCoreApplication::processEvents();
    if (!lAgreed) {
      TLogInfo::AddLog(QStringLiteral("Configurator ") + Key +
                       QStringLiteral(": start of an untrusted configurator declined"));
      return scrStartDeclined;
    }
  }
  // A result left from an earlier run must not count as this run's.
  // A link there goes too, so that the program cannot write through it.
  const QFileInfo lOld(lTransferFile);
  // exists() follows links and is false for one whose target is gone, hence the second question.
  // QFile::remove deletes the link itself, not its target.
  if (!lTransferFile.isEmpty() && (lOld.exists() || lOld.isSymLink()) && !QFile::remove(lTransferFile)) {
    TLogInfo::AddLog(QStringLiteral("Configurator ") + Key +
                     QStringLiteral(": old transfer file cannot be deleted: ") + lTransferFile);
    return scrItemExecutionError;
  }

  const bool lStarted = ExecuteFile(lProgram, lConfigurator->ParamList(), true);
  // A WaitAfterExit of 120 gives (120 + 49) / 50 = 3 steps, so 150 ms. The wait comes before the
  // result is looked at, so a file completed shortly after the program's end still counts.
  for (quint32 i = 0; i < lConfigurator->WaitAfterExitSteps(); ++i) {
    QThread::msleep(TConfigurator::kWaitStepMs);
    QCoreApplication::processEvents();
  }
  if (!lStarted) return scrItemExecutionError;
  // No transfer file configured, none written, an empty one and one outside the allowed folders
  // all give this same result.
  if (lTransferFile.isEmpty()) return scrSucceededTransferFileEmpty;
  // The file the program left, wherever a link there points, must lie in the allowed folders too.
  const QString lWritten = ResolvePathNoCase(lTransferFile);
  // The name is resolved again after the run, because the program may have created the file with
  // different letter case.
  const QFileInfo lResult(lWritten);
  if (lWritten.isEmpty() || !lResult.isFile() ||
      !TransferFileAllowed(*lConfigurator, lResult.canonicalFilePath()))
    return scrSucceededTransferFileEmpty;
  return lResult.size() > 0 ? scrSucceededTransferFileFilled : scrSucceededTransferFileEmpty;
}

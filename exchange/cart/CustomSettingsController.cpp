/*
 * Reads and writes a user-chosen XML settings file by key. SetFileName closes the previous file
 * and opens the new one read-only; the first SetValue swaps that for a writable one. vChanged
 * records whether there is anything to write, and closing the file writes only then. LoadSettings
 * and SaveSettings first ask for a path, then open the file, and only then raise their
 * notification, whose handler is expected to call GetValue or SetValue on this object.
 */
#include "exchange/cart/CustomSettingsController.h"

#include <QFileInfo>

#include "foundation/log/LogInfo.h"

namespace {

bool HasXmlExtension(const QString& pFileName) {
  return QFileInfo(pFileName).fileName().toUpper().endsWith(
      QLatin1String(TCustomSettingsController::kExtension));
}

}  // namespace

TCustomSettingsController::TCustomSettingsController() = default;

// Values not yet written are flushed here, but the result is lost; a caller that must know calls
// SetFileName beforehand.
TCustomSettingsController::~TCustomSettingsController() { CloseFile(); }

QString TCustomSettingsController::LString(const QString& pKey, const QString& pLangISO,
                                           const QString& pDefault) const {
  // The default and the language change places in this call. Both are strings, so mixing them up
  // would still compile.
  return HookText(OnGetLString, pKey, pDefault, pLangISO);
}

QString TCustomSettingsController::Filter() const {
  return LString(QStringLiteral("IDEXPORT_XMLTarget"), QString(), QStringLiteral("XML (*.XML)|*.XML|"));
}

QString TCustomSettingsController::Message(const char* pKey, const char* pDefault,
                                           const QString& pPath) const {
  QString lText = LookupText(OnGetLString, pKey, pDefault);
  // Only the first placeholder is replaced, and by position, so percent signs in the path stay as
  // they are. A text without a placeholder is returned unchanged.
  const qsizetype lAt = lText.indexOf(QLatin1String("%s"));
  if (lAt >= 0) lText.replace(lAt, 2, pPath);
  return lText;
}

bool TCustomSettingsController::CloseFile() {
  bool lWritten = true;
  if (m_Hook && vChanged) lWritten = m_Hook->Flush();
  // The file is dropped even when the flush failed; its unsaved values are gone and only the
  // result tells.
  m_Hook.reset();
  vChanged = false;
  return lWritten;
}

bool TCustomSettingsController::SetFileName(const QString& pFileName) {
  // The result concerns the previous file, not the one opened below; IsOpen tells about that one.
  const bool lWritten = CloseFile();
  vFileName = pFileName;
  // Opened for reading; the first value set opens it for writing.
  if (!pFileName.isEmpty() && HasXmlExtension(pFileName))
    m_Hook = std::make_unique<TSettingsHookXML>(pFileName, true, shcNONE);
  return lWritten;
}

bool TCustomSettingsController::IsOpen() const { return m_Hook && m_Hook->Loaded(); }

QString TCustomSettingsController::GetValue(const QString& pKey) const { return GetValue(pKey, QString()); }

QString TCustomSettingsController::GetValue(const QString& pKey, const QString& pDefault) const {
  return IsOpen() ? m_Hook->GetValue(pKey, pDefault) : pDefault;
}

QString TCustomSettingsController::GetValue(const QString& pKey, TSettingsHookContent& pFromContent) const {
  return GetValue(pKey, QString(), pFromContent);
}

QString TCustomSettingsController::GetValue(const QString& pKey, const QString& pDefault,
                                            TSettingsHookContent& pFromContent) const {
  pFromContent = shcNONE;
  return GetValue(pKey, pDefault);
}

QString TCustomSettingsController::GetValueFrom(TSettingsHookContent, const QString& pKey,
                                                const QString& pDefault) const {
  return GetValue(pKey, pDefault);
}

bool TCustomSettingsController::SetValue(const QString& pKey, const QString& pValue, TSettingsHookContent) {
  if (!IsOpen()) return false;
  // Opening again for writing reads the file a second time. If that fails, the unloaded object
  // stays in m_Hook, so IsOpen turns false and later calls give up at once.
  if (m_Hook->ReadOnly()) {
    m_Hook = std::make_unique<TSettingsHookXML>(vFileName, false, shcNONE);
    if (!m_Hook->Loaded()) return false;
  }
  if (!m_Hook->SetValue(pKey, pValue)) return false;
  // Set only after a value was accepted, so a refused one does not cause a write.
  vChanged = true;
  return true;
}

bool TCustomSettingsController::LoadSettings(const QString& pInitialFolder) {
  QString lPath;
  if (!vUi || !vUi->AskOpenSettingsFile(Filter(), pInitialFolder, vFileName, lPath) || lPath.isEmpty())
    return false;
  SetFileName(lPath);
  // No object exists when the chosen name does not end in ".XML", in any case.
  if (!m_Hook) return false;
  if (!m_Hook->Loaded()) {
    // Left as it is; nothing of it is applied.
    vUi->ShowSettingsError(Message("IDSCEXPORTCUSTOM_ERRORLOADSETTINGS",
                                   "Die Einstellungen konnten nicht aus der Datei %s gelesen werden.",
                                   lPath));
    // Closes the damaged file and clears its name, so the next dialog does not offer it as the
    // preset.
    SetFileName(QString());
    return false;
  }
  if (!OnRequestLoadSettings) return false;
  OnRequestLoadSettings();
  return true;
}

bool TCustomSettingsController::SaveSettings(const QString& pInitialFolder) {
  const QString lPreset = vFileName.isEmpty() ? QString::fromLatin1(kDefaultFileName) : vFileName;
  QString lPath;
  if (!vUi || !vUi->AskSaveSettingsFile(Filter(), pInitialFolder, lPreset, lPath) || lPath.isEmpty())
    return false;
  // The suffix comes without its dot, hence mid(1): "choice.xml" stays as it is, "choice.txt"
  // becomes "choice.txt.XML".
  if (QFileInfo(lPath).suffix().toUpper() != QLatin1String(kExtension).mid(1))
    lPath += QLatin1String(kExtension);
  SetFileName(lPath);
  if (!m_Hook || !OnRequestSaveSettings) return false;
  // The handler must set at least one value. SetFileName has just cleared vChanged, so if it is
  // still false afterwards, the save counts as failed and the error is shown.
  OnRequestSaveSettings();
  // Written now: a choice the user saved must not wait for the export's end.
  if (!m_Hook->Loaded() || !vChanged || !m_Hook->Flush()) {
    TLogInfo::AddLog(QStringLiteral("Custom export: settings not saved in ") + lPath);
    vUi->ShowSettingsError(Message("IDSCEXPORTCUSTOM_ERRORSAVESETTINGS",
                                   "Die Einstellungen konnten nicht in der Datei %s gespeichert werden.",
                                   lPath));
    return false;
  }
  // Already on disk, so closing the file later does not write it again.
  vChanged = false;
  return true;
}

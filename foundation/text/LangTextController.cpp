/*
 * Looks up interface texts in XML files and falls back to the caller's default. TLangStringData
 * holds one document and a map from upper-cased id to the entry's node; TLangStringController owns
 * several of them and a sorted index that sets the order in which they are asked. A lookup takes
 * the first non-empty text, and otherwise goes to one more TLangStringData, which records the
 * default and may write it to a file when destroyed. The list of supported languages is gathered
 * as the files are loaded.
 */
#include "foundation/text/LangTextController.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/text/XmlFile.h"

namespace {

const char* const kEntry = "entry";
const char* const kLanguage = "language";
const char* const kId = "id";
const char* const kIso = "iso";
// Upper case is required, since the ids are upper-cased before they become keys of vLangList.
const QString kSupportedLanguagesId = QStringLiteral("ID_SUPPORTEDLANGUAGES");

QString fromUtf8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// ---------------------------------------------------------------- one file

TLangStringData::TLangStringData() { vLangXML.append_child("catalog"); }

// A destructor cannot report failure to its caller, so a failed save is only logged.
TLangStringData::~TLangStringData() {
  if (!vWithSaveXML || vLangXMLFileName.isEmpty()) return;
  if (!SaveXML()) TLogInfo::AddLog(QStringLiteral("Language texts not saved: ") + vLangXMLFileName);
}

// The map holds node handles into vLangXML, so it is emptied before the document is loaded anew.
bool TLangStringData::Init(const QString& pLangXMLPath) {
  vLangXMLFileName = pLangXMLPath;
  vLangList.clear();
  vOrder.clear();
  QString error;
  const TXmlLoadResult r = LoadXmlDocument(vLangXML, pLangXMLPath, &error);
  if (r != TXmlLoadResult::Ok) {
    // A missing file is passed over silently; other failures are logged with their reason.
    if (r != TXmlLoadResult::Missing)
      TLogInfo::AddLog(QStringLiteral("Language file not loaded: ") + pLangXMLPath + QStringLiteral(" (") +
                       error + QStringLiteral(")"));
    // The recording LString appends its entries below the root element, so one is provided after a
    // failed load as well.
    vLangXML.append_child("catalog");
    return false;
  }
  const pugi::xml_node root = vLangXML.document_element();
  for (pugi::xml_node e = root.child(kEntry); e; e = e.next_sibling(kEntry)) {
    const QString id = fromUtf8(e.attribute(kId).value()).toUpper();
    // The first entry of an id wins; later ones stay in the document but are not reachable by key.
    if (vLangList.contains(id)) continue;
    vLangList.insert(id, e);
    vOrder.append(id);
  }
  return true;
}

// The code is compared exactly, so "de" does not find a text stored under "DE". The null node
// returned when nothing matches tests as false.
pugi::xml_node TLangStringData::LanguageNode(pugi::xml_node pEntry, const QString& pLangISO) const {
  const QByteArray iso = pLangISO.toUtf8();
  for (pugi::xml_node l = pEntry.child(kLanguage); l; l = l.next_sibling(kLanguage))
    if (iso == l.attribute(kIso).value()) return l;
  return {};
}

QString TLangStringData::LString(const QString& pKey, const QString& pLangISO) const {
  const auto it = vLangList.constFind(pKey.toUpper());
  if (it == vLangList.constEnd()) return {};
  const pugi::xml_node l = LanguageNode(*it, pLangISO);
  if (!l) return {};
  const QString text = fromUtf8(l.text().get());
  // An empty text counts as absent and gets no "*", otherwise the controller would take the bare
  // mark for a text and stop searching.
  if (text.isEmpty()) return {};
  return vTestMode ? QLatin1Char('*') + text : text;
}

// Unlike the const overload, a language node that exists is answered even when its text is empty,
// and the default is then not used.
QString TLangStringData::LString(const QString& pKey, const QString& pLangISO, const QString& pDefaultText) {
  const QString key = pKey.toUpper();
  auto it = vLangList.find(key);
  if (it != vLangList.end()) {
    if (const pugi::xml_node l = LanguageNode(*it, pLangISO)) {
      const QString text = fromUtf8(l.text().get());
      return vTestMode && !text.isEmpty() ? QLatin1Char('*') + text : text;
    }
  }
  if (!vWithSaveXML) return pDefaultText;
  // The entry may exist already with other languages; then only a language node is added to it.
  if (it == vLangList.end()) {
    pugi::xml_node e = vLangXML.document_element().append_child(kEntry);
    e.append_attribute(kId).set_value(key.toUtf8().constData());
    it = vLangList.insert(key, e);
    vOrder.append(key);
  }
  pugi::xml_node l = it->append_child(kLanguage);
  l.append_attribute(kIso).set_value(pLangISO.toUtf8().constData());
  l.text().set(pDefaultText.toUtf8().constData());
  return pDefaultText;
}

// Texts recorded so far stay in the document and go to the new file. An empty name leaves the
// saving flag as it is, so the caller has to switch it off separately.
void TLangStringData::NewXML(const QString& pFilename) {
  vLangXMLFileName = pFilename;
  if (pFilename.isEmpty()) return;
  if (!QDir().mkpath(QFileInfo(pFilename).absolutePath())) {
    vLangXMLFileName.clear();
    return;
  }
  vWithSaveXML = true;
}

QStringList TLangStringData::NodeList() const { return vOrder; }

// Pairs are appended, so what pList held before is kept.
bool TLangStringData::SupportedLanguages(QList<std::pair<QString, QString>>& pList) const {
  const auto it = vLangList.constFind(kSupportedLanguagesId);
  if (it == vLangList.constEnd()) return false;
  for (pugi::xml_node l = it->child(kLanguage); l; l = l.next_sibling(kLanguage))
    pList.append({fromUtf8(l.attribute(kIso).value()), fromUtf8(l.text().get())});
  return true;
}

bool TLangStringData::SaveXML() const { return SaveXmlDocument(vLangXML, vLangXMLFileName); }

// ---------------------------------------------------------------- controller

TLangStringController::TLangStringController() : vMissingData(std::make_unique<TLangStringData>()) {
  vMissingData->SetWithSaveXML(true);
}

// The index holds plain pointers to the objects owned by vLSDataList, so it is cleared before
// them.
TLangStringController::~TLangStringController() {
  vMissingData.reset();
  vLSDataIndex.clear();
  vLSDataList.clear();
}

bool TLangStringController::AddLSDataPath(const QString& pPath, int pPrio) {
  try {
    QString folder = NormalizePathSeparators(pPath);
    // If the path is no folder as written, a match that differs in case is looked for; an empty
    // result means there is none.
    if (!QFileInfo(folder).isDir())
      folder = ResolvePathNoCase(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
    if (folder.isEmpty()) return true;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
      if (!WildcardMatches(name, QStringLiteral("Languages*.XML"))) continue;
      auto data = std::make_unique<TLangStringData>();
      data->SetTestMode(vTestMode);
      if (!data->Init(QDir(folder).filePath(name))) continue;

      // Priority 2 gives "8 Languages.xml" and priority 1 gives "9 Languages.xml". As the index is
      // asked from its end, the lower priority number answers first. The comparison is one of
      // text, so this order holds while 10 - pPrio has one digit, that is for priorities 1 to 10.
      const QString indexText = QString::number(10 - pPrio) + QLatin1Char(' ') + name;
      qsizetype at = 0;
      bool duplicate = false;
      for (; at < vLSDataIndex.size(); ++at) {
        const int c = vLSDataIndex[at].first.compare(indexText, Qt::CaseInsensitive);
        duplicate = c == 0;
        if (c >= 0) break;
      }
      // With equal priority and name the file loaded first keeps its place and answers the
      // lookups.
      if (!duplicate) vLSDataIndex.insert(at, {indexText, data.get()});

      QList<std::pair<QString, QString>> languages;
      if (data->SupportedLanguages(languages)) {
        // The first name given for a code is kept; codes are compared exactly here.
        for (const auto& [iso, langName] : languages)
          if (!std::any_of(vSupportedLanguages.cbegin(), vSupportedLanguages.cend(),
                           [&](const auto& p) { return p.first == iso; }))
            vSupportedLanguages.append({iso, langName});
      } else if (vSupportedLanguages.isEmpty()) {
        vSupportedLanguages.append({QStringLiteral("DE"), QStringLiteral("Deutsch")});
      }
      // Moving the pointer leaves the object where it is, so the address stored in the index stays
      // valid.
      vLSDataList.push_back(std::move(data));
    }
    return true;
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Language path not loaded: ") + pPath + QStringLiteral(" (") +
                     QString::fromLocal8Bit(e.what()) + QStringLiteral(")"));
    return false;
  }
}

QString TLangStringController::LString(const QString& pKey, const QString& pDefaultText) {
  return LString(pKey, QString(), pDefaultText);
}

QString TLangStringController::LString(const QString& pKey, const QString& pLangISO,
                                       const QString& pDefaultText) {
  QString lang = pLangISO;
  // Without a callback the language stays empty and is looked up as such.
  if (lang.isEmpty() && FOnGetCurrentLanguage) lang = FOnGetCurrentLanguage();
  for (qsizetype i = vLSDataIndex.size() - 1; i >= 0; --i) {
    const QString text = vLSDataIndex[i].second->LString(pKey, lang);
    if (!text.isEmpty()) return text;
  }
  return vMissingData->LString(pKey, lang, pDefaultText);
}

// The value is kept for files loaded later. vMissingData is left out, so recorded defaults come
// back without a mark.
void TLangStringController::SetTestMode(bool pValue) {
  vTestMode = pValue;
  for (const auto& d : vLSDataList) d->SetTestMode(pValue);
}

QString TLangStringController::MissingTextsXML() const { return vMissingData->LangXMLFileName(); }

// After recording is switched off, texts recorded earlier are still answered; new defaults are
// just passed through.
void TLangStringController::SetMissingTextsXML(const QString& pFilename) {
  if (pFilename.isEmpty()) {
    vMissingData->NewXML(QString());
    vMissingData->SetWithSaveXML(false);
    return;
  }
  vMissingData->NewXML(NormalizePathSeparators(pFilename));
}

QStringList TLangStringController::SupportedLanguageList() const {
  QStringList out;
  for (const auto& [iso, name] : vSupportedLanguages) out.append(iso + QLatin1Char('=') + name);
  return out;
}

// Case is ignored here, unlike in the text lookup itself.
int TLangStringController::GetSupportedLanguageIndex(const QString& pISO) const {
  for (int i = 0; i < vSupportedLanguages.size(); ++i)
    if (vSupportedLanguages[i].first.compare(pISO, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TLangStringController::GetSupportedLanguageISO(int pIndex) const {
  return pIndex >= 0 && pIndex < vSupportedLanguages.size() ? vSupportedLanguages[pIndex].first : QString();
}

// An unknown code is answered with itself, so the caller has something to show.
QString TLangStringController::GetSupportedLanguageName(const QString& pLangISO) const {
  const int i = GetSupportedLanguageIndex(pLangISO);
  return i >= 0 ? vSupportedLanguages[i].second : pLangISO;
}

bool TLangStringController::LanguageIsSupported(const QString& pLangISO) const {
  return GetSupportedLanguageIndex(pLangISO) >= 0;
}

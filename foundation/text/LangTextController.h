#pragma once
// Interface texts by key and language code from the language XML files of
// the program and the catalogue release, with a German default text at the
// call site. In debug mode missing texts are recorded in a file of their
// own and found texts are marked with "*".
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <utility>
#include <vector>

using TLangStringGetCurrentLanguage = std::function<QString()>;

// One language file: root element (any name; catalog when new) with
// children <entry id="KEY"><language iso="DE">text</language>...</entry>.
class TLangStringData {
 public:
  TLangStringData();
  // Saves the document when saving is on and a file name is set.
  ~TLangStringData();
  TLangStringData(const TLangStringData&) = delete;
  TLangStringData& operator=(const TLangStringData&) = delete;

  // False for a missing file or a parse failure.
  bool Init(const QString& pLangXMLPath);
  // The text of the key in the language, "*" in front in test mode; empty
  // when the file has no such text.
  QString LString(const QString& pKey, const QString& pLangISO) const;
  // The text, else (when saving is on) records the default under the key
  // and language and answers it; a text recorded earlier wins.
  QString LString(const QString& pKey, const QString& pLangISO, const QString& pDefaultText);
  // Sets the file name and creates its folder; a non-empty name switches
  // saving on. A folder that cannot be created clears the name.
  void NewXML(const QString& pFilename);

  bool TestMode() const { return vTestMode; }
  void SetTestMode(bool pValue) { vTestMode = pValue; }
  bool WithSaveXML() const { return vWithSaveXML; }
  void SetWithSaveXML(bool pValue) { vWithSaveXML = pValue; }
  const QString& LangXMLFileName() const { return vLangXMLFileName; }
  // The upper-cased ids of the indexed entries, in document order.
  QStringList NodeList() const;
  // The (code, name) pairs of the ID_SUPPORTEDLANGUAGES entry; false when
  // the file has no such entry.
  bool SupportedLanguages(QList<std::pair<QString, QString>>& pList) const;
  // Writes the document indented; false on failure.
  bool SaveXML() const;

 private:
  pugi::xml_node LanguageNode(pugi::xml_node pEntry, const QString& pLangISO) const;

  pugi::xml_document vLangXML;
  QMap<QString, pugi::xml_node> vLangList;
  QStringList vOrder;
  bool vTestMode = false;
  bool vWithSaveXML = false;
  QString vLangXMLFileName;
};

class TLangStringController {
 public:
  TLangStringController();
  // Frees the missing-texts store first, which writes its file.
  ~TLangStringController();
  TLangStringController(const TLangStringController&) = delete;
  TLangStringController& operator=(const TLangStringController&) = delete;

  // Loads every Languages*.XML of the folder (name matched without regard to
  // case) with a priority: the program's texts use 2, the release's 1.
  // True also for a missing folder; false only on an unexpected failure.
  bool AddLSDataPath(const QString& pPath, int pPrio);

  QString LString(const QString& pKey, const QString& pDefaultText);
  // An empty language means the current one (OnGetCurrentLanguage).
  QString LString(const QString& pKey, const QString& pLangISO, const QString& pDefaultText);

  bool TestMode() const { return vTestMode; }
  void SetTestMode(bool pValue);
  QString MissingTextsXML() const;
  // Creates the file's folder and switches saving on; an empty name switches
  // recording and saving off.
  void SetMissingTextsXML(const QString& pFilename);
  void SetOnGetCurrentLanguage(TLangStringGetCurrentLanguage pProc) {
    FOnGetCurrentLanguage = std::move(pProc);
  }

  int SupportedLanguageCount() const { return vSupportedLanguages.size(); }
  // Lines "CODE=Name" in the order in which the codes first appeared.
  QStringList SupportedLanguageList() const;
  int GetSupportedLanguageIndex(const QString& pISO) const;
  QString GetSupportedLanguageISO(int pIndex) const;
  QString GetSupportedLanguageName(const QString& pLangISO) const;
  bool LanguageIsSupported(const QString& pLangISO) const;

 private:
  bool vTestMode = false;
  std::unique_ptr<TLangStringData> vMissingData;
  TLangStringGetCurrentLanguage FOnGetCurrentLanguage;
  // Index text ("10 - priority", blank, file name) to file, ascending
  // without regard to case; asked from the last to the first.
  QList<std::pair<QString, TLangStringData*>> vLSDataIndex;
  std::vector<std::unique_ptr<TLangStringData>> vLSDataList;
  QList<std::pair<QString, QString>> vSupportedLanguages;
};

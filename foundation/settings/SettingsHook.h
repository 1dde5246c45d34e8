#pragma once
// One source of settings: an XML file, an INI file or a list in memory.
// Keys are paths whose parts are joined by "/"; each hook maps them onto its
// file format.
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <pugixml.hpp>

class TIniFile;

enum TSettingsHookContent {
  shcNONE = 0,
  shcSoftwareIni = 1,
  shcDataIni = 2,
  shcUserdataSW = 3,
  shcUserdata = 4,
  shcAllUsersData = 5,
  shcPrivate = 6,
};

class TSettingsHook {
 public:
  TSettingsHook(const QString& pFilename, bool pReadOnly, TSettingsHookContent pContent);
  virtual ~TSettingsHook();
  TSettingsHook(const TSettingsHook&) = delete;
  TSettingsHook& operator=(const TSettingsHook&) = delete;

  // The value and pFound true when the hook holds the key; pDefault otherwise.
  virtual QString ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) = 0;
  // Writes the source back. False when it could not be written.
  virtual bool Flush() = 0;
  // False when the value was not taken (read-only, not loaded, write failed).
  virtual bool SetValue(const QString& pKey, const QString& pValue) = 0;

  QString GetValue(const QString& pKey);
  QString GetValue(const QString& pKey, const QString& pDefault);
  QString GetValue(const QString& pKey, const QString& pDefault, bool& pExists);
  static QString GetSectionDivider() { return QStringLiteral("/"); }

  const QString& FileName() const { return vFilename; }
  bool ReadOnly() const { return vReadOnly; }
  bool Loaded() const { return vLoaded; }
  TSettingsHookContent Content() const { return vContent; }

 protected:
  bool vReadOnly;
  QString vFilename;
  bool vLoaded = false;
  TSettingsHookContent vContent;
};

// Below the root (User in a new file) each key part is one nested element;
// a part that cannot be an element name (it begins with a digit) is an
// element entry with the attribute ID. Reads ignore case, writes create
// elements spelled as in the key. A file that exists but does not parse is
// never written.
class TSettingsHookXML : public TSettingsHook {
 public:
  TSettingsHookXML(const QString& pFilename, bool pReadOnly, TSettingsHookContent pContent);
  ~TSettingsHookXML() override;

  QString ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) override;
  bool Flush() override;
  bool SetValue(const QString& pKey, const QString& pValue) override;

 private:
  bool Open();
  void IndexNode(pugi::xml_node pNode, const QString& pParentKey);

  pugi::xml_document vXML;
  // Case-folded key path to the element holding the value; first one wins.
  QMap<QString, pugi::xml_node> vData;
};

// A key path is split at its last "/": the part before is the section (inner
// "/" kept), the part after the key; a key without "/" lies in [Base].
class TSettingsHookINI : public TSettingsHook {
 public:
  TSettingsHookINI(const QString& pFilename, bool pReadOnly, TSettingsHookContent pContent);
  ~TSettingsHookINI() override;

  QString ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) override;
  bool Flush() override { return true; }
  bool SetValue(const QString& pKey, const QString& pValue) override;

  static void SplitKey(const QString& pKey, QString& pSection, QString& pName);

 private:
  std::unique_ptr<TIniFile> vIni;
};

// Values for the running process only; never read-only, always loaded.
class TSettingsHookMemory : public TSettingsHook {
 public:
  explicit TSettingsHookMemory(TSettingsHookContent pContent);

  QString ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) override;
  bool Flush() override { return true; }
  bool SetValue(const QString& pKey, const QString& pValue) override;

 private:
  QList<std::pair<QString, QString>> vList;
};

#pragma once
// Dated validity stages of a catalogue release. From a stage's date on, its
// message file is shown to the user; stage 2 withdraws sending by EDIFACT,
// stage 3 ends the program after the message.
//
// A stage comes from a settings value "ID, date, message file": ID and date
// (yyyymmdd) are positive integers with blanks around them ignored, the
// message file is the whole rest of the value as it stands.
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "foundation/text/LangStringHook.h"

class tCatalogValidityStage {
 public:
  tCatalogValidityStage() = default;  // ID 0, date 0, no file
  tCatalogValidityStage(int pID, const QString& pSPath, int pDate);

  int StageID() const { return vStageID; }
  void SetStageID(int pID) { vStageID = pID; }
  int StageDate() const { return vStageDate; }
  void SetStageDate(int pDate) { vStageDate = pDate; }
  QString StageMessageFile() const { return vStageMsgFile; }
  void SetStageMessageFile(const QString& pFile) { vStageMsgFile = pFile; }

 private:
  int vStageID = 0;
  int vStageDate = 0;
  QString vStageMsgFile;
};

// In the order of adding.
class tCatalogValidityStageList {
 public:
  void Add(const tCatalogValidityStage& pStage) { vItems.push_back(pStage); }
  void Clear() { vItems.clear(); }
  int Count() const { return int(vItems.size()); }
  const tCatalogValidityStage& Items(int pIndex) const { return vItems.at(size_t(pIndex)); }
  // The stage with the latest date not after pDate (yyyymmdd); of several
  // with that date the one added first; none when all lie after it.
  const tCatalogValidityStage* GetStage(int pDate) const;

 private:
  std::vector<tCatalogValidityStage> vItems;
};

// Reads one settings value by its "/"-joined key; empty when it has none.
using TReadSettingFunc = std::function<QString(const QString& pKey)>;
// Shows a text file in the text file window with the given close caption.
using TShowTextfileProc = std::function<void(const QString& pFilename, const QString& pCloseCaption)>;

class tCatalogValidityController {
 public:
  explicit tCatalogValidityController(TLangStringHookFunc pOnGetLString);

  // The folder of the message files (the release's data folder).
  QString MessagePathRoot() const { return vMsgPathRoot; }
  void SetMessagePathRoot(const QString& pPath) { vMsgPathRoot = pPath; }

  // Parses one settings value and appends the stage when it is complete;
  // an incomplete value adds nothing. True.
  bool AddStage(const QString& pSettingsStr);
  // Adds the values of "Validity/Stage1", "Validity/Stage2" ... up to the
  // first key without a value.
  void LoadStages(const TReadSettingFunc& pReadSetting);

  // An invalid date gives 0, which matches no stage.
  const tCatalogValidityStage* GetStageForDate(const QDateTime& pDate) const;
  const tCatalogValidityStage* GetStageForDate(int pDate) const;
  // The stage of today's local date; none (ID 0) when no stage has begun.
  const tCatalogValidityStage* CurrentStage() const;
  int CurrentStageID() const;

  // The current stage's message file below the message folder (letter case
  // ignored); empty without a current stage or for a name that would lead
  // out of the folder.
  QString CurrentStageMessageFile() const;
  // Shows the current stage's message file with the close button captioned
  // "IDBUTTON_CLOSE"; false when there is nothing to show.
  bool ShowCurrentStageMessage(const TShowTextfileProc& pShow) const;

  const tCatalogValidityStageList& Stages() const { return vStages; }

 private:
  tCatalogValidityStageList vStages;
  QString vMsgPathRoot;
  TLangStringHookFunc FOnGetLString;
};

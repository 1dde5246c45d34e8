#pragma once
// The update check at start-up without its message boxes: builds the
// installed, local and online lists, saves the fetched list for the update
// tool, works out what is due and what the user is to be told or asked,
// and what the check leaves for the rest of the program.
#include <QString>

#include "shell/LocalUpdateBaseClasses.h"
#include "shell/OnlineUpdaterBaseClasses.h"

class TLMRPathController;

// What the user sees: nothing, an information box with OK, or a question.
enum class TUpdateCheckStep { ucNothing, ucInform, ucAskInstall, ucAskDownload };

struct TUpdateCheckFacts {
  bool vListsBuilt = false;   // installed, local and online list
  bool vListFetched = false;  // the online list's document arrived
  int vDownloads = 0;
  int vInstalls = 0;
  bool vDVDStart = false;
  bool vNetworkStart = false;
  bool vSilent = false;
};

struct TUpdateCheckDecision {
  TUpdateCheckStep vStep = TUpdateCheckStep::ucNothing;
  QString vTextKey;  // empty with ucNothing
  QString vDefault;
};

TUpdateCheckDecision DecideUpdateCheck(const TUpdateCheckFacts& pFacts);

// The check's result after a question: true only when the user said Yes,
// the update tool started and nothing is to be downloaded (it installs,
// so the program ends); otherwise pUpdateEndsProgram.
bool UpdateCheckEndsProgram(bool pYes, bool pToolStarted, int pDownloads, bool pUpdateEndsProgram);

// False when a list of due updates holds a data update of the release;
// true when either list is missing.
bool IsCatalogReleaseCurrent(const tOnlineUpdateList* pDownloads, const tLocalUpdateList* pInstalls,
                             const QString& pRelease);

struct TUpdateCheckInput {
  QString vSWType;
  QString vListURL;       // the update server's list
  bool vUpdTest = false;  // read the list from the update storage instead, never save it
  bool vSilent = false;
};

struct TUpdateCheckOutcome {
  TUpdateCheckDecision vDecision;
  QString vListPath;  // handed to the update tool; empty: none
  int vDownloads = 0;
  QString vLatestSWRelease;
  bool vCatalogReleaseIsCurrent = true;
};

TUpdateCheckOutcome RunUpdateCheck(const TUpdateCheckInput& pInput, const TLMRPathController& pPaths);

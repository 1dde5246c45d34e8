#pragma once
// The rows of the version overview: the installed list as a tree of group
// rows (software, data, configurators; below data one row per sub-release,
// below configurators one per configurator) and version rows, and the same
// tree as the text the overview saves. The window (shell/ui/FoUpdateHistory)
// only shows these rows.
#include <QString>
#include <vector>

#include "shell/InstalledUpdateController.h"

struct TUpdateHistoryRow {
  // A group row has its caption in vCategory, a version row the other two.
  bool vGroup = false;
  QString vCategory;
  QString vVersion;
  QString vDescription;
  std::vector<TUpdateHistoryRow> vChildren;
};

using TUpdateHistoryRows = std::vector<TUpdateHistoryRow>;

struct TUpdateHistoryCaptions {
  QString vSoftware;
  QString vData;
  QString vConfigurators;
};

// The version with four decimals and the user's decimal separator, without
// digit grouping ("1,0500" in a German locale).
QString UpdateHistoryVersionText(TUpdateVersion pVersion);

// Walks the list in its order: a change of type starts its group (entries
// of other types are left out); data entries with a sub-release go below a
// row of their sub-release, configurator entries below a row of their
// release. Descriptions in pLangISO, else the "XX" text, else empty.
TUpdateHistoryRows BuildUpdateHistoryRows(const tInstalledUpdateList& pList, const QString& pLangISO,
                                          const TUpdateHistoryCaptions& pCaptions);

// Depth-first, one line per row: category, tab, version, tab, description, CR LF.
QString UpdateHistoryText(const TUpdateHistoryRows& pRows);

// The text in Windows-1252, written whole over an existing file.
bool SaveUpdateHistoryText(const TUpdateHistoryRows& pRows, const QString& pFileName);

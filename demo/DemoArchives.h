#pragma once
// The release's data files: ZIP archives in LMData (product pictures, node
// pictures and information pages, documents, the picture placeholder), the
// loose default files of Settings/Default and the style sheets of the
// product pages with their pictures. HTML data files are written in the ANSI
// code page and declare it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TDemoContext;
class TDemoCatalog;
struct TDemoFamily;

// The documents of a family's node: its instructions per language and its
// dimension drawing.
QString DemoDocumentName(const TDemoFamily& pFamily, const QString& pLangISO);
QString DemoDrawingName(const TDemoFamily& pFamily);

// The archives of LMData and the entries of each.
struct TDemoArchive {
  QString fileName;
  std::vector<std::pair<QString, QByteArray>> entries;
};
std::vector<TDemoArchive> DemoDataArchives(const TDemoCatalog& pCatalog);

// Files of Settings/Default (names relative to that folder).
QStringList DemoDefaultFiles();

// Writes a ZIP archive whole (libzip writes a temporary file and renames it).
bool DemoWriteZip(TDemoContext& pCtx, const QString& pPath,
                  const std::vector<std::pair<QString, QByteArray>>& pEntries);

bool DemoWriteDataFiles(TDemoContext& pCtx, const TDemoCatalog& pCatalog);

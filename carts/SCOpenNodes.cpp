/*
 * Converts the expanded folders and the selected node to text and back, and paths between absolute
 * and root-relative form. FromText reads the output of both ToText and ToSetting.
 */
#include "carts/SCOpenNodes.h"

#include <QDir>

#include "foundation/values/FileNameResolver.h"

namespace {

const QString kSelected = QStringLiteral("SEL:");
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

QString TSCOpenNodes::ToText() const {
  QStringList lLines = Expanded;
  // Goes last because FromText looks for the selection in the last line only.
  if (!Selected.isEmpty()) lLines << kSelected + Selected;
  return lLines.join(kLineEnd);
}

QString TSCOpenNodes::ToSetting() const {
  // Folder "A" with selected "A/B" gives "A|SEL:A/B".
  QString lText = ToText();
  return lText.replace(kLineEnd, QStringLiteral("|"));
}

TSCOpenNodes TSCOpenNodes::FromText(const QString& pText) {
  TSCOpenNodes lNodes;
  QString lText = pText;
  // Replaced as a pair first, so that no CR stays at the end of a path.
  lText.replace(kLineEnd, QStringLiteral("\n"));
  lText.replace(QLatin1Char('|'), QLatin1Char('\n'));
  QStringList lLines = lText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // takeLast removes the selection, leaving only folders for the loop below.
  if (!lLines.isEmpty() && lLines.last().startsWith(kSelected)) {
    const QString lSelected = NormalizePathSeparators(lLines.takeLast().mid(kSelected.size()));
    if (IsNameInsideFolder(lSelected)) lNodes.Selected = lSelected;
  }
  for (const QString& lLine : lLines) {
    const QString lPath = NormalizePathSeparators(lLine);
    if (IsNameInsideFolder(lPath)) lNodes.Expanded << lPath;
  }
  return lNodes;
}

QString TSCOpenNodes::RelativePath(const QString& pRoot, const QString& pPath) {
  const QString lRelative = QDir(pRoot).relativeFilePath(pPath);
  // relativeFilePath gives "." for the root itself.
  if (lRelative == QLatin1String(".") || !IsNameInsideFolder(lRelative)) return QString();
  return lRelative;
}

QString TSCOpenNodes::AbsolutePath(const QString& pRoot, const QString& pRelative) {
  if (!IsNameInsideFolder(pRelative)) return QString();
  QString lPath = ResolveFileNoCase(WithTrailingSlash(pRoot), pRelative);
  // The size check keeps a lone "/" whole.
  if (lPath.size() > 1 && lPath.endsWith(QLatin1Char('/'))) lPath.chop(1);
  return lPath;
}

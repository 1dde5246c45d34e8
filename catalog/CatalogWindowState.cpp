/*
 * Restores the catalogue window's geometry, tree position and tab from settings and writes them
 * back. Load fills gaps from the screen sizes, then corrects the position, and reads the tree node
 * last; Save uses the same keys, so both must change together.
 */
#include "catalog/CatalogWindowState.h"

namespace {

// The default goes to the hook as text and also replaces an answer that isn't a whole number, such
// as "12px".
int readInt(const TGetSettingsHookFunc& pRead, const QString& pKey, int pDefault) {
  bool ok = false;
  const int lValue = pRead(pKey, QString::number(pDefault)).trimmed().toInt(&ok);
  return ok ? lValue : pDefault;
}

}  // namespace

TLMRCatalogWindowState TLMRCatalogWindowState::Load(const TGetSettingsHookFunc& pRead, QSize pScreen,
                                                    QSize pWorkArea, QSize pDesktop) {
  TLMRCatalogWindowState s;
  s.Left = readInt(pRead, QStringLiteral("Catalog/Form/Left"), cMissing);
  s.Top = readInt(pRead, QStringLiteral("Catalog/Form/Top"), cMissing);
  s.Width = readInt(pRead, QStringLiteral("Catalog/Form/Width"), cMissing);
  s.Height = readInt(pRead, QStringLiteral("Catalog/Form/Height"), cMissing);
  s.State = readInt(pRead, QStringLiteral("Catalog/Form/State"), 0);
  // Sizes come before positions, which are corrected with them further down. With a screen of 1920
  // x 1080 and a work area of 1920 x 1040 the width becomes 1920 * 1080 / 1920 = 1080 and the
  // height 832. The 64-bit product can't overflow.
  if (s.Width == cMissing && pScreen.width() > 0)
    s.Width = int(qint64(pWorkArea.width()) * pScreen.height() / pScreen.width());
  if (s.Height == cMissing) s.Height = int(pWorkArea.height() * 0.8);
  // Both from the width, as the window always opened.
  if (s.Left == cMissing) s.Left = int(pWorkArea.width() * 0.1);
  if (s.Top == cMissing) s.Top = int(pWorkArea.width() * 0.1);
  s.TreeState = readInt(pRead, QStringLiteral("Catalog/Form/TreeState"), 1);
  s.TreeWidth =
      s.TreeState != 0 ? readInt(pRead, QStringLiteral("Catalog/Form/TreeWidth"), s.Width / 4) : s.Width / 4;
  // A window beyond the desktop is pulled back to its edge: Left 2500 with width 1080 on a desktop
  // of 1920 becomes 840. The checks for negative values must follow, since a window wider than the
  // desktop gives one here.
  if (pDesktop.width() < s.Left) s.Left = pDesktop.width() - s.Width;
  if (pDesktop.height() < s.Top) s.Top = pDesktop.height() - s.Height;
  if (s.Left < 0) s.Left = 0;
  if (s.Top < 0) s.Top = 0;

  if (pRead(QStringLiteral("Catalog/UseDefaultTree"), QStringLiteral("0")) == QLatin1String("0")) {
    bool lTypeOk = false;
    bool lVersionOk = false;
    const int lType = pRead(QStringLiteral("Catalog/View/CurrentTree"), QStringLiteral("1")).toInt(&lTypeOk);
    const float lVersion =
        pRead(QStringLiteral("Catalog/View/CurrentVersion"), QStringLiteral("1")).toFloat(&lVersionOk);
    const QString lNode = pRead(QStringLiteral("Catalog/View/CurrentNode"), QString());
    // Node is filled even from unreadable settings; RestoreNode tells whether it may be used.
    s.RestoreNode = lTypeOk && lVersionOk && !lNode.isEmpty();
    s.Node = TLMRTreeKey::Create(lType, lVersion, lNode);
    s.Tab = readInt(pRead, QStringLiteral("Catalog/View/CurrentTab"), 2);
  }
  return s;
}

bool TLMRCatalogWindowState::Save(const TSetSettingsHookFunc& pWrite, bool pHasNode) const {
  auto put = [&](const char* pKey, const QString& pValue) {
    return pWrite(QString::fromLatin1(pKey), pValue, shcUserdata);
  };
  bool ok = put("Catalog/Form/Left", QString::number(Left));
  // The write stands left of &&, so a failed one doesn't keep the later ones from running, and the
  // result is true only if none failed.
  ok = put("Catalog/Form/Top", QString::number(Top)) && ok;
  ok = put("Catalog/Form/Width", QString::number(Width)) && ok;
  ok = put("Catalog/Form/Height", QString::number(Height)) && ok;
  ok = put("Catalog/Form/State", QString::number(State)) && ok;
  ok = put("Catalog/Form/TreeWidth", QString::number(TreeWidth)) && ok;
  ok = put("Catalog/Form/TreeState", QString::number(TreeState)) && ok;
  if (pHasNode) {
    ok = put("Catalog/View/CurrentTree", Node.TreeTypeAsString()) && ok;
    // The point is fixed because Load reads the version with toFloat, which expects it in any
    // locale. Without a node the stored one stays untouched.
    ok = put("Catalog/View/CurrentVersion", Node.TreeVersionAsString(QStringLiteral("."))) && ok;
    ok = put("Catalog/View/CurrentNode", Node.NodeID) && ok;
  }
  ok = put("Catalog/View/CurrentTab", QString::number(Tab)) && ok;
  return ok;
}

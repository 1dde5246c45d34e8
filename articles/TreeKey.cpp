#include "articles/TreeKey.h"

#include <cmath>

#include "foundation/values/AtomarDataTypes.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kKeyPrefix = QStringLiteral("KEY_");

// The version in thousandths; the single is widened first so that 1.1 gives 1100.
qint64 VersionThousandths(float pVersion) { return qint64(std::trunc(double(pVersion) * 1000.0 + 0.5)); }

TAtomarFloat RoundedVersion(float pVersion) {
  return TAtomarFloat::Create(double(VersionThousandths(pVersion)) / 1000.0);
}

}  // namespace

TLMRTreeKey TLMRTreeKey::Create(qint32 pTreeType, float pTreeVersion, const QString& pNodeID) {
  TLMRTreeKey lKey;
  lKey.TreeType = pTreeType;
  lKey.TreeVersion = pTreeVersion;
  lKey.NodeID = pNodeID;
  return lKey;
}

TLMRTreeKey TLMRTreeKey::Create(const QString& pTreeID) {
  TLMRTreeKey lKey;
  if (!pTreeID.startsWith(kKeyPrefix)) {
    lKey.NodeID = pTreeID;
    return lKey;
  }
  QString lRest = pTreeID;
  CutToken(lRest, kKeyPrefix);
  const QString lTypeText = CutToken(lRest, QStringLiteral("_"));
  if (lRest.isEmpty()) {
    lKey.NodeID = lTypeText;
    return lKey;
  }
  // "KEY__node": the text of a key without type and version.
  if (lTypeText.isEmpty()) {
    lKey.NodeID = lRest;
    return lKey;
  }
  // Text that is no number counts as 0.
  lKey.TreeType = lTypeText.toInt();
  lKey.TreeVersion = float(CutToken(lRest, QStringLiteral("_")).toInt() / 1000.0);
  // The whole rest is the node id, "_" and all, so that the key text of a
  // node whose id holds one finds that node again.
  lKey.NodeID = lRest;
  return lKey;
}

QString TLMRTreeKey::GetKeyStr() const {
  QString lKey = kKeyPrefix;
  if (TreeType >= 0 && TreeVersion > 0)
    lKey += QString::asprintf("%.2d_%.6lld", int(TreeType),
                              static_cast<long long>(VersionThousandths(TreeVersion)));
  if (!NodeID.isEmpty()) lKey += QLatin1Char('_') + QString(NodeID).remove(QLatin1Char('-'));
  return lKey;
}

QString TLMRTreeKey::TreeTypeAsString() const { return QString::number(TreeType); }

QString TLMRTreeKey::TreeVersionAsString() const { return RoundedVersion(TreeVersion).GetAsString(); }

QString TLMRTreeKey::TreeVersionAsString(const QString& pDecimalSign) const {
  return RoundedVersion(TreeVersion).ValueAsStrF(pDecimalSign);
}

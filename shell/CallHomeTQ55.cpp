/*
 * Keeps the installation id in the settings as upper-case hex text and reads it back, accepting
 * older plain or wrapped values as well.
 */
#include "shell/CallHomeTQ55.h"

#include <cctype>

#include "foundation/settings/SettingsController.h"
#include "foundation/text/Codepage.h"

namespace {

bool IsHexText(const QString& pValue) {
  if (pValue.isEmpty() || pValue.size() % 2 != 0) return false;
  for (const QChar c : pValue)
    if (c.unicode() > 0x7F || !std::isxdigit(c.unicode())) return false;
  return true;
}

}  // namespace

QString TUIDSaverTQ55::DecodeStoredUID(const QString& pValue) {
  // Hex is tried first, the form SaveUID writes: "41C4" gives the bytes 41 and C4, thus "AÄ".
  if (IsHexText(pValue)) return Codepage::DecodeWindows1252(QByteArray::fromHex(pValue.toLatin1()));
  const QString lMarker = QStringLiteral("<![CDATA[");
  if (!pValue.startsWith(lMarker)) return pValue;
  const qsizetype lEnd = pValue.indexOf(QLatin1String("]]>"), lMarker.size());
  // Without the closing "]]>" the length is -1, which makes mid take all the rest.
  return pValue.mid(lMarker.size(), lEnd < 0 ? -1 : lEnd - lMarker.size());
}

void TUIDSaverTQ55::LoadUID(QString& pUID) {
  pUID = DecodeStoredUID(vSettingsController->GetValue(kUIDKey, QString()));
}

void TUIDSaverTQ55::SaveUID(const QString& pUID) {
  vSettingsController->SetValue(
      kUIDKey, QString::fromLatin1(Codepage::EncodeWindows1252(pUID).toHex().toUpper()), shcUserdata);
}

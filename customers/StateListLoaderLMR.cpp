/*
 * Turns numbered texts from the hook into state entries through Add, until an empty answer ends
 * the series.
 */
#include "customers/StateListLoaderLMR.h"

bool TAddressStateListLoaderLMR::LoadList(int pUsage, const TLangStringHookFunc& pOnGetLString) {
  if (!pOnGetLString) return true;
  try {
    for (int n = 1;; ++n) {
      const QString text =
          pOnGetLString(QStringLiteral("IDSTATESLIST_") + QString::number(n), QString(), QString());
      if (text.isEmpty()) return true;
      // Splits at the first "=": "BY = Bayern" gives key BY and text Bayern; without one the whole
      // text is the key.
      const qsizetype eq = text.indexOf(QLatin1Char('='));
      const QString key = (eq < 0 ? text : text.left(eq)).trimmed();
      const QString display = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
      if (!Add(key, display, pUsage)) return true;
    }
  } catch (const std::exception&) {
    return false;
  }
}

/*
 * Splits the arguments into key and value pairs once, during construction; lookups then scan that
 * list in argument order, ignoring case.
 */
#include "foundation/settings/CommandLineController.h"

#include <QCoreApplication>

static QStringList ProgramArguments() {
  QStringList args = QCoreApplication::arguments();
  // Qt puts the program name first; the list can be empty, and removeFirst needs an element.
  if (!args.isEmpty()) args.removeFirst();
  return args;
}

TCommandLineController::TCommandLineController()
    : TCommandLineController(ProgramArguments(), QStringLiteral("="), QString()) {}

TCommandLineController::TCommandLineController(const QString& pSeparator, const QString& pPrefix)
    : TCommandLineController(ProgramArguments(), pSeparator, pPrefix) {}

TCommandLineController::TCommandLineController(const QStringList& pArguments, const QString& pSeparator,
                                               const QString& pPrefix)
    : vPrefix(pPrefix), vSeparator(pSeparator) {
  ReadArguments(pArguments);
}

void TCommandLineController::ReadArguments(const QStringList& pArguments) {
  const QString prefix = vPrefix.toUpper();
  for (const QString& arg : pArguments) {
    // An empty separator would match at position 0 and leave every key empty, so the whole
    // argument becomes the key.
    const qsizetype at = vSeparator.isEmpty() ? -1 : arg.indexOf(vSeparator);
    QString key = (at < 0 ? arg : arg.left(at)).toUpper().trimmed();
    QString value = at < 0 ? QString() : arg.mid(at + vSeparator.size());
    // Arguments lacking the prefix are dropped; with prefix "/", "/lang=a=b" is stored as LANG
    // with value "a=b".
    if (!key.startsWith(prefix)) continue;
    key.remove(0, prefix.size());
    // "debug" and "debug=" both store "1", so an empty result from GetValue means the key is
    // absent.
    if (value.isEmpty()) value = QStringLiteral("1");
    // Repeated keys are all kept and counted, but lookups by key find the first.
    vList.append({key, value});
  }
}

int TCommandLineController::GetCount() const { return int(vList.size()); }

QString TCommandLineController::GetKey(int pIndex) const {
  if (pIndex < 0 || pIndex >= vList.size()) return QString();
  return vList.at(pIndex).first;
}

qsizetype TCommandLineController::IndexOfKey(const QString& pKey) const {
  for (qsizetype i = 0; i < vList.size(); ++i) {
    if (vList.at(i).first.compare(pKey, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TCommandLineController::GetValue(const QString& pKey) const {
  const qsizetype i = IndexOfKey(pKey);
  return i < 0 ? QString() : vList.at(i).second;
}

bool TCommandLineController::KeyExists(const QString& pKey) const { return IndexOfKey(pKey) >= 0; }

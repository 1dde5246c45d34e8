/*
 * Turns one start record into the argument list and the standard input line; both ask WithLogin,
 * so the login switch and the password line appear together or not at all.
 */
#include "shell/UpdaterCommandLine.h"

namespace {
// A login without a password counts as no login.
bool WithLogin(const TUpdaterStart& pStart) {
  return !pStart.vProxyLogin.isEmpty() && !pStart.vProxyPassword.isEmpty();
}
}  // namespace

QStringList UpdaterArguments(const TUpdaterStart& pStart) {
  QStringList lArgs{QStringLiteral("/LAISO:") + pStart.vLangISO,
                    QStringLiteral("/RELEASE:") + pStart.vRelease};
  if (WithLogin(pStart)) lArgs << QStringLiteral("/PL:") + pStart.vProxyLogin;
  if (pStart.vDebug) lArgs << QStringLiteral("/DEBUG");
  if (!pStart.vListPath.isEmpty()) lArgs << QStringLiteral("/XML:") + pStart.vListPath;
  return lArgs;
}

QByteArray UpdaterInput(const TUpdaterStart& pStart) {
  if (!WithLogin(pStart)) return {};
  return pStart.vProxyPassword.toUtf8() + '\n';
}

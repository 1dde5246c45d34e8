#pragma once
// The demo installation a benchmark runs on, made by the build's generator
// (LUMORA_DEMO_GEN) into a folder of its own.
#include <QProcess>
#include <QString>
#include <QStringList>

inline bool GenerateDemoInstallation(const QString& pRoot, int pArticles) {
  QProcess lGen;
  lGen.setProcessChannelMode(QProcess::ForwardedChannels);
  lGen.start(QStringLiteral(LUMORA_DEMO_GEN),
             {pRoot, QStringLiteral("--articles"), QString::number(pArticles)});
  return lGen.waitForFinished(-1) && lGen.exitStatus() == QProcess::NormalExit && lGen.exitCode() == 0;
}

// lumora-demo-gen FOLDER [--articles N] [--customer-template FILE] [--programs DIR]
// Writes a complete synthetic installation of the catalogue into FOLDER.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "demo/DemoInstallation.h"

namespace {

// The return value is the exit code for a wrong command line, so a caller can print and leave in
// one statement. The help branch passes standard output instead, ignores the 2 and exits with 0.
int usage(QTextStream& pErr, const QString& pProblem) {
  if (!pProblem.isEmpty()) pErr << pProblem << '\n';
  pErr << "usage: lumora-demo-gen FOLDER [--articles N] [--customer-template FILE] [--programs DIR]\n"
       << "  --articles N            number of articles (default " << kDemoDefaultArticles << ")\n"
       << "  --customer-template F   customer database template to install\n"
       << "  --programs DIR          built programs to place in the program folder (a build's bin/)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication tApp(argc, argv);
  QTextStream tOut(stdout);
  QTextStream tErr(stderr);

  QString tFolder;
  TDemoOptions tOptions;
  const QStringList tArgs = tApp.arguments().mid(1);
  // Counted by index because an option takes the following argument as its value and moves i past
  // it.
  for (qsizetype i = 0; i < tArgs.size(); ++i) {
    const QString& tArg = tArgs[i];
    if (tArg == QLatin1String("--articles") || tArg == QLatin1String("--customer-template") ||
        tArg == QLatin1String("--programs")) {
      // Checked before the value is read. The value itself is taken as it stands: "--programs
      // --articles" makes "--articles" the directory.
      if (i + 1 >= tArgs.size()) return usage(tErr, QStringLiteral("%1 needs a value").arg(tArg));
      const QString tValue = tArgs[++i];
      if (tArg == QLatin1String("--articles")) {
        bool tOK = false;
        tOptions.articles = tValue.toInt(&tOK);
        // Text such as "12x" or a number too large for int clears tOK; "0" and "-5" convert but
        // fail the lower bound.
        if (!tOK || tOptions.articles < 1)
          return usage(tErr, QStringLiteral("invalid number of articles: %1").arg(tValue));
      } else if (tArg == QLatin1String("--programs")) {
        tOptions.programsDir = tValue;
      } else {
        tOptions.customerTemplate = tValue;
      }
    } else if (tArg == QLatin1String("-h") || tArg == QLatin1String("--help")) {
      // Has to come before the test for a leading dash, which would reject it. An error in an
      // earlier argument still ends the run first.
      usage(tOut, QString());
      return 0;
    } else if (tArg.startsWith(QLatin1Char('-')) || !tFolder.isEmpty()) {
      // Catches unknown options and a second folder alike, so a folder name beginning with a dash
      // is not accepted.
      return usage(tErr, QStringLiteral("unexpected argument: %1").arg(tArg));
    } else {
      tFolder = tArg;
    }
  }
  if (tFolder.isEmpty()) return usage(tErr, QStringLiteral("no folder given"));

  QString tError;
  TDemoReport tReport;
  // A failed generation exits with 1, which a script can tell from the 2 of a wrong call.
  if (!DemoGenerateInstallation(tFolder, tOptions, &tError, &tReport)) {
    tErr << "lumora-demo-gen: " << tError << '\n';
    return 1;
  }
  tOut << "Demo installation written to " << TDemoLayout(tFolder).root << " (" << tReport.articles
       << " articles, " << tReport.oldArticles << " discontinued, " << tReport.milliseconds << " ms)\n";
  return 0;
}

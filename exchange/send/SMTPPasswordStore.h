#pragma once
// The SMTP password of the EDIFACT mail channel, kept for the user between
// runs in a file of the user's own: mode 0600 from its first byte, in a
// folder only the user can enter, never in a settings file or a log.
#include <QString>

class TSMTPPasswordStore {
 public:
  // pFileName empty: "EDIFACT_SMTPPassword" in the folder "Credentials" of
  // the user's configuration folder.
  explicit TSMTPPasswordStore(QString pFileName = QString());

  static QString DefaultFileName();
  const QString& FileName() const { return vFileName; }

  // The stored password; empty when there is none or the file can be read
  // by others than its owner (it is then not trusted and a log line says so).
  QString Load() const;
  // Writes the file whole; false when that failed.
  bool Store(const QString& pPassword) const;
  // Removes a stored password (a login the server refused).
  void Forget() const;

 private:
  QString vFileName;
};

#pragma once
// Facts about the machine, the user and the running program, for the log,
// the start report and folder names.
#include <QString>

// The operating system: the fields of os-release(5) and of uname(2).
struct TOSVersionInfo {
  QString vName;           // NAME, e.g. "Debian GNU/Linux"
  QString vVersion;        // VERSION, e.g. "12 (bookworm)"
  QString vVersionId;      // VERSION_ID, e.g. "12"
  QString vPrettyName;     // PRETTY_NAME
  QString vId;             // ID, e.g. "debian"
  QString vKernelName;     // e.g. "Linux"
  QString vKernelRelease;  // e.g. "6.1.0-18-amd64"
  QString vMachine;        // e.g. "x86_64"
  int vMajorVersion = 0;   // of the kernel release
  int vMinorVersion = 0;
  int vBuildNumber = 0;
};

// Name of the user the process runs as; the empty text on failure.
QString GetWindowsUserName();
// Reads /etc/os-release (else /usr/lib/os-release), or the given file.
TOSVersionInfo GetOSVersionInfo(const QString& pOSReleaseFile = QString());
// Readable name of the operating system ("Debian GNU/Linux 12 (bookworm)");
// "Unbekannte Windows-Version" when nothing names it.
QString GetWindowsVersionName();
QString GetWindowsVersionName(const TOSVersionInfo& pInfo);
// The version this build carries, as four numbers joined by ".".
QString GetProgramVersion();
// The version a program file of ours carries; "0.0.0.0" for a missing file
// or one without a version.
QString GetFileVersionString(const QString& pFileName);
// True for root and for members of the administrators' groups (sudo,
// wheel, admin), whether or not the process runs elevated.
bool IsUserAdmin();
// ISO 639-1 code of the system's language, upper case ("DE").
QString GetSystemLanguageName();

/* Loads libLumlink.so as a configurator does (dlopen, exports by name) and
 * runs it against a freshly generated demo installation. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "access-library/Lumlink.h"

/* The generated demo installation has to contain this release and the two numbers below, or most
   of the checks fail. */
static const char kRelease[] = "KV2501";
static const char kArticle[] = "3QC5015-1JE51";
static const char kOptionBase[] = "8KV521.-0..00-0.A0";

/* dlsym returns an untyped pointer, so these types alone decide how each export is called. */
typedef int32_t (*TGetLastError)(void);
typedef int32_t (*TOpenConnection)(const char*, const char*);
typedef void (*TCloseConnection)(void);
typedef int32_t (*TOpenHandle)(void);
typedef int32_t (*TCloseHandle)(int32_t);
typedef int32_t (*TGetData)(int32_t, const char*, int32_t, const char*, char*, int32_t);
typedef int32_t (*TGetDataForOrderQty)(int32_t, const char*, int32_t, const char*, int32_t, char*, int32_t);
typedef int32_t (*TPartNoExists)(int32_t, const char*, int32_t);
typedef int32_t (*TSetText)(int32_t, const char*);
typedef int32_t (*TGetText)(int32_t, char*, int32_t);
typedef int32_t (*TGetTextOf)(int32_t, const char*, char*, int32_t);
typedef int32_t (*TValueCount)(int32_t, int32_t, int32_t*);
typedef int32_t (*TValueForPosition)(int32_t, int32_t, int32_t, const char*, char*, int32_t);
typedef int32_t (*TCountOf)(int32_t, const char*);
typedef int32_t (*TTextAt)(int32_t, const char*, int32_t, char*, int32_t);
typedef int32_t (*TWriteNode)(int32_t, const char*, int32_t);

/* Main fills all of these before the first test runs; the tests call the library only through
   them. */
static TGetLastError pGetLastError;
static TOpenConnection pOpenConnection;
static TCloseConnection pCloseConnection;
static TOpenHandle pOpenHandle;
static TCloseHandle pCloseHandle;
static TGetData pGetData;
static TGetDataForOrderQty pGetDataForOrderQty;
static TPartNoExists pPartNoExists;
static TSetText pXDSSetBasePartNo;
static TGetText pXDSGetBasePartNo;
static TSetText pXDSSetCurrentPattern;
static TGetTextOf pXDSGetBasePartNoSchema;
static TValueCount pXDSGetValueCountForPosition;
static TValueForPosition pXDSGetValueForPosition;
static TGetTextOf pPartNoGetMasterNode;
static TCountOf pPartNoGetTreeNodeCount;
static TTextAt pPartNoGetTreeNodeByIndex;
static TSetText pNodeDataExportSetBaseFolder;
static TWriteNode pNodeDataExportWriteData;

/* The exports are bound by name with the types a configurator writes down;
 * each has to be the type the header declares. */
#define SAME_AS_HEADER(name, type) \
  _Static_assert(_Generic(&name, type : 1, default : 0), #name " differs from Lumlink.h")
/* _Generic looks only at the type of &name and never evaluates it, so these lines call nothing,
   and a differing signature stops the build. */
SAME_AS_HEADER(GetLastError, TGetLastError);
SAME_AS_HEADER(OpenLMRDataConnection, TOpenConnection);
SAME_AS_HEADER(CloseLMRDataConnection, TCloseConnection);
SAME_AS_HEADER(OpenLMRDataHandle, TOpenHandle);
SAME_AS_HEADER(CloseLMRDataHandle, TCloseHandle);
SAME_AS_HEADER(GetData, TGetData);
SAME_AS_HEADER(GetDataForOrderQty, TGetDataForOrderQty);
SAME_AS_HEADER(PartNoExists, TPartNoExists);
SAME_AS_HEADER(XDSSetBasePartNo, TSetText);
SAME_AS_HEADER(XDSGetBasePartNo, TGetText);
SAME_AS_HEADER(XDSSetCurrentPattern, TSetText);
SAME_AS_HEADER(XDSGetBasePartNoSchema, TGetTextOf);
SAME_AS_HEADER(XDSGetValueCountForPosition, TValueCount);
SAME_AS_HEADER(XDSGetValueForPosition, TValueForPosition);
SAME_AS_HEADER(PartNoGetMasterNode, TGetTextOf);
SAME_AS_HEADER(PartNoGetTreeNodeCount, TCountOf);
SAME_AS_HEADER(PartNoGetTreeNodeByIndex, TTextAt);
SAME_AS_HEADER(NodeDataExportSetBaseFolder, TSetText);
SAME_AS_HEADER(NodeDataExportWriteData, TWriteNode);

/* The checks only count a failure and carry on, so one run reports them all; main turns the count
   into the exit code. */
static int gFailures = 0;

#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++gFailures;                                                             \
    }                                                                          \
  } while (0)
/* Both arguments are evaluated once into locals. This matters because many checks pass calls that
   change the library's state, such as closing a handle, and the values are used again in the
   message. */
#define CHECK_EQ(a, b)                                                                     \
  do {                                                                                     \
    long lA = (long)(a), lB = (long)(b);                                                   \
    if (lA != lB) {                                                                        \
      fprintf(stderr, "%s:%d: %s is %ld, expected %ld\n", __FILE__, __LINE__, #a, lA, lB); \
      ++gFailures;                                                                         \
    }                                                                                      \
  } while (0)

/* A missing export ends the program at once, so no test calls through a null pointer. */
static void* Bind(void* pLib, const char* pName) {
  void* lSym = dlsym(pLib, pName);
  if (!lSym) {
    fprintf(stderr, "export %s missing\n", pName);
    exit(1);
  }
  return lSym;
}

/* Returns 1 only when the generator ran and exited with 0. A failed fork gives -1 and skips the
   wait, and a signal that kills the child counts as failure too. */
static int Generate(const char* pGenerator, const char* pFolder) {
  pid_t lPid = fork();
  if (lPid == 0) {
    execl(pGenerator, pGenerator, pFolder, (char*)NULL);
    /* Reached only when execl fails. _exit leaves the child without running the parent's exit
       handlers or flushing its copied output buffers. */
    _exit(127);
  }
  int lStatus = 0;
  return lPid > 0 && waitpid(lPid, &lStatus, 0) == lPid && WIFEXITED(lStatus) && WEXITSTATUS(lStatus) == 0;
}

/* Has to run first, as it expects a library without a connection. It leaves the connection opened
   twice, which the closes at the end of main rely on. */
static void TestConnections(const char* pProgram) {
  pCloseConnection();
  CHECK_EQ(pGetLastError(), 10102);
  /* Read twice to show that reading the error does not clear it. */
  CHECK_EQ(pGetLastError(), 10102);
  CHECK_EQ(pOpenHandle(), -1);
  CHECK_EQ(pGetLastError(), 10101);
  CHECK_EQ(pOpenConnection(pProgram, ""), 0);
  CHECK_EQ(pGetLastError(), 10801);
  CHECK_EQ(pOpenConnection(pProgram, kRelease), 1);
  CHECK_EQ(pGetLastError(), 0);
  /* The release is matched whatever its case, and this counts as a second successful open. The
     failed open that follows must not disturb it, since main asks for a handle next. */
  CHECK_EQ(pOpenConnection(pProgram, "kv2501"), 1);
  CHECK_EQ(pOpenConnection(pProgram, "KV2409"), 0);
  CHECK_EQ(pGetLastError(), 10101);
}

/* Needs an open handle; 9999 serves as one that was never handed out. */
static void TestData(int32_t pHandle) {
  char lBuf[256];
  /* A value without a buffer gives only its length plus one. */
  int32_t lFull = pGetData(pHandle, kArticle, 1, "AAA", NULL, 0);
  /* The article has 13 characters, so the expected result is 14. */
  CHECK_EQ(lFull, (int32_t)strlen(kArticle) + 1);
  CHECK_EQ(pGetData(pHandle, kArticle, 1, "AAA", lBuf, sizeof lBuf), lFull);
  CHECK_EQ((int32_t)strlen(lBuf) + 1, lFull);
  /* A short buffer takes len - 1 bytes and a NUL. */
  char lShort[4] = {'x', 'x', 'x', 'x'};
  /* The result is still the full 14, which tells the caller that the value was cut. The array
     starts filled with x, so the NUL at index 3 can only come from the call. */
  CHECK_EQ(pGetData(pHandle, kArticle, 1, "AAA", lShort, 4), lFull);
  CHECK(lShort[3] == '\0' && strncmp(lShort, lBuf, 3) == 0);
  /* A header name is found whatever its case. */
  int32_t lId = pGetData(pHandle, "", 1, "HEADER.CATALOGID", NULL, 0);
  /* Results count the NUL, so more than 1 means that the value is not empty. */
  CHECK(lId > 1);
  CHECK_EQ(pGetData(pHandle, "", 1, "header.catalogid", NULL, 0), lId);
  CHECK_EQ(pGetData(pHandle, kArticle, 5, "AAA", lBuf, sizeof lBuf), -1);
  /* With a quantity of -1 the result is -1 for the open and the unknown handle alike. GetData
     differs: an unknown handle gives 0 and error 10001. */
  CHECK_EQ(pGetDataForOrderQty(pHandle, kArticle, 1, "AAA", -1, lBuf, sizeof lBuf), -1);
  CHECK_EQ(pGetDataForOrderQty(9999, kArticle, 1, "AAA", -1, lBuf, sizeof lBuf), -1);
  CHECK_EQ(pGetData(9999, kArticle, 1, "AAA", lBuf, sizeof lBuf), 0);
  CHECK_EQ(pGetLastError(), 10001);
  CHECK_EQ(pGetData(pHandle, "8KV9 999-9QQ99", 1, "AAA", lBuf, sizeof lBuf), -1);

  CHECK_EQ(pPartNoExists(pHandle, kArticle, 1), 1);
  /* An unknown article and an unknown handle both give 0; only the error code tells them apart. */
  CHECK_EQ(pPartNoExists(pHandle, "8KV9 999-9QQ99", 1), 0);
  CHECK_EQ(pPartNoExists(9999, kArticle, 1), 0);
  CHECK_EQ(pGetLastError(), 10001);

  /* The region is answered; no other setting, secrets least of all. */
  CHECK(pGetData(pHandle, "", 1, "SETTINGS.CURRENTREGION", NULL, 0) > 0);
  /* The names vary in case and in the separator, "/" or ".", and the last is the bare prefix. */
  const char* kHidden[] = {"SETTINGS.DATABASE/PASSWORD", "settings.Database.Password",
                           "SETTINGS.ACTIVECUSTOMER/NUMBER", "SETTINGS."};
  for (size_t i = 0; i < sizeof kHidden / sizeof kHidden[0]; ++i)
    CHECK_EQ(pGetData(pHandle, "", 1, kHidden[i], lBuf, sizeof lBuf), -1);
}

/* Works in steps on one handle: the base number is set first, then the pattern, and only then are
   the positions asked. */
static void TestOptionKeys(int32_t pHandle) {
  char lBuf[512];
  CHECK_EQ(pXDSSetBasePartNo(pHandle, kOptionBase), 1);
  CHECK_EQ(pGetLastError(), 0);
  CHECK(pXDSGetBasePartNo(pHandle, lBuf, sizeof lBuf) > 1);
  CHECK(pXDSGetBasePartNoSchema(pHandle, kOptionBase, NULL, 0) > 0);
  /* The pattern is a normalised number with "." where any value fits. */
  CHECK_EQ(pXDSSetCurrentPattern(pHandle, "8KV521.0..000.A0"), 1);
  /* Starts at -1 so that a call that never writes the count is noticed. */
  int32_t lCount = -1;
  CHECK_EQ(pXDSGetValueCountForPosition(pHandle, 7, &lCount), 1);
  CHECK(lCount > 0);
  /* A value: key, value, option name and description on four lines. */
  int32_t lLen = pXDSGetValueForPosition(pHandle, 7, 0, "en", lBuf, sizeof lBuf);
  /* Three line breaks of two characters plus the NUL make 7, the result for a value with four
     empty fields. More than 7 means that some field has text. */
  CHECK(lLen > 7);
  CHECK(strncmp(lBuf, "KVG", 3) == 0);
  int lLines = 0;
  /* Each step skips the two characters of the break just found; four lines have three breaks
     between them. */
  for (const char* p = lBuf; (p = strstr(p, "\r\n")) != NULL; p += 2) ++lLines;
  CHECK_EQ(lLines, 3);
  /* A position without a list: nothing to count, three empty separators. */
  lCount = -1;
  CHECK_EQ(pXDSGetValueCountForPosition(pHandle, 1, &lCount), 1);
  CHECK_EQ(lCount, 0);
  CHECK_EQ(pXDSGetValueForPosition(pHandle, 1, 0, "en", lBuf, sizeof lBuf), 7);
  CHECK(strcmp(lBuf, "\r\n\r\n\r\n") == 0);
  /* An index past the end of the list gives the same empty form, here asked as a length only. */
  CHECK_EQ(pXDSGetValueForPosition(pHandle, 7, 9999, "en", NULL, 0), 7);
}

static void TestTreeNodes(int32_t pHandle, const char* pScratch) {
  char lMaster[64], lNode[64];
  /* The family's first article is listed under its own node and, besides,
   * under the next family's node. */
  CHECK(pPartNoGetMasterNode(pHandle, kArticle, lMaster, sizeof lMaster) > 1);
  CHECK(strncmp(lMaster, "KEY_00_001000_", 14) == 0);
  /* The failing call gets the same buffer, so the node is fetched again below before lMaster is
     used for the comparison and the export. */
  CHECK_EQ(pPartNoGetMasterNode(pHandle, "", lMaster, sizeof lMaster), -1);
  CHECK(pPartNoGetMasterNode(pHandle, kArticle, lMaster, sizeof lMaster) > 1);
  int32_t lCount = pPartNoGetTreeNodeCount(pHandle, kArticle);
  /* The count leaves out the master node, so one further node remains, and its key has to differ
     from lMaster. */
  CHECK_EQ(lCount, 1);
  CHECK(pPartNoGetTreeNodeByIndex(pHandle, kArticle, 0, lNode, sizeof lNode) > 1);
  CHECK(strncmp(lNode, "KEY_00_001000_", 14) == 0 && strcmp(lNode, lMaster) != 0);
  /* Valid indexes run from 0 to the count less one. With a count of 1, both 1 and -1 have to fail. */
  CHECK_EQ(pPartNoGetTreeNodeByIndex(pHandle, kArticle, lCount, lNode, sizeof lNode), -1);
  CHECK_EQ(pPartNoGetTreeNodeByIndex(pHandle, kArticle, -1, lNode, sizeof lNode), -1);
  CHECK_EQ(pPartNoGetTreeNodeCount(9999, kArticle), 0);

  /* The node's page: only once a base folder is set. */
  CHECK_EQ(pNodeDataExportWriteData(pHandle, lMaster, 1), 0);
  char lFolder[512], lPage[700];
  /* The harness does not create this folder, so the page found below shows that the export did. */
  snprintf(lFolder, sizeof lFolder, "%s/export", pScratch);
  CHECK_EQ(pNodeDataExportSetBaseFolder(pHandle, lFolder), 1);
  CHECK_EQ(pNodeDataExportWriteData(pHandle, lMaster, 1), 1);
  /* The page's file name is the node's key with nothing appended. */
  snprintf(lPage, sizeof lPage, "%s/%s", lFolder, lMaster);
  CHECK(access(lPage, F_OK) == 0);
}

int main(void) {
  /* An array and not a pointer to a literal, because mkdtemp writes the final name over the X
     characters. */
  char lScratch[] = "/tmp/lumlink-XXXXXX";
  if (!mkdtemp(lScratch)) return 1;
  char lHome[512], lDemo[512], lProgram[512];
  snprintf(lHome, sizeof lHome, "%s/home", lScratch);
  snprintf(lDemo, sizeof lDemo, "%s/demo", lScratch);
  snprintf(lProgram, sizeof lProgram, "%s/demo/Program/", lScratch);
  /* The library's user folders stay inside the scratch folder. */
  setenv("HOME", lHome, 1);
  setenv("XDG_DATA_HOME", lHome, 1);
  setenv("XDG_CONFIG_HOME", lHome, 1);
  setenv("XDG_CACHE_HOME", lHome, 1);
  if (!Generate(LUMORA_DEMO_GEN, lDemo)) {
    fprintf(stderr, "the demo generator failed\n");
    return 1;
  }
  /* RTLD_NOW makes an unresolved function fail here and not in the middle of a test. RTLD_LOCAL
     keeps the exports out of the global lookup, so they are reached through Bind alone. */
  void* lLib = dlopen(LUMLINK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!lLib) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  /* The cast hides a wrong pairing of name and type from the compiler, so each line has to match
     its SAME_AS_HEADER entry above. */
  pGetLastError = (TGetLastError)Bind(lLib, "GetLastError");
  pOpenConnection = (TOpenConnection)Bind(lLib, "OpenLMRDataConnection");
  pCloseConnection = (TCloseConnection)Bind(lLib, "CloseLMRDataConnection");
  pOpenHandle = (TOpenHandle)Bind(lLib, "OpenLMRDataHandle");
  pCloseHandle = (TCloseHandle)Bind(lLib, "CloseLMRDataHandle");
  pGetData = (TGetData)Bind(lLib, "GetData");
  pGetDataForOrderQty = (TGetDataForOrderQty)Bind(lLib, "GetDataForOrderQty");
  pPartNoExists = (TPartNoExists)Bind(lLib, "PartNoExists");
  pXDSSetBasePartNo = (TSetText)Bind(lLib, "XDSSetBasePartNo");
  pXDSGetBasePartNo = (TGetText)Bind(lLib, "XDSGetBasePartNo");
  pXDSSetCurrentPattern = (TSetText)Bind(lLib, "XDSSetCurrentPattern");
  pXDSGetBasePartNoSchema = (TGetTextOf)Bind(lLib, "XDSGetBasePartNoSchema");
  pXDSGetValueCountForPosition = (TValueCount)Bind(lLib, "XDSGetValueCountForPosition");
  pXDSGetValueForPosition = (TValueForPosition)Bind(lLib, "XDSGetValueForPosition");
  pPartNoGetMasterNode = (TGetTextOf)Bind(lLib, "PartNoGetMasterNode");
  pPartNoGetTreeNodeCount = (TCountOf)Bind(lLib, "PartNoGetTreeNodeCount");
  pPartNoGetTreeNodeByIndex = (TTextAt)Bind(lLib, "PartNoGetTreeNodeByIndex");
  pNodeDataExportSetBaseFolder = (TSetText)Bind(lLib, "NodeDataExportSetBaseFolder");
  pNodeDataExportWriteData = (TWriteNode)Bind(lLib, "NodeDataExportWriteData");

  TestConnections(lProgram);
  int32_t lHandle = pOpenHandle();
  /* Handles start at 0, so 0 is valid and only a negative result means failure. */
  CHECK_EQ(lHandle, 0);
  if (lHandle >= 0) {
    TestData(lHandle);
    TestOptionKeys(lHandle);
    TestTreeNodes(lHandle, lScratch);
    /* A closed slot is handed out again. */
    CHECK_EQ(pCloseHandle(lHandle), 1);
    CHECK_EQ(pCloseHandle(lHandle), 0);
    CHECK_EQ(pGetLastError(), 10001);
    /* This handle stays open on purpose: the checks after the block use it as the literal 0. */
    CHECK_EQ(pOpenHandle(), 0);
  }
  /* Opened twice: the first close keeps the connection and its handle. */
  pCloseConnection();
  CHECK_EQ(pGetLastError(), 0);
  CHECK_EQ(pPartNoExists(0, kArticle, 1), 1);
  pCloseConnection();
  CHECK_EQ(pGetLastError(), 0);
  CHECK_EQ(pPartNoExists(0, kArticle, 1), 0);
  CHECK_EQ(pGetLastError(), 10001);
  pCloseConnection();
  CHECK_EQ(pGetLastError(), 10102);

  /* The library's own log, in the user's folder. */
  char lLog[600];
  snprintf(lLog, sizeof lLog, "%s/Korvane/TQ55/TQ55DLL.LOG", lHome);
  CHECK(access(lLog, F_OK) == 0);

  /* A failed run keeps the scratch folder so that its files can be examined. */
  if (gFailures) {
    fprintf(stderr, "%d checks failed; the installation and the log stay in %s\n", gFailures, lScratch);
    return 1;
  }
  char lCommand[600];
  snprintf(lCommand, sizeof lCommand, "rm -rf '%s'", lScratch);
  /* A folder that cannot be removed is only reported and does not fail the test. */
  if (system(lCommand) != 0) fprintf(stderr, "scratch folder %s left behind\n", lScratch);
  return gFailures ? 1 : 0;
}

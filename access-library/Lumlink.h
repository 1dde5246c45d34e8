/* Lumlink: read access to an installed catalogue release for external
 * configurators. Plain C; texts are NUL-terminated Windows-1252 bytes.
 *
 * Text results are copied into (buf, len): at most len - 1 bytes and a NUL
 * when buf is given and len > 0. The result is the full length plus one
 * (call once without a buffer to learn the size), -1 when the value is not
 * found, 0 when the handle is not open or the query failed. Other results
 * are 1 or 0 (true or false), a handle number or -1 (OpenLMRDataHandle),
 * or a count (PartNoGetTreeNodeCount, 0 when the handle is not open).
 *
 * Threads: the library keeps process-wide state without a lock. Call every
 * export from one thread, the thread that made the first call; the library
 * creates its Qt application object there when the caller has none. */
#ifndef LUMLINK_H
#define LUMLINK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t GetLastError(void);
int32_t OpenLMRDataConnection(const char* programPath, const char* release);
void CloseLMRDataConnection(void);

int32_t OpenLMRDataHandle(void);
int32_t CloseLMRDataHandle(int32_t handle);
int32_t GetData(int32_t handle, const char* partNo, int32_t recordKind, const char* fieldName, char* buf,
                int32_t len);
int32_t GetDataForOrderQty(int32_t handle, const char* partNo, int32_t recordKind, const char* fieldName,
                           int32_t orderQty, char* buf, int32_t len);
int32_t PartNoExists(int32_t handle, const char* partNo, int32_t recordKind);

int32_t XDSSetBasePartNo(int32_t handle, const char* basePartNo);
int32_t XDSGetBasePartNo(int32_t handle, char* buf, int32_t len);
int32_t XDSSetCurrentPattern(int32_t handle, const char* pattern);
int32_t XDSGetBasePartNoSchema(int32_t handle, const char* partNo, char* buf, int32_t len);
int32_t XDSGetValueCountForPosition(int32_t handle, int32_t position, int32_t* count);
int32_t XDSGetValueForPosition(int32_t handle, int32_t position, int32_t index, const char* langISO,
                               char* buf, int32_t len);

int32_t PartNoGetMasterNode(int32_t handle, const char* partNo, char* buf, int32_t len);
int32_t PartNoGetTreeNodeCount(int32_t handle, const char* partNo);
int32_t PartNoGetTreeNodeByIndex(int32_t handle, const char* partNo, int32_t index, char* buf, int32_t len);

int32_t NodeDataExportSetBaseFolder(int32_t handle, const char* folder);
int32_t NodeDataExportWriteData(int32_t handle, const char* treeKey, int32_t withImage);

#ifdef __cplusplus
}
#endif

#endif

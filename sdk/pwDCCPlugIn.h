/* Kestrin DCC plug-ins: consumers of files received over DCC.
 *
 * A DCC plug-in is a shared object that links libkestrin-platform.so and exports, with C linkage:
 *   intptr_t Init(DCCPlugInInfo* info, DCCHostRecord* host)   required; 0 refuses the host
 *   void Startup(void), void Setup(void)                      optional
 *   void Start(intptr_t handle, const char* path, intptr_t size)   required
 *   void Data(intptr_t handle, intptr_t length, const unsigned char* bytes)  required
 *   void Finish(intptr_t handle, intptr_t status)              required; 0 complete, 2 ended early
 *   void Event(intptr_t handle, intptr_t code, intptr_t x, intptr_t y)  optional
 * Sizes are words, so files above 4 GiB arrive whole. */
#ifndef KESTRIN_PW_DCC_PLUGIN_H
#define KESTRIN_PW_DCC_PLUGIN_H

#include "pwSCPlugIn.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PW_DCC_TYPES 3
#define PW_FINISH_COMPLETE 0
#define PW_FINISH_ENDED 2

typedef struct DCCHostRecord {
    intptr_t generation; /* 2 */
    intptr_t revision;   /* 1 */
    PlugInHost host;
    void (*DeleteTransferFile)(PlugInHost host, intptr_t handle);
    void (*DeleteTransferAndIgnore)(PlugInHost host, intptr_t handle);
    void (*CloseTransferWindow)(PlugInHost host, intptr_t handle);
    PlugInWindow (*CreateTransferWindow)(PlugInHost host, intptr_t handle, intptr_t width, intptr_t height,
                                         PlugInBitmap* out, intptr_t progressBar, intptr_t buttonStrip);
    void (*RefreshTransferWindow)(PlugInHost host, intptr_t handle);
    PW_GetPlugInProfileInt GetPlugInProfileInt;
    PW_WritePlugInProfileInt WritePlugInProfileInt;
    PW_GetPlugInProfileString GetPlugInProfileString;
    PW_WritePlugInProfileString WritePlugInProfileString;
    intptr_t reserved;
} DCCHostRecord;

typedef struct DCCPlugInInfo {
    char name[32];
    char author[32];
    char copyright[64];
    char types[PW_DCC_TYPES][16]; /* file types handled; empty when unused */
    intptr_t kept;                /* stored by the host, not interpreted */
    unsigned char* picture;       /* set by the host, as for SC plug-ins */
} DCCPlugInInfo;

typedef intptr_t (*DCCInitFunction)(DCCPlugInInfo* info, DCCHostRecord* host);
typedef void (*DCCStartFunction)(intptr_t handle, const char* path, intptr_t size);
typedef void (*DCCDataFunction)(intptr_t handle, intptr_t length, const unsigned char* bytes);
typedef void (*DCCFinishFunction)(intptr_t handle, intptr_t status);
typedef void (*DCCEventFunction)(intptr_t handle, intptr_t code, intptr_t x, intptr_t y);

static_assert(sizeof(DCCHostRecord) == 13 * PW_WORD, "the DCC host record is 13 words");
static_assert(offsetof(DCCHostRecord, DeleteTransferFile) == 3 * PW_WORD, "word 3");
static_assert(offsetof(DCCHostRecord, CreateTransferWindow) == 6 * PW_WORD, "word 6");
static_assert(offsetof(DCCHostRecord, GetPlugInProfileInt) == 8 * PW_WORD, "word 8");
static_assert(offsetof(DCCHostRecord, reserved) == 12 * PW_WORD, "word 12");
static_assert(offsetof(DCCPlugInInfo, types) == 128, "types at 128");
static_assert(offsetof(DCCPlugInInfo, kept) == 176, "the kept int at 176");
static_assert(offsetof(DCCPlugInInfo, picture) == 176 + PW_WORD, "picture pointer after it");
static_assert(sizeof(DCCPlugInInfo) == 176 + 2 * PW_WORD, "DCCPlugInInfo ends after the picture pointer");

#ifdef __cplusplus
}
#endif

#endif

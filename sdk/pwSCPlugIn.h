/* Kestrin script-command (SC) plug-ins: what a plug-in exports and what the host hands it.
 *
 * A plug-in is a shared object that links libkestrin-platform.so (so its boxes, windows and
 * threads are the client's) and exports, with C linkage:
 *   intptr_t Init(SCPlugInInfo* info, SCHostRecord* host)   required; 0 refuses the host
 *   void Startup(void)                                       optional
 *   void Setup(void)                                         optional
 *   SCValue* Command(const char* word, SCValue* parameters) required
 *   void Event(PlugInWindow window, intptr_t code, intptr_t x, intptr_t y)  optional
 * Every export is called on the client's GUI thread. The layouts below are fixed: text
 * fields keep their sizes, every integer or pointer field is one pointer-sized word. */
#ifndef KESTRIN_PW_SC_PLUGIN_H
#define KESTRIN_PW_SC_PLUGIN_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A script value of the host; plug-ins reach its components only through the host functions. */
typedef struct SCValue SCValue;
/* A window of the host. */
typedef void* PlugInWindow;

#define PW_INTERFACE_GENERATION 2
#define PW_INTERFACE_REVISION 1
#define PW_MAX_COMMANDS 16
#define PW_PICTURE_SIDE 48
#define PW_PICTURE_BYTES (PW_PICTURE_SIDE * PW_PICTURE_SIDE * 3)

/* Event codes of plug-in windows. */
#define PW_EVENT_LEFT_DOWN 0
#define PW_EVENT_LEFT_UP 1
#define PW_EVENT_RIGHT_DOWN 2
#define PW_EVENT_RIGHT_UP 3
#define PW_EVENT_MOVE 4
#define PW_EVENT_DESTROYED 5

/* A host-owned 24-bit picture, rows top-down, blue, green, red; bytesPerRow is width x 3
 * rounded up to a multiple of 4. The pixels stay valid until the window is destroyed. */
typedef struct PlugInBitmap {
    intptr_t width;
    intptr_t height;
    intptr_t bytesPerRow;
    unsigned char* pixels;
} PlugInBitmap;

typedef void* PlugInHost;

typedef intptr_t (*PW_GetPlugInProfileInt)(PlugInHost host, const char* key, intptr_t defaultValue);
typedef void (*PW_WritePlugInProfileInt)(PlugInHost host, const char* key, intptr_t value);
typedef void (*PW_GetPlugInProfileString)(PlugInHost host, const char* key, char* buffer, intptr_t size);
typedef void (*PW_WritePlugInProfileString)(PlugInHost host, const char* key, const char* value);

typedef struct SCHostRecord {
    intptr_t generation; /* 2 */
    intptr_t revision;   /* 1 */
    PlugInHost host;     /* first argument of every function below */
    PlugInWindow (*CreateTextWindow)(PlugInHost host, const char* name, const char* title, const char* closeCommand,
                                     const char* inputCommand);
    void (*OutputToWindow)(PlugInHost host, const char* name, const char* text);
    PlugInWindow (*CreateGraphicsWindow)(PlugInHost host, const char* title, intptr_t width, intptr_t height,
                                         PlugInBitmap* out);
    intptr_t (*RefreshGraphicsWindow)(PlugInHost host, PlugInWindow window);
    PW_GetPlugInProfileInt GetPlugInProfileInt;
    PW_WritePlugInProfileInt WritePlugInProfileInt;
    PW_GetPlugInProfileString GetPlugInProfileString;
    PW_WritePlugInProfileString WritePlugInProfileString;
    PlugInWindow (*CreateFixedWindow)(PlugInHost host, const char* title, intptr_t width, intptr_t height,
                                      intptr_t resizable);
    void (*SignalWindowActivity)(PlugInHost host, PlugInWindow window);
    void (*SetPlugInWindowTitle)(PlugInHost host, PlugInWindow window, const char* title);
    void (*RunCommandLine)(PlugInHost host, const char* line);
    SCValue* (*GetSystemVariable)(PlugInHost host, const char* name);
    const char* (*GetStringValue)(PlugInHost host, SCValue* value, intptr_t component);
    intptr_t (*GetIntegerValue)(PlugInHost host, SCValue* value, intptr_t component);
    const char* (*GetFunctionValue)(PlugInHost host, SCValue* value, intptr_t component);
    intptr_t (*GetArrayLength)(PlugInHost host, SCValue* value, intptr_t component);
    const char* (*GetStringArrayItem)(PlugInHost host, SCValue* value, intptr_t component, intptr_t item);
    intptr_t (*GetIntegerArrayItem)(PlugInHost host, SCValue* value, intptr_t component, intptr_t item);
    const char* (*GetFunctionArrayItem)(PlugInHost host, SCValue* value, intptr_t component, intptr_t item);
    SCValue* (*CreateVariable)(PlugInHost host, const char* type);
    void (*SetStringValue)(PlugInHost host, SCValue* value, intptr_t component, const char* text);
    void (*SetIntegerValue)(PlugInHost host, SCValue* value, intptr_t component, intptr_t number);
    void (*SetFunctionValue)(PlugInHost host, SCValue* value, intptr_t component, const char* text);
    void (*SetStringArrayItem)(PlugInHost host, SCValue* value, intptr_t component, intptr_t item, const char* text);
    void (*SetIntegerArrayItem)(PlugInHost host, SCValue* value, intptr_t component, intptr_t item, intptr_t number);
    void (*SetFunctionArrayItem)(PlugInHost host, SCValue* value, intptr_t component, intptr_t item,
                                 const char* text);
    intptr_t reserved; /* the host's */
} SCHostRecord;

/* Filled by the plug-in in Init. Type strings use s, i, f, as, ai, af run together. */
typedef struct SCPlugInInfo {
    char name[32];
    char author[32];
    char copyright[64];
    char commands[PW_MAX_COMMANDS][64];
    char types[PW_MAX_COMMANDS][16];
    intptr_t commandCount;  /* 0 to 16 */
    unsigned char* picture; /* set by the host: 48 x 48, blue, green, red, 144 bytes a row, all white */
} SCPlugInInfo;

typedef intptr_t (*SCInitFunction)(SCPlugInInfo* info, SCHostRecord* host);
typedef void (*PlugInVoidFunction)(void);
typedef SCValue* (*SCCommandFunction)(const char* word, SCValue* parameters);
typedef void (*SCEventFunction)(PlugInWindow window, intptr_t code, intptr_t x, intptr_t y);

#define PW_WORD sizeof(void*)
static_assert(sizeof(intptr_t) == PW_WORD, "words are pointer-sized");
static_assert(sizeof(PlugInBitmap) == 4 * PW_WORD, "PlugInBitmap is four words");
static_assert(offsetof(PlugInBitmap, pixels) == 3 * PW_WORD, "pixel pointer is word 3");
static_assert(sizeof(SCHostRecord) == 31 * PW_WORD, "the SC host record is 31 words");
static_assert(offsetof(SCHostRecord, host) == 2 * PW_WORD, "host context is word 2");
static_assert(offsetof(SCHostRecord, CreateTextWindow) == 3 * PW_WORD, "word 3");
static_assert(offsetof(SCHostRecord, CreateGraphicsWindow) == 5 * PW_WORD, "word 5");
static_assert(offsetof(SCHostRecord, GetPlugInProfileInt) == 7 * PW_WORD, "word 7");
static_assert(offsetof(SCHostRecord, CreateFixedWindow) == 11 * PW_WORD, "word 11");
static_assert(offsetof(SCHostRecord, RunCommandLine) == 14 * PW_WORD, "word 14");
static_assert(offsetof(SCHostRecord, GetSystemVariable) == 15 * PW_WORD, "word 15");
static_assert(offsetof(SCHostRecord, GetStringValue) == 16 * PW_WORD, "word 16");
static_assert(offsetof(SCHostRecord, CreateVariable) == 23 * PW_WORD, "word 23");
static_assert(offsetof(SCHostRecord, SetFunctionArrayItem) == 29 * PW_WORD, "word 29");
static_assert(offsetof(SCHostRecord, reserved) == 30 * PW_WORD, "word 30");
static_assert(offsetof(SCPlugInInfo, author) == 32, "author at 32");
static_assert(offsetof(SCPlugInInfo, copyright) == 64, "copyright at 64");
static_assert(offsetof(SCPlugInInfo, commands) == 128, "commands at 128");
static_assert(offsetof(SCPlugInInfo, types) == 1152, "types at 1152");
static_assert(offsetof(SCPlugInInfo, commandCount) == 1408, "count at 1408");
static_assert(offsetof(SCPlugInInfo, picture) == 1408 + PW_WORD, "picture pointer after the count");
static_assert(sizeof(SCPlugInInfo) == 1408 + 2 * PW_WORD, "SCPlugInInfo ends after the picture pointer");

#ifdef __cplusplus
}
#endif

#endif

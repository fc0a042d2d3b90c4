// Keyboard accelerators: a table of key combinations, each turned into a command. A frame loads
// the table of its resource id (LoadFrame) and translates key presses in its windows before they
// are dispatched, so the command reaches the frame as WM_COMMAND with notification code 1 and the
// key itself goes no further.
//
//     const ACCEL kKeys[] = {{FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY}, {FVIRTKEY, VK_F2, 32772}};
//     const ResourceEntry kResources[] = {AcceleratorResource(128, kKeys)};
//     const ResourceRegistration kRegistration(kResources);
#pragma once

#include "base/Resource.h"
#include "ui/Messages.h"

#define RT_ACCELERATOR MAKEINTRESOURCE(9)

// Only virtual-key entries are kept (FVIRTKEY); the modifiers given must be held and no others.
enum : BYTE { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct HACCEL__;
typedef HACCEL__* HACCEL;

template <std::size_t N>
ResourceEntry AcceleratorResource(UINT id, const ACCEL (&table)[N])
{
    return ResourceEntry{RT_ACCELERATOR, int(id), table, DWORD(sizeof table)};
}

// The table of the module (nullptr: the program) under that name or id; null when there is none.
// It lives as long as the module.
HACCEL LoadAccelerators(HMODULE module, LPCTSTR name);

// A WM_KEYDOWN or WM_SYSKEYDOWN that matches an entry is sent to the window as that entry's
// command (WM_COMMAND, code 1); 1 then, else 0 and the message is left alone.
int TranslateAccelerator(HWND window, HACCEL table, MSG* msg);

// Dialog templates: the layout a dialog is built from, declared in C++ as a resource of
// type RT_DIALOG (see base/Resource.h). Co-ordinates are dialog units: a quarter of the
// dialog font's average character width across, an eighth of its height down.
#pragma once

#include "base/Resource.h"
#include "base/Types.h"

#include <span>

struct DialogItemTemplate {
    const char* windowClass;  // the control's kind: "BUTTON", "EDIT", "STATIC", "LISTBOX", ...
    UINT id;
    short x, y, cx, cy;
    const char* text;
    DWORD style;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* fontFace;
    WORD pointSize;
    std::span<const DialogItemTemplate> items;
};

// The entry that registers a template under an id.
ResourceEntry DialogResource(UINT id, const DialogTemplate& dialog);
// The same under a name (compared without regard to case).
ResourceEntry DialogResource(const char* name, const DialogTemplate& dialog);

// The template of the module (nullptr: the program) under that name or id; nullptr when there
// is none (the last error says why).
const DialogTemplate* FindDialogTemplate(HMODULE module, LPCTSTR name);

/*
 * Wraps a C++ template object as a resource entry and finds it again by name or id. The entry
 * holds the object's address, not a copy, so the object must outlive it.
 */
#include "ui/DialogTemplate.h"

#include "base/LastError.h"

ResourceEntry DialogResource(UINT id, const DialogTemplate& dialog)
{
    return ResourceEntry{RT_DIALOG, int(id), &dialog, DWORD(sizeof dialog)};
}

ResourceEntry DialogResource(const char* name, const DialogTemplate& dialog)
{
    return ResourceEntry{RT_DIALOG, ResourceName(name), &dialog, DWORD(sizeof dialog)};
}

const DialogTemplate* FindDialogTemplate(HMODULE module, LPCTSTR name)
{
    HRSRC found = FindResource(module, name, RT_DIALOG);
    if (!found) return nullptr;
    // Only DialogResource makes dialog entries; anything else under RT_DIALOG is not read.
    if (SizeofResource(module, found) != sizeof(DialogTemplate)) {
        // The lookup itself succeeded here, so the error has to be set by hand.
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    return static_cast<const DialogTemplate*>(LockResource(LoadResource(module, found)));
}

/*
 * Moves a registry key by copying its tree and deleting the old keys from the leaves up.
 * MoveRegistryKey opens both ends and hands them to MoveTree, which calls itself for each subkey;
 * the emptied top key is deleted last, through its parent. The first failing call ends the move,
 * and a subkey is deleted only after its whole tree was copied, so a later call can carry on with
 * what remains.
 */
#include "core/RegistryMove.h"

#include "base/Registry.h"
#include "base/String.h"

#include <algorithm>
#include <vector>

namespace {

// Closes a key handle when the scope ends.
class KeyHolder {
public:
    KeyHolder() = default;
    ~KeyHolder() { if (m_key) RegCloseKey(m_key); }
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;
    PHKEY Out() { return &m_key; }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Copies the values of from into to, then moves each subkey's tree and deletes
// the subkey. Buffers are sized from the key's own longest name and value.
bool MoveTree(HKEY from, HKEY to)
{
    DWORD maxSubKeyLength = 0, maxValueNameLength = 0, maxValueLength = 0;
    if (RegQueryInfoKey(from, nullptr, nullptr, nullptr, nullptr, &maxSubKeyLength, nullptr, nullptr,
                        &maxValueNameLength, &maxValueLength, nullptr, nullptr) != ERROR_SUCCESS)
        return false;

    // The reported lengths leave out the terminating zero, hence the one extra.
    std::vector<char> name(std::max(maxValueNameLength, maxSubKeyLength) + 1);
    // At least one byte, so that data() points at real storage even when all values are empty.
    std::vector<BYTE> data(std::max<DWORD>(maxValueLength, 1));
    for (DWORD index = 0;; ++index) {
        // Both sizes are in and out: each call overwrites them with the actual length, so they
        // start from the full capacity every time.
        DWORD nameLength = DWORD(name.size());
        DWORD dataSize = DWORD(data.size());
        DWORD type = 0;
        LONG status = RegEnumValue(from, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return false;
        if (RegSetValueEx(to, name.data(), 0, type, data.data(), dataSize) != ERROR_SUCCESS) return false;
    }

    // Each moved subkey is deleted, so the next one is always at index 0.
    for (;;) {
        DWORD nameLength = DWORD(name.size());
        LONG status = RegEnumKeyEx(from, 0, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return false;
        {
            // This block closes both handles before the subkey is deleted below.
            KeyHolder newSub, oldSub;
            if (RegCreateKeyEx(to, name.data(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                               newSub.Out(), nullptr) != ERROR_SUCCESS)
                return false;
            if (RegOpenKeyEx(from, name.data(), 0, KEY_ALL_ACCESS, oldSub.Out()) != ERROR_SUCCESS) return false;
            if (!MoveTree(oldSub, newSub)) return false;
        }
        // RegDeleteKey refuses a key that still has subkeys; the recursive call has removed them.
        // The values go with the key.
        if (RegDeleteKey(from, name.data()) != ERROR_SUCCESS) return false;
    }
    return true;
}

}  // namespace

BOOL MoveRegistryKey(LPCTSTR oldParent, LPCTSTR oldName, LPCTSTR newKey)
{
    CString oldPath = CString(oldParent) + "\\" + oldName;
    {
        KeyHolder oldKey, target;
        LONG status = RegOpenKeyEx(HKEY_CURRENT_USER, oldPath, 0, KEY_ALL_ACCESS, oldKey.Out());
        // No old key means nothing to move, so calling again after a complete move succeeds.
        if (status == ERROR_FILE_NOT_FOUND) return TRUE;
        if (status != ERROR_SUCCESS) return FALSE;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, newKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           target.Out(), nullptr) != ERROR_SUCCESS)
            return FALSE;
        if (!MoveTree(oldKey, target)) return FALSE;
    }
    KeyHolder parent;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, oldParent, 0, KEY_ALL_ACCESS, parent.Out()) != ERROR_SUCCESS) return FALSE;
    return RegDeleteKey(parent, oldName) == ERROR_SUCCESS;
}

BOOL MoveOldSettings()
{
    return MoveRegistryKey("Software\\Software Brask", "Plumwick", "Software\\Orvanne\\Kestrin");
}

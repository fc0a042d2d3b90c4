// One key of the registry tree: named values in the order they were first set,
// subkeys sorted by name. Names compare without regard to case (code page 1252)
// and keep the case they were created with.
#pragma once

#include "base/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryKey {
public:
    explicit RegistryKey(std::string name);

    // Case-folded form of a name, the key of every look-up.
    static std::string Fold(std::string_view name);

    const std::string& Name() const { return m_name; }

    const std::vector<RegistryValue>& Values() const { return m_values; }
    const RegistryValue* FindValue(std::string_view name) const;
    // A value set again keeps its place and the case of its first name.
    void SetValue(std::string_view name, DWORD type, std::vector<BYTE> data);
    bool DeleteValue(std::string_view name);

    const std::vector<std::shared_ptr<RegistryKey>>& SubKeys() const { return m_subKeys; }
    std::shared_ptr<RegistryKey> FindSubKey(std::string_view name) const;
    // Returns the existing subkey of that name, or a new one.
    std::shared_ptr<RegistryKey> AddSubKey(std::string_view name);
    // Detaches the subkey; it and everything below it are marked deleted, so
    // handles still holding them fail instead of writing into a lost tree.
    bool RemoveSubKey(std::string_view name);

    bool IsDeleted() const { return m_deleted; }
    void MarkDeleted();

    // Copies every value and subkey of other into this key (values of the same
    // name are replaced).
    void Merge(const RegistryKey& other);

    // A deep copy, not marked deleted.
    std::shared_ptr<RegistryKey> Clone() const;
    // Makes here the changes that turned `before` into `after` (null before: an
    // empty key): values set to something new, values and subkeys deleted,
    // subkeys added. What they left alone stays as this key has it, and a change
    // inside a subkey this key no longer has brings it back; a deletion there
    // does not. True when this key changed.
    bool ApplyChanges(const RegistryKey* before, const RegistryKey& after);

private:
    std::vector<std::shared_ptr<RegistryKey>>::const_iterator LowerBound(const std::string& folded) const;

    std::string m_name;
    std::string m_folded;
    std::vector<RegistryValue> m_values;
    std::unordered_map<std::string, std::size_t> m_valueIndex;  // folded name -> position
    std::vector<std::shared_ptr<RegistryKey>> m_subKeys;       // sorted by folded name
    bool m_deleted = false;
};

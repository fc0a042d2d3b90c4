/*
 * Holds one key of the tree and finds names in it by their folded form: values through a hash map
 * from folded name to position in a vector, subkeys by binary search in a vector kept sorted on
 * that form. A change to either vector must therefore keep its index or its order in step. Merge
 * lays a second tree over this one, while ApplyChanges compares three trees and carries over only
 * what differs between two of them. Nothing here locks, so callers that share a tree between
 * threads must do so.
 */
#include "base/RegistryKey.h"

#include "base/Cp1252.h"

#include <algorithm>

// m_folded is made from m_name, not from the moved-out parameter; this relies on m_name being
// declared first.
RegistryKey::RegistryKey(std::string name)
    : m_name(std::move(name)), m_folded(Fold(m_name))
{
}

std::string RegistryKey::Fold(std::string_view name)
{
    std::string folded(name);
    for (char& ch : folded) ch = Cp1252ToUpper(ch);
    return folded;
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const
{
    auto it = m_valueIndex.find(Fold(name));
    return it == m_valueIndex.end() ? nullptr : &m_values[it->second];
}

void RegistryKey::SetValue(std::string_view name, DWORD type, std::vector<BYTE> data)
{
    std::string folded = Fold(name);
    auto it = m_valueIndex.find(folded);
    if (it != m_valueIndex.end()) {
        RegistryValue& value = m_values[it->second];
        value.type = type;
        value.data = std::move(data);
        return;
    }
    // The size before push_back is the position the new value is about to take.
    m_valueIndex.emplace(std::move(folded), m_values.size());
    m_values.push_back(RegistryValue{std::string(name), type, std::move(data)});
}

bool RegistryKey::DeleteValue(std::string_view name)
{
    auto it = m_valueIndex.find(Fold(name));
    if (it == m_valueIndex.end()) return false;
    std::size_t removed = it->second;
    m_valueIndex.erase(it);
    m_values.erase(m_values.begin() + std::ptrdiff_t(removed));
    // Values behind the gap have moved down one place: after removing position 1 of 0, 1, 2, the
    // entry that said 2 must say 1.
    for (auto& entry : m_valueIndex)
        if (entry.second > removed) --entry.second;
    return true;
}

// Gives the first subkey not ordered before the name, which may be end() or a different key.
// Look-ups must still compare for equality; inserts use it as the place that keeps the order.
std::vector<std::shared_ptr<RegistryKey>>::const_iterator RegistryKey::LowerBound(const std::string& folded) const
{
    return std::lower_bound(m_subKeys.begin(), m_subKeys.end(), folded,
                            [](const std::shared_ptr<RegistryKey>& key, const std::string& f) { return key->m_folded < f; });
}

std::shared_ptr<RegistryKey> RegistryKey::FindSubKey(std::string_view name) const
{
    std::string folded = Fold(name);
    auto it = LowerBound(folded);
    if (it != m_subKeys.end() && (*it)->m_folded == folded) return *it;
    return nullptr;
}

std::shared_ptr<RegistryKey> RegistryKey::AddSubKey(std::string_view name)
{
    std::string folded = Fold(name);
    auto it = LowerBound(folded);
    if (it != m_subKeys.end() && (*it)->m_folded == folded) return *it;
    auto key = std::make_shared<RegistryKey>(std::string(name));
    m_subKeys.insert(it, key);
    return key;
}

bool RegistryKey::RemoveSubKey(std::string_view name)
{
    std::string folded = Fold(name);
    auto it = LowerBound(folded);
    if (it == m_subKeys.end() || (*it)->m_folded != folded) return false;
    (*it)->MarkDeleted();
    m_subKeys.erase(it);
    return true;
}

void RegistryKey::MarkDeleted()
{
    // A handle holds its key directly and never asks the parents, so each key below needs its own
    // mark.
    m_deleted = true;
    for (auto& sub : m_subKeys) sub->MarkDeleted();
}

void RegistryKey::Merge(const RegistryKey& other)
{
    for (const RegistryValue& value : other.m_values) SetValue(value.name, value.type, value.data);
    for (const auto& sub : other.m_subKeys) AddSubKey(sub->m_name)->Merge(*sub);
}

std::shared_ptr<RegistryKey> RegistryKey::Clone() const
{
    // The copy constructor copies only the pointers, so until the loop below replaces them both
    // trees share their subkeys.
    auto copy = std::make_shared<RegistryKey>(*this);
    copy->m_deleted = false;
    for (auto& sub : copy->m_subKeys) sub = sub->Clone();
    return copy;
}

bool RegistryKey::ApplyChanges(const RegistryKey* before, const RegistryKey& after)
{
    bool changed = false;
    for (const RegistryValue& value : after.m_values) {
        const RegistryValue* old = before ? before->FindValue(value.name) : nullptr;
        // With before A=1 and after A=2, a local A=3 becomes 2; with after still A=1, the local 3
        // stays.
        if (old && old->type == value.type && old->data == value.data) continue;
        const RegistryValue* mine = FindValue(value.name);
        if (mine && mine->type == value.type && mine->data == value.data) continue;
        SetValue(value.name, value.type, value.data);
        changed = true;
    }
    if (before) {
        for (const RegistryValue& value : before->m_values)
            if (!after.FindValue(value.name) && DeleteValue(value.name)) changed = true;
        for (const auto& sub : before->m_subKeys)
            if (!after.FindSubKey(sub->m_name) && RemoveSubKey(sub->m_name)) changed = true;
    }
    for (const auto& sub : after.m_subKeys) {
        std::shared_ptr<RegistryKey> old = before ? before->FindSubKey(sub->m_name) : nullptr;
        if (std::shared_ptr<RegistryKey> mine = FindSubKey(sub->m_name)) {
            if (mine->ApplyChanges(old.get(), *sub)) changed = true;
            continue;
        }
        // Gone here: back only when it is new, or something in it changed.
        auto fresh = std::make_shared<RegistryKey>(sub->m_name);
        // An unchanged subkey yields false here and stays gone. The test on old lets a new but
        // empty subkey in.
        if (fresh->ApplyChanges(old.get(), *sub) || !old) {
            m_subKeys.insert(LowerBound(fresh->m_folded), fresh);
            changed = true;
        }
    }
    return changed;
}

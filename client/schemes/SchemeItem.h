// CSchemeItem: a named part of a scheme (image, fade box, hot spot, font,
// sound, action). Items belong to their scheme and never outlive it.
#pragma once

#include "base/String.h"

class CScheme;
class SchemeFileWriter;

class CSchemeItem {
public:
    // Names hold at most 32 characters; longer ones are cut.
    CSchemeItem(const CString& name, CScheme* scheme) : m_scheme(scheme), m_name(name.Left(32)) {}
    CSchemeItem(const CSchemeItem&) = delete;
    CSchemeItem& operator=(const CSchemeItem&) = delete;

    // Appends the item's entry to a scheme file.
    virtual void Write(SchemeFileWriter& file) const = 0;
    virtual ~CSchemeItem() = default;
    // A deep copy belonging to another scheme.
    virtual CSchemeItem* Copy(CScheme* scheme) const = 0;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name.Left(32); }
    CScheme* GetScheme() const { return m_scheme; }

protected:
    CScheme* m_scheme;
    CString m_name;
};

// CMajorChannels: the well-known channels shipped in "MajorChannels.dat" in the program folder,
// a three-level tree (categories, subcategories, channels) with a 48 by 48 picture per node,
// read once at start-up for the join window's "Help channels" page. The file is outside input:
// users bring old copies of it, so every field is bounded, nesting deeper than the page's three
// levels is refused and a file that ends early fails instead of being waited on. Whatever was
// read before a failure stays. The one instance is g_majorChannels.
#pragma once

#include "base/String.h"
#include "dialogs/MajorCategory.h"
#include "windows/RawBitmap.h"

#include <string>
#include <vector>

class CMajorChannels {
public:
    static constexpr int kIconSide = 48;
    static constexpr int kIconNameBytes = 40;
    static constexpr int kIconPixelBytes = kIconSide * kIconSide * 3;
    // A field's end character lies within this many bytes of its start.
    static constexpr int kFieldWindow = 256;
    // Root, categories, subcategories, channels.
    static constexpr int kMaxDepth = 3;

    // Reads the file (relative paths from the current directory, the program folder). A failure
    // is kept in GetError; nothing is shown.
    explicit CMajorChannels(const CString& path = "MajorChannels.dat");
    // Reads the file's bytes; path is only named in the error.
    CMajorChannels(const std::string& bytes, const CString& path);

    // Empty when the file loaded; otherwise the reason, followed by the file's path.
    const CString& GetError() const { return m_error; }
    // Shows GetError, if any, in the "Channel category error" box owned by the main window.
    void ReportError() const;
    // Whether the file was not there at all (as in a program folder that is being built up).
    BOOL IsMissing() const { return m_missing; }

    int GetCategoryCount() const;
    CString GetCategoryName(int category) const;
    const RawBitmap& GetCategoryIcon(int category) const;
    int GetSubcategoryCount(int category) const;
    CString GetSubcategoryName(int category, int subcategory) const;
    const RawBitmap& GetSubcategoryIcon(int category, int subcategory) const;
    int GetChannelCount(int category, int subcategory) const;
    CString GetChannelName(int category, int subcategory, int channel) const;
    CString GetChannelDescription(int category, int subcategory, int channel) const;
    const RawBitmap& GetChannelIcon(int category, int subcategory, int channel) const;

    const MajorCategory& GetRoot() const { return m_root; }
    int GetIconCount() const { return int(m_icons.size()); }

private:
    void Parse(const std::string& bytes, const CString& path);
    // Each returns the error text, empty on success.
    CString ReadIcons(const std::string& bytes, std::size_t& at);
    CString ReadNode(const std::string& bytes, std::size_t& at, MajorCategory& node, int depth);
    int IconIndex(const CString& name) const;

    // Bounds-checked steps down the tree; null (after ReportBug) for a bad index.
    const MajorCategory* Category(int category) const;
    const MajorCategory* Subcategory(int category, int subcategory) const;
    const MajorCategory* Channel(int category, int subcategory, int channel) const;
    const RawBitmap& Icon(const MajorCategory* node) const;

    MajorCategory m_root;
    std::vector<CString> m_iconNames;
    std::vector<RawBitmap> m_icons;
    RawBitmap m_blank;
    CString m_error;
    BOOL m_missing = FALSE;
};

extern CMajorChannels* g_majorChannels;

/*
 * Loads a category file into a tree of nodes plus a list of pictures, then answers lookups by
 * index. Both constructors end in Parse, which reads the icon section and then the nodes, moving
 * one shared offset through the bytes. The order is fixed, as a node names its picture and
 * ReadNode resolves that name against icons already loaded. The readers return an error text,
 * empty for success, and the first failure stops the parse and lands in m_error. The getters go
 * through checked steps and fall back to an empty name, a zero count or the blank picture.
 */
#include "dialogs/MajorChannels.h"

#include "base/File.h"
#include "base/Path.h"
#include "core/ReportBug.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <cstring>

CMajorChannels* g_majorChannels = nullptr;

namespace {

const char kCorrupted[] = "Category file corrupted; re-install it.";
const char kTooLong[] = "A category file entry is too long: the file must be corrupt, re-install it.";
const char kBadIcons[] = "There was a problem when trying to load icons from the Major Channels file; most likely "
                         "the file is corrupted and should be re-installed.";
const char kReadError[] = "Error reading category file";

// The shipped file is a few hundred kilobytes; anything near this is not a category file.
constexpr ULONGLONG kMaxFileBytes = 64ull << 20;

// The text from at up to the end character, which must lie within the field window; at moves
// past it. FALSE when there is none there (also at the end of the file).
BOOL ReadField(const std::string& bytes, std::size_t& at, char end, CString& field)
{
    // Needs at to be no greater than the size, or the unsigned subtraction would wrap; the readers
    // only advance it past bytes they have checked. With 10 bytes left the window is 10, and at
    // the end of the data it is 0, so nothing is found.
    const std::size_t window = std::min<std::size_t>(CMajorChannels::kFieldWindow, bytes.size() - at);
    const void* found = std::memchr(bytes.data() + at, end, window);
    if (!found)
        return FALSE;
    const std::size_t length = static_cast<const char*>(found) - (bytes.data() + at);
    field = CString(bytes.data() + at, int(length));
    // The extra one skips the end character: reading "abc\" stores three characters and moves
    // four.
    at += length + 1;
    return TRUE;
}

}  // namespace

CMajorChannels::CMajorChannels(const CString& path)
    : m_blank(kIconSide, kIconSide, TRUE)
{
    std::string bytes;
    try {
        CFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
            // Only a file that was not found counts as missing; other causes of a failed open
            // leave the flag FALSE. An error text is kept either way.
            m_missing = error.m_cause == CFileException::fileNotFound;
            m_error = CString(kReadError) + "\n\n" + MapPath(path);
            return;
        }
        const ULONGLONG length = file.GetLength();
        // Checked before the buffer is sized, so an absurd length is never allocated. It also
        // means the cast to UINT below cannot lose bits.
        if (length > kMaxFileBytes) {
            m_error = CString(kCorrupted) + "\n\n" + MapPath(path);
            return;
        }
        bytes.resize(std::size_t(length));
        // A short read is a failure too, so Parse never sees a buffer whose tail was not filled
        // from the file.
        if (file.Read(bytes.data(), UINT(length)) != length) {
            m_error = CString(kReadError) + "\n\n" + MapPath(path);
            return;
        }
    } catch (CFileException* e) {
        // MFC file exceptions are thrown as pointers and released with Delete by whoever catches
        // them.
        e->Delete();
        m_error = CString(kReadError) + "\n\n" + MapPath(path);
        return;
    }
    Parse(bytes, path);
}

CMajorChannels::CMajorChannels(const std::string& bytes, const CString& path)
    : m_blank(kIconSide, kIconSide, TRUE)
{
    Parse(bytes, path);
}

void CMajorChannels::Parse(const std::string& bytes, const CString& path)
{
    // After a failed icon section the node section is not tried, since its start is unknown; the
    // root then has no children and the counts are 0.
    std::size_t at = 0;
    CString error = ReadIcons(bytes, at);
    if (error.IsEmpty())
        error = ReadNode(bytes, at, m_root, 0);
    if (!error.IsEmpty())
        m_error = error + "\n\n" + MapPath(path);
}

void CMajorChannels::ReportError() const
{
    if (m_error.IsEmpty())
        return;
    CWnd* main = AfxGetMainWnd();
    ::MessageBox(main ? main->GetSafeHwnd() : nullptr, m_error, "Channel category error", MB_OK | MB_ICONWARNING);
}

// Reads records of a 40-byte name field and 48 * 48 * 3 = 6912 pixel bytes, 6952 in all, until a
// field with an empty name. That closing field has no pixels, and at is left just behind it, where
// the root node begins.
CString CMajorChannels::ReadIcons(const std::string& bytes, std::size_t& at)
{
    for (;;) {
        if (bytes.size() - at < std::size_t(kIconNameBytes))
            return kBadIcons;
        const char* record = bytes.data() + at;
        at += kIconNameBytes;
        const void* end = std::memchr(record, '\\', kIconNameBytes);
        // The name ends at the first backslash. A field without one gets length 0 and so ends the
        // section, just like a field that starts with one.
        const int length = end ? int(static_cast<const char*>(end) - record) : 0;
        if (length == 0)
            return CString();
        if (bytes.size() - at < std::size_t(kIconPixelBytes))
            return kBadIcons;
        // The file holds red, green, blue; the bitmap blue, green, red.
        BYTE* pixels = new BYTE[kIconPixelBytes];
        std::memcpy(pixels, bytes.data() + at, kIconPixelBytes);
        at += kIconPixelBytes;
        for (int i = 0; i < kIconPixelBytes; i += 3)
            std::swap(pixels[i], pixels[i + 2]);
        // Name and picture are added as a pair, so an index found in m_iconNames is also the
        // picture's index in m_icons.
        m_iconNames.emplace_back(record, length);
        m_icons.emplace_back(kIconSide, kIconSide, TRUE, pixels);
    }
}

// Reads one node and, by calling itself, its children. The form is "{name\icon\" followed by child
// nodes and "}", while a name starting with "#" makes it a channel, whose text up to "}" is the
// description. For "{Help\book\{#plum\leaf\Fruit talk}}" the result is node Help with one child
// #plum, described as "Fruit talk".
CString CMajorChannels::ReadNode(const std::string& bytes, std::size_t& at, MajorCategory& node, int depth)
{
    // The root is depth 0 and channels are depth 3, so a node at depth 4 is refused. This also
    // limits how deep the recursion can go.
    if (depth > kMaxDepth || at >= bytes.size() || bytes[at] != '{')
        return kCorrupted;
    ++at;
    CString iconName;
    if (!ReadField(bytes, at, '\\', node.name) || !ReadField(bytes, at, '\\', iconName))
        return kTooLong;
    node.icon = IconIndex(iconName);
    if (!node.name.IsEmpty() && node.name[0] == '#')
        return ReadField(bytes, at, '}', node.description) ? CString() : CString(kTooLong);
    for (;;) {
        if (at >= bytes.size())
            return kCorrupted;
        const char next = bytes[at];
        if (next == '}') {
            ++at;
            return CString();
        }
        if (next != '{') {
            // Bytes between children, such as line breaks, are skipped one at a time.
            ++at;
            continue;
        }
        // What was read of a broken child stays, as the rest of the tree does.
        node.children.emplace_back();
        // The reference to the new child stays valid during the call, because this node's vector
        // grows again only after the call has returned.
        const CString error = ReadNode(bytes, at, node.children.back(), depth + 1);
        if (!error.IsEmpty())
            return error;
    }
}

// Names are compared exactly, and a repeated name gives the first picture. An unknown name gives
// -1, which Icon turns into the blank picture.
int CMajorChannels::IconIndex(const CString& name) const
{
    const auto found = std::find(m_iconNames.begin(), m_iconNames.end(), name);
    return found == m_iconNames.end() ? -1 : int(found - m_iconNames.begin());
}

const MajorCategory* CMajorChannels::Category(int category) const
{
    if (category < 0 || category >= int(m_root.children.size())) {
        ReportBug("MajorChannels.cpp", 139);
        return nullptr;
    }
    return &m_root.children[std::size_t(category)];
}

// Each level relies on the one above for its own check, so a bad category is reported once, by
// Category, and null is passed down.
const MajorCategory* CMajorChannels::Subcategory(int category, int subcategory) const
{
    const MajorCategory* parent = Category(category);
    if (!parent)
        return nullptr;
    if (subcategory < 0 || subcategory >= int(parent->children.size())) {
        ReportBug("MajorChannels.cpp", 140);
        return nullptr;
    }
    return &parent->children[std::size_t(subcategory)];
}

const MajorCategory* CMajorChannels::Channel(int category, int subcategory, int channel) const
{
    const MajorCategory* parent = Subcategory(category, subcategory);
    if (!parent)
        return nullptr;
    if (channel < 0 || channel >= int(parent->children.size())) {
        ReportBug("MajorChannels.cpp", 141);
        return nullptr;
    }
    return &parent->children[std::size_t(channel)];
}

// Returns a reference into this object, either to m_blank or to an element of m_icons. Only Parse
// adds icons, and only the constructors call it, so the reference holds for as long as the object
// lives.
const RawBitmap& CMajorChannels::Icon(const MajorCategory* node) const
{
    // A name the icon section does not hold (or an empty section) shows a blank picture.
    if (!node || node->icon < 0 || node->icon >= int(m_icons.size()))
        return m_blank;
    return m_icons[std::size_t(node->icon)];
}

int CMajorChannels::GetCategoryCount() const { return int(m_root.children.size()); }

CString CMajorChannels::GetCategoryName(int category) const
{
    const MajorCategory* node = Category(category);
    return node ? node->name : CString();
}

const RawBitmap& CMajorChannels::GetCategoryIcon(int category) const { return Icon(Category(category)); }

// A bad index yields 0, so a loop over the subcategories simply does not run.
int CMajorChannels::GetSubcategoryCount(int category) const
{
    const MajorCategory* node = Category(category);
    return node ? int(node->children.size()) : 0;
}

CString CMajorChannels::GetSubcategoryName(int category, int subcategory) const
{
    const MajorCategory* node = Subcategory(category, subcategory);
    return node ? node->name : CString();
}

const RawBitmap& CMajorChannels::GetSubcategoryIcon(int category, int subcategory) const
{
    return Icon(Subcategory(category, subcategory));
}

int CMajorChannels::GetChannelCount(int category, int subcategory) const
{
    const MajorCategory* node = Subcategory(category, subcategory);
    return node ? int(node->children.size()) : 0;
}

CString CMajorChannels::GetChannelName(int category, int subcategory, int channel) const
{
    const MajorCategory* node = Channel(category, subcategory, channel);
    return node ? node->name : CString();
}

CString CMajorChannels::GetChannelDescription(int category, int subcategory, int channel) const
{
    const MajorCategory* node = Channel(category, subcategory, channel);
    return node ? node->description : CString();
}

const RawBitmap& CMajorChannels::GetChannelIcon(int category, int subcategory, int channel) const
{
    return Icon(Channel(category, subcategory, channel));
}
